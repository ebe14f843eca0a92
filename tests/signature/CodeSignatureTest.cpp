// The signature check that guards the start of a downloaded update, against real OpenSSL
// signatures of a manifest made at run time under a throwaway root.
#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <optional>

#include "config/TenvaraConfig.h"
#include "platform/CodeSignature.h"
#include "tests/support/TestSigning.h"

namespace tenvara {
namespace {

using test::TestIdentity;
using test::TestSigning;

const QString kMaker = QStringLiteral("Brackenfold Test Signer");

// Gives an empty array when the file cannot be opened, so a missing signature file reaches the
// check as an empty signature instead of stopping the test here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT macros in a void helper only return from the helper, so a failed write does not end the
// calling test; its later checks then fail. Truncate makes a second write replace the old bytes
// entirely.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// A signer under the test root with the maker's name, made as `profile` says.
TestIdentity MakerWith(const TestIdentity& root, void (*change)(test::TestSignerProfile&)) {
    // The lambda sets only the fields its case is about, so each such identity differs from the
    // usual maker in the one respect named beside it.
    test::TestSignerProfile profile;
    change(profile);
    return TestSigning::makeSigner(root, kMaker, profile);
}

// Members are initialized in declaration order, so root is built before every signer that takes
// it, and otherRoot before makerUnderOtherRoot; moving a signer above its root would hand it an
// empty identity.
struct Keys {
    TestIdentity root = TestSigning::makeRoot("Test Code Signing Root");
    TestIdentity maker = TestSigning::makeSigner(root, kMaker);
    TestIdentity makerRsa =
        MakerWith(root, [](test::TestSignerProfile& p) { p.key = test::TestKey::Rsa2048; });
    TestIdentity expired = TestSigning::makeSigner(root, kMaker, test::TestValidity::Expired());
    TestIdentity otherName = TestSigning::makeSigner(root, "Somebody Else");
    TestIdentity selfSigned = TestSigning::makeSelfSigned(kMaker);
    // Because its name equals the trusted root's, a signer under it names a matching issuer; only
    // checking the certificate's signature against the real root's key can reject it.
    TestIdentity otherRoot =
        TestSigning::makeRoot("Test Code Signing Root");  // same name, other key
    TestIdentity makerUnderOtherRoot = TestSigning::makeSigner(otherRoot, kMaker);
    // Certificates under the right root with the maker's name, but not meant for signing code.
    TestIdentity webServer =
        MakerWith(root, [](test::TestSignerProfile& p) { p.extendedKeyUsage = "serverAuth"; });
    TestIdentity noExtendedKeyUsage =
        MakerWith(root, [](test::TestSignerProfile& p) { p.extendedKeyUsage = nullptr; });
    TestIdentity keyEnciphermentOnly = MakerWith(
        root, [](test::TestSignerProfile& p) { p.keyUsage = "critical,keyEncipherment"; });
    TestIdentity noKeyUsage =
        MakerWith(root, [](test::TestSignerProfile& p) { p.keyUsage = nullptr; });
    // A certificate authority's certificate with the maker's name: it may sign certificates but
    // carries no code-signing use, so it must not sign an update.
    TestIdentity certificateAuthority = MakerWith(root, [](test::TestSignerProfile& p) {
        p.ca = true;
        p.keyUsage = "critical,keyCertSign,cRLSign";
        p.extendedKeyUsage = nullptr;
    });
    // Keys and certificate digests below the security level.
    TestIdentity rsa1024 =
        MakerWith(root, [](test::TestSignerProfile& p) { p.key = test::TestKey::Rsa1024; });
    TestIdentity ecP192 =
        MakerWith(root, [](test::TestSignerProfile& p) { p.key = test::TestKey::EcP192; });
    TestIdentity certificateSignedWithSha1 =
        MakerWith(root, [](test::TestSignerProfile& p) { p.certificateDigest = "SHA1"; });
};

// A function-local static is built on the first call and then shared by every test, so the keys
// are generated once and only when a test needs them, not during static initialization of this
// file's globals.
const Keys& TheKeys() {
    static const Keys keys;
    return keys;
}

// Every signature in this file carries these bytes, and a valid check must hand them back
// unchanged as its content.
const QByteArray kManifest = test::TestManifest::For("program", "1.5.01", "--silent").text();

// EXPECT rather than ASSERT, so a failed signing still returns an empty array and the case goes on
// to report through the check itself.
QByteArray Sign(const TestIdentity& signer, const char* digest = "SHA256") {
    const QByteArray der = TestSigning::signContent(kManifest, signer, digest);
    EXPECT_FALSE(der.isEmpty()) << "OpenSSL made no signature with " << digest;
    return der;
}

// The same signature with its content left outside (a detached signature).
QByteArray SignDetached(const TestIdentity& signer) {
    // CMS_DETACHED leaves the manifest out of the structure, so only its digest is signed and the
    // check has no content to return. CMS_BINARY keeps the bytes from line-ending translation.
    BIO* in = BIO_new_mem_buf(kManifest.constData(), static_cast<int>(kManifest.size()));
    CMS_ContentInfo* cms = CMS_sign(signer.certificate.get(), signer.key.get(), nullptr, in,
                                    CMS_DETACHED | CMS_BINARY);
    BIO* out = BIO_new(BIO_s_mem());
    i2d_CMS_bio(out, cms);
    char* data = nullptr;
    // The pointer refers into the BIO's own buffer, so the bytes are copied into the QByteArray
    // before BIO_free releases it.
    const long size = BIO_get_mem_data(out, &data);
    const QByteArray der(data, static_cast<qsizetype>(size));
    BIO_free(out);
    CMS_ContentInfo_free(cms);
    BIO_free(in);
    return der;
}

// The signature is built by a function, not stored as bytes, so the keys and signatures are made
// only when a test runs, not while the kCases array is initialized.
struct SignatureCase {
    const char* name;
    std::function<QByteArray(const Keys& keys)> signature;
    bool valid;
    const char* why = "";  // part of the reason, where the case could fail for another one
};

// Rows that leave why empty pass the contains check in the test trivially, since every string
// contains the empty string; valid rows must leave it empty.
const SignatureCase kCases[] = {
    {"Good", [](const Keys& k) { return Sign(k.maker); }, true},
    {"GoodRsa", [](const Keys& k) { return Sign(k.makerRsa); }, true},
    {"GoodSha512", [](const Keys& k) { return Sign(k.maker, "SHA512"); }, true},
    {"EmptySignature", [](const Keys&) { return QByteArray(); }, false, "malformed"},
    {"MalformedSignature", [](const Keys&) { return QByteArray("not a signature\n"); }, false,
     "malformed"},
    {"TruncatedSignature",
     [](const Keys& k) {
         // Half the DER leaves the outer structure short of the length it declares; no reason text
         // is required because where parsing stops is not fixed.
         const QByteArray der = Sign(k.maker);
         return der.left(der.size() / 2);
     },
     false},
    {"DetachedSignature", [](const Keys& k) { return SignDetached(k.maker); }, false,
     "no signed content"},
    {"ExpiredSigner", [](const Keys& k) { return Sign(k.expired); }, false, "expired"},
    {"SelfSignedSigner", [](const Keys& k) { return Sign(k.selfSigned); }, false, "self-signed"},
    {"WrongCommonName", [](const Keys& k) { return Sign(k.otherName); }, false, "Somebody Else"},
    {"TamperedContent",
     [](const Keys& k) {
         QByteArray der = Sign(k.maker);
         // With the content embedded, the manifest's version text appears as is in the DER and can
         // be found directly; changing one character makes its digest differ from the signed one
         // while the structure stays intact.
         const qsizetype at = der.indexOf("1.5.01");
         EXPECT_GE(at, 0);
         der[at + 5] = '9';  // "1.5.09"
         return der;
     },
     false, "does not verify"},
    {"TamperedSignature",
     [](const Keys& k) {
         QByteArray der = Sign(k.maker);
         // Flipping one bit leaves the DER well formed, so the rejection has to come from
         // verifying the signature rather than from parsing.
         der[der.size() - 1] = static_cast<char>(der[der.size() - 1] ^ 1);  // the signature value
         return der;
     },
     false},
    // Trailing bytes up to the limit are ignored by the reader.
    {"SignaturePaddedToTheLimit",
     [](const Keys& k) {
         const QByteArray der = Sign(k.maker);
         // A signature of n bytes gets kMaxSignatureSize minus n zero bytes, making the input
         // exactly the limit, which must still be accepted.
         return der + QByteArray(CodeSignature::kMaxSignatureSize - der.size(), '\0');
     },
     true},
    {"SignatureLargerThanTheLimit",
     [](const Keys& k) {
         const QByteArray der = Sign(k.maker);
         // One byte over the limit. The expected reason names 1048576 bytes, so changing
         // kMaxSignatureSize means changing this text as well.
         return der + QByteArray(CodeSignature::kMaxSignatureSize - der.size() + 1, '\0');
     },
     false, "larger than 1048576 bytes"},
    {"SignerFromDifferentRoot", [](const Keys& k) { return Sign(k.makerUnderOtherRoot); }, false,
     "signature failure"},
    {"WebServerCertificate", [](const Keys& k) { return Sign(k.webServer); }, false,
     "not meant for code signing"},
    {"NoExtendedKeyUsage", [](const Keys& k) { return Sign(k.noExtendedKeyUsage); }, false,
     "not meant for code signing"},
    {"KeyEnciphermentOnly", [](const Keys& k) { return Sign(k.keyEnciphermentOnly); }, false,
     "not meant for digital signatures"},
    {"NoKeyUsage", [](const Keys& k) { return Sign(k.noKeyUsage); }, false,
     "not meant for digital signatures"},
    {"CertificateAuthority", [](const Keys& k) { return Sign(k.certificateAuthority); }, false,
     "not meant for code signing"},
    {"Sha1Digest", [](const Keys& k) { return Sign(k.maker, "SHA1"); }, false, "weak digest SHA1"},
    // ECDSA has no MD5 form; RSA does.
    {"Md5Digest", [](const Keys& k) { return Sign(k.makerRsa, "MD5"); }, false, "weak digest MD5"},
    {"Rsa1024Signer", [](const Keys& k) { return Sign(k.rsa1024); }, false, "key too weak"},
    {"EcP192Signer", [](const Keys& k) { return Sign(k.ecP192); }, false, "key too weak"},
    {"CertificateSignedWithSha1", [](const Keys& k) { return Sign(k.certificateSignedWithSha1); },
     false, "too weak"},
};

// gtest finds this through argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class CodeSignatureTable : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(CodeSignatureTable, ValidOnlyForTheMakersUntouchedSignature) {
    const SignatureCase& c = GetParam();
    // Every row is checked against the same trusted root and signer name; only the signature
    // differs between rows.
    const CodeSignature signature(TheKeys().root.certificatePem(), kMaker);
    const CodeSignatureCheck check = signature.check(c.signature(TheKeys()));
    EXPECT_EQ(check.valid, c.valid) << check.reason.toStdString();
    // A valid check has an empty reason and an invalid one a non-empty reason, so a rejection
    // always explains itself.
    EXPECT_EQ(check.reason.isEmpty(), c.valid);
    EXPECT_TRUE(check.reason.contains(QLatin1StringView(c.why))) << check.reason.toStdString();
    // Content comes back only on success; a rejected signature must yield no content, so nothing
    // unverified can be read from it.
    if (c.valid) {
        EXPECT_EQ(check.signer, kMaker);
        EXPECT_EQ(check.content, kManifest);
    } else {
        EXPECT_TRUE(check.content.isEmpty());
    }
}

// Each row's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(kCases, CodeSignatureTable, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The signature is saved beside the update; a symbolic link at its name is never followed.
TEST(CodeSignature, SaveSignatureReplacesAFileButNotThroughALink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("setup.exe");
    QString why;

    // Two saves under the same name: the second must replace the first rather than fail because a
    // file exists.
    EXPECT_TRUE(CodeSignature::SaveSignature(file, "first", &why)) << why.toStdString();
    EXPECT_TRUE(CodeSignature::SaveSignature(file, "2nd", &why)) << why.toStdString();
    // The signature is stored at the update's path with ".sig" added.
    EXPECT_EQ(ReadAll(file + ".sig"), "2nd");

    const QString victim = dir.filePath("victim.txt");
    WriteAll(victim, "keep me");
    const QString linked = dir.filePath("linked.exe");
    // One link points at a file that must keep its contents; the other points at a path that does
    // not exist, which writing through the link would create.
    ASSERT_TRUE(QFile::link(victim, linked + ".sig"));
    const QString dangling = dir.filePath("dangling.exe");
    ASSERT_TRUE(QFile::link(dir.filePath("not-there"), dangling + ".sig"));
    for (const QString& target : {linked, dangling}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(CodeSignature::SaveSignature(target, "planted", &why));
        EXPECT_TRUE(why.contains("symbolic link")) << why.toStdString();
    }
    // Neither target of the links was written: the existing file is unchanged and the missing one
    // was not created.
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFile::exists(dir.filePath("not-there")));
}

