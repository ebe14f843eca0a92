/*
 * Checks update signatures through the network module's services and writes signature files beside
 * the files they sign. A checker holds the trusted root PEM and the expected signer name, taken
 * from the built-in configuration or from the caller. It hands both, with each signature, to
 * NetworkServices::checkCodeSignature. When the network module offers no services, the check fails
 * with the module's last error as its reason. SaveSignature opens the target itself, so that a
 * symbolic link at the name is refused, and then writes through a QFile that owns the descriptor.
 */
#include "platform/CodeSignature.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "config/TenvaraConfig.h"
#include "platform/NetworkModule.h"

namespace tenvara {

// Delegates to the two-argument constructor with the root and signer name from the program's
// configuration.
CodeSignature::CodeSignature()
    : CodeSignature(QByteArray(config::TrustedRootPem),
                    QString::fromUtf8(config::MakerCodeSigner)) {}

CodeSignature::CodeSignature(QByteArray trustedRootPem, QString makerCodeSigner)
    : trustedRootPem_(std::move(trustedRootPem)), makerCodeSigner_(std::move(makerCodeSigner)) {}

CodeSignatureCheck CodeSignature::check(const QByteArray& signature) const {
    NetworkServices* services = NetworkModule::services();
    // Without services nothing can verify the signature, so the result is invalid, with no signer
    // and no content.
    if (!services)
        return {
            false,
            {},
            QStringLiteral("The signature cannot be checked: %1").arg(NetworkModule::lastError()),
            {}};
    return services->checkCodeSignature(trustedRootPem_, makerCodeSigner_, signature);
}

bool CodeSignature::SaveSignature(const QString& file, const QByteArray& signature, QString* why) {
    // O_TRUNC makes a shorter signature replace a longer old file completely; 0666 is still
    // reduced by the process umask.
    const QString path = SignatureFileName(file);
    // O_NOFOLLOW: a link put at the name is refused rather than followed to its target.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    // ELOOP is what O_NOFOLLOW reports for a link, so that case gets its own message.
    if (fd < 0) {
        if (why)
            *why = errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(path)
                                  : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QFile out;
    // With AutoCloseHandle the QFile takes the descriptor and closes it itself; when adopting
    // fails, it is closed here directly.
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why) *why = out.errorString();
        return false;
    }
    // A short write counts as failure as well as an error, and so does a flush that fails.
    const bool written = out.write(signature) == signature.size() && out.flush();
    if (!written && why) *why = out.errorString();
    out.close();
    return written;
}

}  // namespace tenvara
