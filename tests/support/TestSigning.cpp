/*
 * Makes keys, X.509 certificates and CMS signatures with OpenSSL for tests. makeRoot, makeSigner
 * and makeSelfSigned all go through MakeCertificate, which generates a fresh key and fills in
 * names, validity and extensions from a TestSignerProfile. It signs with the issuer's key, or with
 * the certificate's own key when there is no issuer. signUpdate hashes an update file, builds its
 * TestManifest text and hands that to signContent, which embeds the text in a DER CMS signature.
 * OpenSSL objects sit in unique_ptr or shared_ptr with their matching free functions, so copies of
 * an identity share one certificate and key.
 */
#include "tests/support/TestSigning.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QCryptographicHash>
#include <QFile>
#include <stdexcept>

namespace tenvara::test {

namespace {

// BIO_free_all frees the whole BIO chain, not only the first BIO.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;

// The key is returned in a shared_ptr with EVP_PKEY_free, so every copy of a TestIdentity shares
// it. A failed generation throws instead of returning null.
std::shared_ptr<EVP_PKEY> NewKey(TestKey type) {
    EVP_PKEY* key = nullptr;
    switch (type) {
        case TestKey::EcP256:
            key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
            break;
        case TestKey::EcP192:
            key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-192");
            break;
        case TestKey::Rsa2048:
            key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048});
            break;
        case TestKey::Rsa1024:
            key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024});
            break;
    }
    if (!key) throw std::runtime_error("key generation failed");
    return {key, EVP_PKEY_free};
}

// Fetches from the default library context and throws, naming the digest, when none is available.
MdPtr FetchDigest(const char* name) {
    MdPtr md(EVP_MD_fetch(nullptr, name, nullptr));
    if (!md) throw std::runtime_error(std::string("no digest ") + name);
    return md;
}

// Points into the BIO's own buffer, and the QByteArray copies it, so the result outlives the BIO
// its caller frees.
QByteArray MemoryText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

// Both issuer and subject go into the context because the "hash" subject key identifier is
// computed from the subject's public key. It must therefore be added after X509_set_pubkey.
// X509_add_ext keeps its own copy, so the extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension) throw std::runtime_error("bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate named `commonName` as the profile says, issued by `issuer` (itself when none).
TestIdentity MakeCertificate(const QString& commonName, const TestIdentity* issuer,
                             const TestSignerProfile& profile) {
    TestIdentity identity{nullptr, NewKey(profile.key)};
    std::shared_ptr<X509> cert(X509_new(), X509_free);
    // One counter serves every certificate made in the process, so serial numbers start at 1 and
    // never repeat within a run.
    static long serial = 1;
    // The version field counts from zero, so 2 makes a version 3 certificate, the form that
    // carries extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Offsets are in seconds from now. The default validity runs from an hour ago to a day ahead,
    // and Expired() puts both ends in the past.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), profile.validity.notBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), profile.validity.notAfterSeconds);
    X509_set_pubkey(cert.get(), identity.key.get());

    X509_NAME* name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Test Signing"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.constData()),
                               static_cast<int>(cn.size()), -1, 0);
    // Without an issuer, the issuer name is the certificate's own subject and its own key signs
    // it.
    X509* issuerCert = issuer ? issuer->certificate.get() : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuerCert));

    AddExtension(cert.get(), issuerCert, NID_basic_constraints,
                 profile.ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
    if (profile.keyUsage) AddExtension(cert.get(), issuerCert, NID_key_usage, profile.keyUsage);
    if (profile.extendedKeyUsage)
        AddExtension(cert.get(), issuerCert, NID_ext_key_usage, profile.extendedKeyUsage);
    AddExtension(cert.get(), issuerCert, NID_subject_key_identifier, "hash");

    EVP_PKEY* signingKey = issuer ? issuer->key.get() : identity.key.get();
    const MdPtr digest = FetchDigest(profile.certificateDigest);
    if (X509_sign(cert.get(), signingKey, digest.get()) <= 0)
        throw std::runtime_error("certificate signing failed");
    identity.certificate = std::move(cert);
    return identity;
}