// A release is signed with the command line that config/README.md gives; what it makes is
// accepted, and the manifest comes back byte for byte.
TEST(CodeSignature, OpensslCommandLineMakesAnAcceptedSignature) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteAll(dir.filePath("signer.pem"), TheKeys().maker.certificatePem());
    WriteAll(dir.filePath("signer.key"), TheKeys().maker.keyPem());
    WriteAll(dir.filePath("manifest.txt"), kManifest);
    // The command runs from the folder so that the file names can stay relative; -nodetach embeds
    // the manifest, -binary keeps its bytes untranslated, and DER matches what the check reads.
    const QByteArray command = "cd '" + QFile::encodeName(dir.path()) +
                               "' && openssl cms -sign -binary -nodetach -md sha256 "
                               "-signer signer.pem -inkey signer.key "
                               "-in manifest.txt -outform DER -out tnv1501.exe.sig";
    // std::system returns 0 only when the shell ran openssl and it succeeded, so openssl must be
    // on the PATH.
    ASSERT_EQ(std::system(command.constData()), 0) << command.constData();

    const CodeSignatureCheck check = CodeSignature(TheKeys().root.certificatePem(), kMaker)
                                         .check(ReadAll(dir.filePath("tnv1501.exe.sig")));
    EXPECT_TRUE(check.valid) << check.reason.toStdString();
    EXPECT_EQ(check.content, kManifest);
}

