#include "platform/PrivateCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace tenvara {

namespace {

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failed close (a full disk, say) can be seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

PrivateCopy::PrivateCopy(const QString& source, qint64 maxSize, const QString& parentFolder) {
    // O_NONBLOCK: a pipe put at the name must not stall the opening; it is refused just below.
    Descriptor in(::open(QFile::encodeName(source).constData(),
                         O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0) {
        fail(errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(source) : SystemError());
        return;
    }
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) {
        fail(SystemError());
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(QStringLiteral("%1 is not a regular file").arg(source));
        return;
    }
    if (status.st_size > maxSize) {
        fail(QStringLiteral("%1 is larger than %2 bytes").arg(source).arg(maxSize));
        return;
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    QByteArray folder =
        QFile::encodeName(QDir(parentFolder).filePath(QStringLiteral("tenvara-update-XXXXXX")));
    if (!::mkdtemp(folder.data())) {
        fail(SystemError());
        return;
    }
    folder_ = QFile::decodeName(folder);
    // mkdtemp gives at most 0700; the umask must not take what is needed to run from it.
    if (::chmod(folder.constData(), 0700) != 0) {
        fail(SystemError());
        return;
    }
    path_ = QDir(folder_).filePath(QFileInfo(source).fileName());
    Descriptor out(::open(QFile::encodeName(path_).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    // The umask must not take the owner's right to run it.
    if (out.get() < 0 || ::fchmod(out.get(), 0700) != 0) {
        fail(SystemError());
        return;
    }

    // The file may still grow after fstat; no more than maxSize bytes are taken in any case.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            fail(SystemError());
            return;
        }
        if (got == 0) break;
        if (size_ + got > maxSize) {
            fail(QStringLiteral("%1 is larger than %2 bytes").arg(source).arg(maxSize));
            return;
        }
        hash.addData(QByteArrayView(buffer.constData(), got));
        if (!WriteAll(out.get(), buffer.constData(), got)) {
            fail(SystemError());
            return;
        }
        size_ += got;
    }
    if (::fsync(out.get()) != 0 || !out.close()) {
        fail(SystemError());
        return;
    }
    sha256_ = hash.result();
}

void PrivateCopy::discard() {
    if (!path_.isEmpty()) ::unlink(QFile::encodeName(path_).constData());
    if (!folder_.isEmpty()) ::rmdir(QFile::encodeName(folder_).constData());
    path_.clear();
    folder_.clear();
}

void PrivateCopy::fail(const QString& reason) {
    error_ = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    discard();
    sha256_.clear();
    size_ = 0;
}

QString PrivateCopy::runnableFolder(const QStringList& folders) {
    for (const QString& folder : folders) {
        struct statvfs fs {};
        if (!folder.isEmpty() && ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
            !(fs.f_flag & ST_NOEXEC))
            return folder;
    }
    return folders.value(0);
}

}  // namespace tenvara
