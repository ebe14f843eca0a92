// Throwaway certificates and detached CMS signatures for tests, made at run time with OpenSSL.
// Nothing here is ever written to the repository: every key lives only in the test's memory.
#pragma once

#include <openssl/types.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace tenvara::test {

// A certificate and its private key.
struct TestIdentity {
    std::shared_ptr<X509> certificate;
    std::shared_ptr<EVP_PKEY> key;

    QByteArray certificatePem() const;
};

struct TestValidity {
    qint64 notBeforeSeconds = -3600;  // relative to now
    qint64 notAfterSeconds = 86400;   // relative to now

    static TestValidity Expired() { return {-2 * 86400, -86400}; }
};

class TestSigning {
public:
    // A self-signed CA certificate.
    static TestIdentity makeRoot(const QString& commonName);
    // A code-signing certificate issued by `issuer`.
    static TestIdentity makeSigner(const TestIdentity& issuer, const QString& commonName,
                                   TestValidity validity = {});
    // A code-signing certificate that signs itself, chaining to no root.
    static TestIdentity makeSelfSigned(const QString& commonName);

    // Writes a detached DER CMS signature of `file` (read as a stream) to `signatureFile`,
    // "<file>.sig" when empty. Returns false when the file cannot be read or signed.
    static bool signFile(const QString& file, const TestIdentity& signer,
                         const QString& signatureFile = {});
};

}  // namespace tenvara::test