// Setting and restoring environment variables around one test.
class ScopedEnv {
public:
    // Any previous value is kept so the destructor can restore it; a variable that was unset is
    // unset again rather than left empty. name_ keeps only the pointer, so the string passed in
    // must outlive this object.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = QByteArray(old);
        setenv(name, value.constData(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->constData(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// The program's own check trusts only the root built into it: a test root named by OpenSSL's
// environment variables does not make a file signed under it acceptable.
TEST(CodeSignature, BuiltInRootIsTheOnlyTrust) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rootFile = dir.filePath("root.pem");
    WriteAll(rootFile, TheKeys().root.certificatePem());
    // OpenSSL's default verification paths read these two variables, so a verifier that loaded the
    // default paths would now trust the test root.
    const ScopedEnv certFile("SSL_CERT_FILE", QFile::encodeName(rootFile));
    const ScopedEnv certDir("SSL_CERT_DIR", QFile::encodeName(dir.path()));

    // The signer carries the name the program itself expects, so the only difference from an
    // accepted update is the root it chains to.
    const TestIdentity maker =
        TestSigning::makeSigner(TheKeys().root, QString::fromUtf8(config::MakerCodeSigner));
    const QByteArray signature = Sign(maker);

    // The default check must refuse it, while the same signature is accepted when the test root is
    // given explicitly, showing that the signature itself is sound.
    EXPECT_FALSE(CodeSignature().check(signature).valid);
    EXPECT_TRUE(
        CodeSignature(TheKeys().root.certificatePem(), QString::fromUtf8(config::MakerCodeSigner))
            .check(signature)
            .valid);
}

// The root embedded at build time is a real certificate, so the check above fails for the
// right reason and not because nothing is trusted at all.
TEST(CodeSignature, BuiltInRootIsACertificate) {
    const QByteArray pem(config::TrustedRootPem);
    BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    // PEM_read_bio_X509 returns null when no certificate can be parsed from the PEM text.
    X509* root = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(root, nullptr);
    // X509_check_issued compares the certificate's issuer with its own subject and key
    // identifiers; a root that issued itself passes.
    EXPECT_EQ(X509_check_issued(root, root), X509_V_OK);  // self-signed
    X509_free(root);
}

// Without a trusted root nothing is valid, not even a correct signature.
TEST(CodeSignature, EmptyRootTrustsNothing) {
    const QByteArray signature = Sign(TheKeys().maker);
    // The same signature is accepted once the root is supplied, so the rejection comes only from
    // the missing root.
    EXPECT_FALSE(CodeSignature(QByteArray(), kMaker).check(signature).valid);
    EXPECT_TRUE(CodeSignature(TheKeys().root.certificatePem(), kMaker).check(signature).valid);
}

}  // namespace
}  // namespace tenvara
