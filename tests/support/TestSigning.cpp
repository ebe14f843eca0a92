#include "tests/support/TestSigning.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <stdexcept>

namespace tenvara::test {

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

std::shared_ptr<EVP_PKEY> NewKey() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) throw std::runtime_error("key generation failed");
    return {key, EVP_PKEY_free};
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension) throw std::runtime_error("bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, issued by `issuer` (itself when none).
TestIdentity MakeCertificate(const QString& commonName, const TestIdentity* issuer, bool ca,
                             TestValidity validity) {
    TestIdentity identity{nullptr, NewKey()};
    std::shared_ptr<X509> cert(X509_new(), X509_free);
    static long serial = 1;
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), validity.notBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), validity.notAfterSeconds);
    X509_set_pubkey(cert.get(), identity.key.get());

    X509_NAME* name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Test Signing"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.constData()),
                               static_cast<int>(cn.size()), -1, 0);
    X509* issuerCert = issuer ? issuer->certificate.get() : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuerCert));

    if (ca) {
        AddExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), issuerCert, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert.get(), issuerCert, NID_ext_key_usage, "codeSigning");
    }
    AddExtension(cert.get(), issuerCert, NID_subject_key_identifier, "hash");

    EVP_PKEY* signingKey = issuer ? issuer->key.get() : identity.key.get();
    if (X509_sign(cert.get(), signingKey, EVP_sha256()) <= 0)
        throw std::runtime_error("certificate signing failed");
    identity.certificate = std::move(cert);
    return identity;
}

}  // namespace

QByteArray TestIdentity::certificatePem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), certificate.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

TestIdentity TestSigning::makeRoot(const QString& commonName) {
    return MakeCertificate(commonName, nullptr, true, {-3600, 10 * 365 * 86400L});
}

TestIdentity TestSigning::makeSigner(const TestIdentity& issuer, const QString& commonName,
                                     TestValidity validity) {
    return MakeCertificate(commonName, &issuer, false, validity);
}

TestIdentity TestSigning::makeSelfSigned(const QString& commonName) {
    return MakeCertificate(commonName, nullptr, false, {});
}

bool TestSigning::signFile(const QString& file, const TestIdentity& signer,
                           const QString& signatureFile) {
    BioPtr in(BIO_new_file(QFile::encodeName(file).constData(), "rb"));
    if (!in) return false;
    CMS_ContentInfo* cms = CMS_sign(signer.certificate.get(), signer.key.get(), nullptr, in.get(),
                                    CMS_DETACHED | CMS_BINARY);
    if (!cms) return false;
    const QString target = signatureFile.isEmpty() ? file + QStringLiteral(".sig") : signatureFile;
    BioPtr out(BIO_new_file(QFile::encodeName(target).constData(), "wb"));
    const bool written = out && i2d_CMS_bio(out.get(), cms) == 1;
    CMS_ContentInfo_free(cms);
    return written;
}

}  // namespace tenvara::test