// A CA that signs certificates and revocation lists, with no extended key usage. It is valid from
// an hour ago to 10 × 365 × 86400 = 315,360,000 seconds ahead.
TestSignerProfile RootProfile() {
    TestSignerProfile profile;
    profile.ca = true;
    profile.keyUsage = "critical,keyCertSign,cRLSign";
    profile.extendedKeyUsage = nullptr;
    profile.validity = {-3600, 10 * 365 * 86400L};
    return profile;
}

}  // namespace

QByteArray TestIdentity::certificatePem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), certificate.get());
    return MemoryText(bio.get());
}

QByteArray TestIdentity::keyPem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return MemoryText(bio.get());
}

// Hashes the content held in memory. product keeps its default.
TestManifest TestManifest::For(const QByteArray& content, const QString& version,
                               const QString& runParams) {
    TestManifest manifest;
    manifest.version = version;
    manifest.sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    manifest.size = content.size();
    manifest.runParams = runParams;
    return manifest;
}

// Fields come in a fixed order, each ending in "\n", including the last. sha256 is inserted as
// stored.
QByteArray TestManifest::text() const {
    return "Product: " + product.toUtf8() + "\nVersion: " + version.toUtf8() +
           "\nSHA256: " + sha256 + "\nSize: " + QByteArray::number(size) +
           "\nRunParams: " + runParams.toUtf8() + "\n";
}

TestIdentity TestSigning::makeRoot(const QString& commonName) {
    return MakeCertificate(commonName, nullptr, RootProfile());
}

TestIdentity TestSigning::makeSigner(const TestIdentity& issuer, const QString& commonName,
                                     TestValidity validity) {
    TestSignerProfile profile;
    profile.validity = validity;
    return MakeCertificate(commonName, &issuer, profile);
}

TestIdentity TestSigning::makeSigner(const TestIdentity& issuer, const QString& commonName,
                                     const TestSignerProfile& profile) {
    return MakeCertificate(commonName, &issuer, profile);
}

// The default profile makes a non-CA code-signing certificate signed by its own fresh key.
TestIdentity TestSigning::makeSelfSigned(const QString& commonName) {
    return MakeCertificate(commonName, nullptr, {});
}

// CMS_PARTIAL makes CMS_sign return an unfinished structure, so a signer with the chosen digest
// can be added before CMS_final reads the content from `in`. Without CMS_DETACHED the content is
// embedded, and CMS_BINARY keeps its bytes from being rewritten as text. Any failure leaves der
// empty.
QByteArray TestSigning::signContent(const QByteArray& content, const TestIdentity& signer,
                                    const char* digest) {
    BioPtr in(BIO_new_mem_buf(content.constData(), static_cast<int>(content.size())));
    const unsigned flags = CMS_BINARY | CMS_PARTIAL;
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    const MdPtr md = FetchDigest(digest);
    QByteArray der;
    if (cms && CMS_add1_signer(cms, signer.certificate.get(), signer.key.get(), md.get(), flags) &&
        CMS_final(cms, in.get(), nullptr, CMS_BINARY) == 1) {
        BioPtr out(BIO_new(BIO_s_mem()));
        if (i2d_CMS_bio(out.get(), cms) == 1) der = MemoryText(out.get());
    }
    CMS_ContentInfo_free(cms);
    return der;
}

// Returns false on a failed open or hash, an empty signature, or a short write. The size recorded
// is the file's size after hashing.
bool TestSigning::signUpdate(const QString& file, const TestIdentity& signer,
                             const QString& version, const QString& runParams,
                             const QString& signatureFile) {
    // Hashed as a stream, so that an update of any size can be signed.
    QFile update(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!update.open(QIODevice::ReadOnly) || !hash.addData(&update)) return false;
    TestManifest manifest;
    manifest.version = version;
    manifest.sha256 = hash.result().toHex();
    manifest.size = update.size();
    manifest.runParams = runParams;
    const QByteArray signature = signContent(manifest.text(), signer);
    if (signature.isEmpty()) return false;
    QFile out(signatureFile.isEmpty() ? file + QStringLiteral(".sig") : signatureFile);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(signature) == signature.size();
}

}  // namespace tenvara::test
