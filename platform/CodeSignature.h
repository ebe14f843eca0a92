// Checks the maker's signature on an update before it is started: a CMS signature (DER) that
// carries its signed content inside (the update's manifest), verifies against a trusted root
// certificate, and whose signer certificate names the maker as its common name, is meant for code
// signing and uses keys and digests of today's strength.
#pragma once

#include <QByteArray>
#include <QString>

namespace tenvara {

struct CodeSignatureCheck {
    bool valid = false;  // verified, chains to the trusted root, signed by the expected signer
    QString signer;      // common name of the signer certificate, when the signature could be read
    QString reason;      // why the check failed; empty when valid
    QByteArray content;  // the signed content, only when valid
};

class CodeSignature {
public:
    // Trusts the root built into the program and expects the maker as signer.
    CodeSignature();
    // Trusts only the given root (one or more PEM certificates) and expects `makerCodeSigner`.
    CodeSignature(QByteArray trustedRootPem, QString makerCodeSigner);

    // Checks a signature that carries its content. Refused: a signature larger than
    // kMaxSignatureSize, a malformed one or one without content inside, a signer outside the
    // trusted root or out of its validity period, a different signer name, a signer certificate
    // without the code-signing extended key usage or the digital-signature key usage, keys or
    // certificate signatures below kSecurityLevel, a digest other than SHA-256/384/512, or any
    // change to the signature or its content.
    CodeSignatureCheck check(const QByteArray& signature) const;

    static QString SignatureFileName(const QString& file) { return file + QStringLiteral(".sig"); }

    // A real signature is a few kilobytes; anything past this is not read.
    static constexpr qint64 kMaxSignatureSize = 1024 * 1024;

    // OpenSSL's security level for the chain: 2 refuses RSA and DH keys under 2048 bits, EC keys
    // under 224 bits, and certificates signed with SHA-1 or MD5.
    static constexpr int kSecurityLevel = 2;

    // Writes `signature` as SignatureFileName(file), replacing a file of that name but never
    // writing through a symbolic link. False with the reason in `why` when it could not.
    static bool SaveSignature(const QString& file, const QByteArray& signature,
                              QString* why = nullptr);

private:
    QByteArray trustedRootPem_;
    QString makerCodeSigner_;
};

}  // namespace tenvara
