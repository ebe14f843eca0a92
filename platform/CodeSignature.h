// Checks that a file carries the maker's signature before it is started: a detached CMS
// signature (DER) in "<file>.sig" that verifies against a trusted root certificate and whose
// signer certificate names the maker as its common name.
#pragma once

#include <QByteArray>
#include <QString>

namespace tenvara {

struct CodeSignatureCheck {
    bool valid = false;  // verified, chains to the trusted root, signed by the expected signer
    QString signer;      // common name of the signer certificate, when the signature could be read
    QString reason;      // why the check failed; empty when valid
};

class CodeSignature {
public:
    // Trusts the root built into the program and expects the maker as signer.
    CodeSignature();
    // Trusts only the given root (one or more PEM certificates) and expects `makerCodeSigner`.
    CodeSignature(QByteArray trustedRootPem, QString makerCodeSigner);

    // Checks `file` against the signature in SignatureFileName(file). The file is read as a
    // stream, so its size does not matter. A missing or unreadable file or signature, a
    // signature larger than kMaxSignatureSize, a malformed signature, a signer outside the
    // trusted root or out of its validity period, a different signer name, or any change to the
    // file or the signature gives valid = false.
    CodeSignatureCheck check(const QString& file) const;
    bool isValid(const QString& file) const { return check(file).valid; }

    static QString SignatureFileName(const QString& file) { return file + QStringLiteral(".sig"); }

    // A real signature is a few kilobytes; anything past this is not read.
    static constexpr qint64 kMaxSignatureSize = 1024 * 1024;

    // Writes `signature` as SignatureFileName(file), replacing a file of that name but never
    // writing through a symbolic link. False with the reason in `why` when it could not.
    static bool SaveSignature(const QString& file, const QByteArray& signature,
                              QString* why = nullptr);

private:
    QByteArray trustedRootPem_;
    QString makerCodeSigner_;
};

}  // namespace tenvara
