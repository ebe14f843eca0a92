#include "platform/CodeSignature.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "config/TenvaraConfig.h"

namespace tenvara {

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct CertStackFree {
    void operator()(STACK_OF(X509) * certs) const {
        sk_X509_free(certs);
    }  // the certs belong to the CMS
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;
using CertStackPtr = std::unique_ptr<STACK_OF(X509), CertStackFree>;

// OpenSSL keeps failures in a per-thread queue; leave it empty for the next user.
struct ErrorQueueGuard {
    ErrorQueueGuard() { ERR_clear_error(); }
    ~ErrorQueueGuard() { ERR_clear_error(); }
};

// The last failure OpenSSL recorded, with its detail (for a chain, the verify error).
QString OpenSslReason() {
    const char* data = nullptr;
    int flags = 0;
    const unsigned long code = ERR_peek_last_error_data(&data, &flags);
    if (code == 0) return QStringLiteral("unknown error");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    QString reason = QString::fromLatin1(text);
    if (data && (flags & ERR_TXT_STRING) && *data)
        reason += QStringLiteral(" (%1)").arg(QString::fromUtf8(data));
    return reason;
}

BioPtr OpenForReading(const QString& path) {
    return BioPtr(BIO_new_file(QFile::encodeName(path).constData(), "rb"));
}

// A store that trusts exactly the certificates of the PEM text: no default paths, so nothing in
// the environment (SSL_CERT_FILE, SSL_CERT_DIR) adds to it.
StorePtr TrustStore(const QByteArray& pem) {
    StorePtr store(X509_STORE_new());
    if (!store || pem.isEmpty()) return store;
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    while (X509* cert = bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr) {
        X509_STORE_add_cert(store.get(), cert);
        X509_free(cert);
    }
    ERR_clear_error();  // the end of the PEM text is recorded as a failure
    // What the signer may do is decided by the root that issued it; the default S/MIME purpose
    // would refuse a code-signing certificate.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    return store;
}

// The subject's one common name; none when it has no such entry or more than one.
std::optional<QString> CommonName(X509* cert) {
    const X509_NAME* name = X509_get_subject_name(cert);
    const int at = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (at < 0 || X509_NAME_get_index_by_NID(name, NID_commonName, at) >= 0) return std::nullopt;
    unsigned char* utf8 = nullptr;
    const int length =
        ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
    if (length < 0) return std::nullopt;
    const QByteArray bytes(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    if (bytes.contains('\0')) return std::nullopt;
    return QString::fromUtf8(bytes);
}

CodeSignatureCheck Failed(QString reason, QString signer = {}) {
    return {false, std::move(signer), std::move(reason)};
}

}  // namespace

CodeSignature::CodeSignature()
    : CodeSignature(QByteArray(config::TrustedRootPem),
                    QString::fromUtf8(config::MakerCodeSigner)) {}

CodeSignature::CodeSignature(QByteArray trustedRootPem, QString makerCodeSigner)
    : trustedRootPem_(std::move(trustedRootPem)), makerCodeSigner_(std::move(makerCodeSigner)) {}

CodeSignatureCheck CodeSignature::check(const QString& file) const {
    const ErrorQueueGuard errors;

    // Read whole, but never more than a signature can be.
    QFile signatureFile(SignatureFileName(file));
    if (!signatureFile.open(QIODevice::ReadOnly))
        return Failed(QStringLiteral("The signature file is missing or cannot be read"));
    const QByteArray signature = signatureFile.read(kMaxSignatureSize + 1);
    signatureFile.close();
    if (signature.size() > kMaxSignatureSize)
        return Failed(
            QStringLiteral("The signature file is larger than %1 bytes").arg(kMaxSignatureSize));
    BioPtr signatureIn(BIO_new_mem_buf(signature.constData(), static_cast<int>(signature.size())));
    if (!signatureIn) return Failed(QStringLiteral("Out of memory"));
    CmsPtr cms(d2i_CMS_bio(signatureIn.get(), nullptr));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return Failed(QStringLiteral("The signature is malformed"));

    // Match each signer with its certificate from the signature, to read the signer's name.
    CMS_set1_signers_certs(cms.get(), nullptr, 0);
    CertStackPtr signers(CMS_get0_signers(cms.get()));
    const int signerCount = signers ? sk_X509_num(signers.get()) : 0;
    if (signerCount == 0) return Failed(QStringLiteral("The signature names no signer"));
    QString signer;
    for (int i = 0; i < signerCount; ++i) {
        const std::optional<QString> name = CommonName(sk_X509_value(signers.get(), i));
        if (!name) return Failed(QStringLiteral("A signer certificate has no single common name"));
        if (i == 0) signer = *name;
        if (*name != makerCodeSigner_)
            return Failed(QStringLiteral("Signed by \"%1\", not by the maker").arg(*name), *name);
    }

    BioPtr content = OpenForReading(file);
    if (!content) return Failed(QStringLiteral("The file is missing or cannot be read"), signer);
    const StorePtr store = TrustStore(trustedRootPem_);
    if (!store) return Failed(QStringLiteral("Out of memory"), signer);
    // The file is read through the BIO in small pieces and digested on the way.
    if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return Failed(QStringLiteral("The signature does not verify: %1").arg(OpenSslReason()),
                      signer);
    return {true, signer, {}};
}

bool CodeSignature::SaveSignature(const QString& file, const QByteArray& signature, QString* why) {
    const QString path = SignatureFileName(file);
    // O_NOFOLLOW: a link put at the name is refused rather than followed to its target.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why)
            *why = errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(path)
                                  : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why) *why = out.errorString();
        return false;
    }
    const bool written = out.write(signature) == signature.size() && out.flush();
    if (!written && why) *why = out.errorString();
    out.close();
    return written;
}

}  // namespace tenvara
