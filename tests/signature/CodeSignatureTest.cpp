// The signature check that guards the start of a downloaded update, against real OpenSSL
// signatures made at run time under a throwaway root.
#include <gtest/gtest.h>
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

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

struct Keys {
    TestIdentity root = TestSigning::makeRoot("Test Code Signing Root");
    TestIdentity maker = TestSigning::makeSigner(root, kMaker);
    TestIdentity expired = TestSigning::makeSigner(root, kMaker, test::TestValidity::Expired());
    TestIdentity otherName = TestSigning::makeSigner(root, "Somebody Else");
    TestIdentity selfSigned = TestSigning::makeSelfSigned(kMaker);
    TestIdentity otherRoot =
        TestSigning::makeRoot("Test Code Signing Root");  // same name, other key
    TestIdentity makerUnderOtherRoot = TestSigning::makeSigner(otherRoot, kMaker);
};

const Keys& TheKeys() {
    static const Keys keys;
    return keys;
}

// Prepares "<dir>/update.bin" and its signature for one case.
struct SignatureCase {
    const char* name;
    std::function<void(const QString& file, const Keys& keys)> prepare;
    bool valid;
    const char* why = "";  // part of the reason, where the case could fail for another one
};

void Sign(const QString& file, const TestIdentity& signer) {
    ASSERT_TRUE(TestSigning::signFile(file, signer));
}

const SignatureCase kCases[] = {
    {"Good", [](const QString& f, const Keys& k) { Sign(f, k.maker); }, true},
    {"MissingSignature", [](const QString&, const Keys&) {}, false},
    {"MalformedSignature",
     [](const QString& f, const Keys&) { WriteAll(f + ".sig", "not a signature\n"); }, false},
    {"TruncatedSignature",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         const QByteArray der = ReadAll(f + ".sig");
         WriteAll(f + ".sig", der.left(der.size() / 2));
     },
     false},
    {"ExpiredSigner", [](const QString& f, const Keys& k) { Sign(f, k.expired); }, false,
     "expired"},
    {"SelfSignedSigner", [](const QString& f, const Keys& k) { Sign(f, k.selfSigned); }, false,
     "self-signed"},
    {"WrongCommonName", [](const QString& f, const Keys& k) { Sign(f, k.otherName); }, false,
     "Somebody Else"},
    {"TamperedFile",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         QByteArray data = ReadAll(f);
         data[data.size() / 2] = static_cast<char>(data[data.size() / 2] ^ 1);
         WriteAll(f, data);
     },
     false},
    {"LongerFile",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         WriteAll(f, ReadAll(f) + "x");
     },
     false},
    {"TamperedSignature",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         QByteArray der = ReadAll(f + ".sig");
         der[der.size() - 1] =
             static_cast<char>(der[der.size() - 1] ^ 1);  // inside the signature value
         WriteAll(f + ".sig", der);
     },
     false},
    // A signature is read whole, so a larger file is not read at all; trailing bytes up to the
    // limit are ignored by the reader.
    {"SignaturePaddedToTheLimit",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         const QByteArray der = ReadAll(f + ".sig");
         WriteAll(f + ".sig",
                  der + QByteArray(CodeSignature::kMaxSignatureSize - der.size(), '\0'));
     },
     true},
    {"SignatureLargerThanTheLimit",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         const QByteArray der = ReadAll(f + ".sig");
         WriteAll(f + ".sig",
                  der + QByteArray(CodeSignature::kMaxSignatureSize - der.size() + 1, '\0'));
     },
     false, "larger than 1048576 bytes"},
    {"SignerFromDifferentRoot",
     [](const QString& f, const Keys& k) { Sign(f, k.makerUnderOtherRoot); }, false,
     "signature failure"},
    {"MissingFile",
     [](const QString& f, const Keys& k) {
         Sign(f, k.maker);
         QFile::remove(f);
     },
     false},
};

class CodeSignatureTable : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(CodeSignatureTable, ValidOnlyForTheMakersUntouchedSignature) {
    const SignatureCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("update.bin");
    QByteArray content(100000, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    WriteAll(file, content);
    c.prepare(file, TheKeys());

    const CodeSignature signature(TheKeys().root.certificatePem(), kMaker);
    const CodeSignatureCheck check = signature.check(file);
    EXPECT_EQ(check.valid, c.valid) << check.reason.toStdString();
    EXPECT_EQ(check.reason.isEmpty(), c.valid);
    EXPECT_TRUE(check.reason.contains(QLatin1StringView(c.why))) << check.reason.toStdString();
    if (c.valid) {
        EXPECT_EQ(check.signer, kMaker);
    }
}

INSTANTIATE_TEST_SUITE_P(kCases, CodeSignatureTable, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The signature is saved beside the update; a symbolic link at its name is never followed.
TEST(CodeSignature, SaveSignatureReplacesAFileButNotThroughALink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("setup.exe");
    QString why;

    EXPECT_TRUE(CodeSignature::SaveSignature(file, "first", &why)) << why.toStdString();
    EXPECT_TRUE(CodeSignature::SaveSignature(file, "2nd", &why)) << why.toStdString();
    EXPECT_EQ(ReadAll(file + ".sig"), "2nd");

    const QString victim = dir.filePath("victim.txt");
    WriteAll(victim, "keep me");
    const QString linked = dir.filePath("linked.exe");
    ASSERT_TRUE(QFile::link(victim, linked + ".sig"));
    const QString dangling = dir.filePath("dangling.exe");
    ASSERT_TRUE(QFile::link(dir.filePath("not-there"), dangling + ".sig"));
    for (const QString& target : {linked, dangling}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(CodeSignature::SaveSignature(target, "planted", &why));
        EXPECT_TRUE(why.contains("symbolic link")) << why.toStdString();
    }
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFile::exists(dir.filePath("not-there")));
}

// Setting and restoring environment variables around one test.
class ScopedEnv {
public:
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
    const ScopedEnv certFile("SSL_CERT_FILE", QFile::encodeName(rootFile));
    const ScopedEnv certDir("SSL_CERT_DIR", QFile::encodeName(dir.path()));

    const QString file = dir.filePath("setup.exe");
    WriteAll(file, "program");
    const TestIdentity maker =
        TestSigning::makeSigner(TheKeys().root, QString::fromUtf8(config::MakerCodeSigner));
    ASSERT_TRUE(TestSigning::signFile(file, maker));

    EXPECT_FALSE(CodeSignature().isValid(file));
    EXPECT_TRUE(
        CodeSignature(TheKeys().root.certificatePem(), QString::fromUtf8(config::MakerCodeSigner))
            .isValid(file));
}

// The root embedded at build time is a real certificate, so the check above fails for the
// right reason and not because nothing is trusted at all.
TEST(CodeSignature, BuiltInRootIsACertificate) {
    const QByteArray pem(config::TrustedRootPem);
    BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    X509* root = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(X509_check_issued(root, root), X509_V_OK);  // self-signed
    X509_free(root);
}

// Without a trusted root nothing is valid, not even a correct signature.
TEST(CodeSignature, EmptyRootTrustsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath("update.bin");
    WriteAll(file, "program");
    ASSERT_TRUE(TestSigning::signFile(file, TheKeys().maker));
    EXPECT_FALSE(CodeSignature(QByteArray(), kMaker).isValid(file));
    EXPECT_TRUE(CodeSignature(TheKeys().root.certificatePem(), kMaker).isValid(file));
}

}  // namespace
}  // namespace tenvara
