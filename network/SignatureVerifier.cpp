#include "network/SignatureVerifier.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>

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
using BioPtr = std::unique_ptr<BIO, BioFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;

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
    // OpenSSL 3.0 has no code-signing purpose; the signer's key usages are checked by hand, and
    // the default S/MIME purpose would refuse a code-signing certificate.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    // Weak keys anywhere in the chain, and certificates signed with SHA-1 or MD5, are refused.
    X509_VERIFY_PARAM_set_auth_level(X509_STORE_get0_param(store.get()),
                                     CodeSignature::kSecurityLevel);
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
    return {false, std::move(signer), std::move(reason), {}};
}

// Both usages must be present: a certificate without the extensions may be used for anything,
// a CA's or a web server's included.
std::optional<QString> CodeSigningRefusal(X509* cert) {
    const uint32_t flags = X509_get_extension_flags(cert);  // also reads the extensions
    if (flags & EXFLAG_INVALID) return QStringLiteral("The signer certificate is malformed");
    if (!(flags & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(cert) & XKU_CODE_SIGN))
        return QStringLiteral("The signer certificate is not meant for code signing");
    if (!(flags & EXFLAG_KUSAGE) || !(X509_get_key_usage(cert) & KU_DIGITAL_SIGNATURE))
        return QStringLiteral("The signer certificate is not meant for digital signatures");
    return std::nullopt;
}

bool IsStrongDigest(int nid) { return nid == NID_sha256 || nid == NID_sha384 || nid == NID_sha512; }

// The security level covers the certificates, not the signer's own digest over the content.
std::optional<QString> DigestRefusal(const X509_ALGOR* digest, const X509_ALGOR* signatureAlg) {
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, digest);
    const int digestNid = OBJ_obj2nid(object);
    if (!IsStrongDigest(digestNid))
        return QStringLiteral("The signature uses the weak digest %1")
            .arg(QString::fromLatin1(OBJ_nid2sn(digestNid)));
    // Some signature algorithms name a digest of their own (ecdsa-with-SHA1).
    X509_ALGOR_get0(&object, nullptr, nullptr, signatureAlg);
    int signedDigestNid = NID_undef;
    if (OBJ_find_sigid_algs(OBJ_obj2nid(object), &signedDigestNid, nullptr) &&
        signedDigestNid != NID_undef && !IsStrongDigest(signedDigestNid))
        return QStringLiteral("The signature uses the weak digest %1")
            .arg(QString::fromLatin1(OBJ_nid2sn(signedDigestNid)));
    return std::nullopt;
}

}  // namespace

CodeSignatureCheck VerifyCodeSignature(const QByteArray& trustedRootPem,
                                       const QString& makerCodeSigner,
                                       const QByteArray& signature) {
    const ErrorQueueGuard errors;

    if (signature.size() > CodeSignature::kMaxSignatureSize)
        return Failed(QStringLiteral("The signature is larger than %1 bytes")
                          .arg(CodeSignature::kMaxSignatureSize));
    BioPtr signatureIn(BIO_new_mem_buf(signature.constData(), static_cast<int>(signature.size())));
    if (!signatureIn) return Failed(QStringLiteral("Out of memory"));
    CmsPtr cms(d2i_CMS_bio(signatureIn.get(), nullptr));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return Failed(QStringLiteral("The signature is malformed"));
    if (CMS_is_detached(cms.get()) != 0 ||
        OBJ_obj2nid(CMS_get0_eContentType(cms.get())) != NID_pkcs7_data)
        return Failed(QStringLiteral("The signature carries no signed content"));

    // Match each signer with its certificate from the signature, to read the signer's name.
    CMS_set1_signers_certs(cms.get(), nullptr, 0);
    STACK_OF(CMS_SignerInfo)* signerInfos = CMS_get0_SignerInfos(cms.get());
    const int signerCount = signerInfos ? sk_CMS_SignerInfo_num(signerInfos) : 0;
    if (signerCount == 0) return Failed(QStringLiteral("The signature names no signer"));
    QString signer;
    for (int i = 0; i < signerCount; ++i) {
        X509* cert = nullptr;
        X509_ALGOR* digest = nullptr;
        X509_ALGOR* signatureAlg = nullptr;
        CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(signerInfos, i), nullptr, &cert, &digest,
                                 &signatureAlg);
        if (!cert) return Failed(QStringLiteral("The signature lacks a signer certificate"));
        const std::optional<QString> name = CommonName(cert);
        if (!name) return Failed(QStringLiteral("A signer certificate has no single common name"));
        if (i == 0) signer = *name;
        if (*name != makerCodeSigner)
            return Failed(QStringLiteral("Signed by \"%1\", not by the maker").arg(*name), *name);
        if (const std::optional<QString> refusal = CodeSigningRefusal(cert))
            return Failed(*refusal, signer);
        if (const std::optional<QString> refusal = DigestRefusal(digest, signatureAlg))
            return Failed(*refusal, signer);
    }

    const StorePtr store = TrustStore(trustedRootPem);
    BioPtr content(BIO_new(BIO_s_mem()));
    if (!store || !content) return Failed(QStringLiteral("Out of memory"), signer);
    if (CMS_verify(cms.get(), nullptr, store.get(), nullptr, content.get(), CMS_BINARY) != 1)
        return Failed(QStringLiteral("The signature does not verify: %1").arg(OpenSslReason()),
                      signer);
    char* data = nullptr;
    const long size = BIO_get_mem_data(content.get(), &data);
    return {true, signer, {}, QByteArray(data, static_cast<qsizetype>(size))};
}

}  // namespace tenvara
