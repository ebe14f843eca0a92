// Throwaway certificates and signed update manifests for tests, made at run time with OpenSSL.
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
    QByteArray keyPem() const;
};

struct TestValidity {
    qint64 notBeforeSeconds = -3600;  // relative to now
    qint64 notAfterSeconds = 86400;   // relative to now

    static TestValidity Expired() { return {-2 * 86400, -86400}; }
};

// The key a certificate is made for. The weak ones are below OpenSSL's security level 2.
enum class TestKey { EcP256, EcP192, Rsa2048, Rsa1024 };

// What a signer certificate is made for; the defaults make a proper code-signing certificate.
struct TestSignerProfile {
    TestKey key = TestKey::EcP256;
    const char* keyUsage = "critical,digitalSignature";  // none when null
    const char* extendedKeyUsage = "codeSigning";        // none when null
    bool ca = false;
    const char* certificateDigest = "SHA256";  // the issuer's digest over the certificate
    TestValidity validity;
};

// The manifest an update is signed with, in the program's "Key: value" form.
struct TestManifest {
    QString product = QStringLiteral("Tenvara");
    QString version;
    QByteArray sha256;  // lower-case hex
    qint64 size = 0;
    QString runParams;

    // The manifest of the update `content`.
    static TestManifest For(const QByteArray& content, const QString& version,
                            const QString& runParams = {});
    QByteArray text() const;
};

class TestSigning {
public:
    // A self-signed CA certificate.
    static TestIdentity makeRoot(const QString& commonName);
    // A code-signing certificate issued by `issuer`.
    static TestIdentity makeSigner(const TestIdentity& issuer, const QString& commonName,
                                   TestValidity validity = {});
    static TestIdentity makeSigner(const TestIdentity& issuer, const QString& commonName,
                                   const TestSignerProfile& profile);
    // A code-signing certificate that signs itself, chaining to no root.
    static TestIdentity makeSelfSigned(const QString& commonName);

    // A DER CMS signature that carries `content` inside, made with the named digest ("SHA256",
    // "SHA1", "MD5"). Empty when OpenSSL refuses to make it.
    static QByteArray signContent(const QByteArray& content, const TestIdentity& signer,
                                  const char* digest = "SHA256");
    // Signs the manifest of the update in `file` and writes the signature to `signatureFile`,
    // "<file>.sig" when empty. False when the file cannot be read or signed.
    static bool signUpdate(const QString& file, const TestIdentity& signer, const QString& version,
                           const QString& runParams = {}, const QString& signatureFile = {});
};

}  // namespace tenvara::test
