#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/Application.h"

namespace tenvara {

namespace {
using Clock = std::chrono::steady_clock;
// How long a copy waits on another: for the folder's lock, to connect and to write.
constexpr std::chrono::milliseconds kWait{1000};
constexpr std::chrono::milliseconds kRetryPause{10};
constexpr int kBacklog = 16;
// Longer than any request: a connection with more than this and no line end is not a copy.
constexpr qsizetype kMaxLine = 64;
const QByteArray kRequest = "forward\n";

// A folder only this user can enter: a real folder (not a link), owned by the user, with no
// rights for group or others.
bool isPrivateFolder(const QString& path, bool followLink) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLink ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// "tenvara-<user id>" in the base folder, made for the user alone if it is not there. A folder
// of that name that someone else made, or opened to others, is not used.
QString privateFolderIn(const QString& base) {
    if (!QDir::isAbsolutePath(base)) return {};
    const QString path =
        QDir::cleanPath(base) + QStringLiteral("/tenvara-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return isPrivateFolder(path, false) ? path : QString();
}

// The display this copy shows on, without a screen number (":0.0" is ":0").
QString displayName() {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) return wayland;
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("(:\\d+)\\.\\d+$")), QStringLiteral("\\1"));
    return display;
}

// The socket's address; none when the path does not fit, since a path cut short would name
// another file.
std::optional<sockaddr_un> socketAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

// Locks the runtime folder while this copy decides whether it is the first, so that copies
// starting together (after a crash too) take the name one at a time. Closing the descriptor
// frees the lock. -1 when the lock cannot be had in time: the copy then goes on without it.
int lockFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const auto deadline = Clock::now() + kWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    return fd;
}

// Waits until the socket takes more bytes; false once the deadline has passed.
bool waitWritable(int fd, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wanted{fd, POLLOUT, 0};
    return ::poll(&wanted, 1, int(left)) != 0;
}

// Sends the request, giving up at the deadline on a copy that does not read.
void sendRequest(int fd, Clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < kRequest.size()) {
        const ssize_t n = ::send(fd, kRequest.constData() + sent,
                                 std::size_t(kRequest.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitWritable(fd, deadline))
            continue;
        else
            return;
    }
}
}  // namespace

QString SingleInstance::runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, true))
        return QDir::cleanPath(runtime);
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        const QString folder = privateFolderIn(base);
        if (!folder.isEmpty()) return folder;
    }
    return {};
}

QString SingleInstance::serverName(const QString& title) {
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) return {};
    QString name = title + u'-' + displayName();
    // The name becomes a file name: keep it to safe characters.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return folder + u'/' + name;
}

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : QObject(parent), name_(serverName(title)), path_(QFile::encodeName(name_)) {
    if (socketAddress(path_)) {
        const int lock = lockFolder(name_.left(name_.lastIndexOf(u'/')));
        const Answer answer = askRunningCopy();
        if (answer == Answer::Answered) {
            secondCopy_ = true;
        } else if (answer == Answer::Nobody && !listen()) {
            // Someone else listens under the name (two copies starting together without the
            // lock), or a crashed copy left its socket file behind.
            const Answer again = askRunningCopy();
            if (again == Answer::Answered) {
                secondCopy_ = true;
            } else if (again == Answer::Nobody) {
                ::unlink(path_.constData());
                listen();
            }
        }
        if (lock >= 0) ::close(lock);
        if (secondCopy_ || holdsLock()) return;
    }
    // Better a second window than no program at all.
    qWarning("%s: no single-instance lock could be made; running without it",
             qUtf8Printable(title));
}

SingleInstance::~SingleInstance() {
    if (listener_ < 0) return;
    // Removed while still listening, so that no copy starting now takes the file for a crashed
    // copy's and replaces it; and only if it is still the one this copy made.
    struct stat info {};
    if (::lstat(path_.constData(), &info) == 0 && quint64(info.st_dev) == socketDevice_ &&
        quint64(info.st_ino) == socketInode_)
        ::unlink(path_.constData());
    delete listenerNotifier_;
    ::close(listener_);
    // The accepted connections close with their notifiers, which are children of this object.
}

SingleInstance::Answer SingleInstance::askRunningCopy() const {
    const std::optional<sockaddr_un> address = socketAddress(path_);
    if (!address) return Answer::Nobody;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Answer::Nobody;
    const auto deadline = Clock::now() + kWait;
    Answer answer = Answer::Nobody;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            answer = Answer::Answered;
            break;
        }
        // A running copy whose queue of connections is full for now.
        if (errno != EAGAIN) break;
        if (Clock::now() >= deadline) {
            answer = Answer::Busy;
            break;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    // A copy that answers the name is running: this one asks it forward and ends. The request
    // stays readable for the running copy after this socket has closed.
    if (answer == Answer::Answered) sendRequest(fd, deadline);
    ::close(fd);
    return answer;
}

bool SingleInstance::listen() {
    const std::optional<sockaddr_un> address = socketAddress(path_);
    if (!address) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    // Read and write for the user alone. Set after bind(), not through the umask, which other
    // threads share; the folder is the user's own meanwhile.
    struct stat info {};
    if (!bound || ::chmod(path_.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0 ||
        ::lstat(path_.constData(), &info) != 0) {
        if (bound) ::unlink(path_.constData());
        ::close(fd);
        return false;
    }
    listener_ = fd;
    socketDevice_ = quint64(info.st_dev);
    socketInode_ = quint64(info.st_ino);
    listenerNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listenerNotifier_, &QSocketNotifier::activated, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none waiting any more
        }
        auto* connection = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // The descriptor lives exactly as long as its notifier, however that ends.
        connect(connection, &QObject::destroyed, [fd] { ::close(fd); });
        connect(connection, &QSocketNotifier::activated, this,
                [this, connection, pending = QByteArray()]() mutable {
                    onReadable(connection, pending);
                });
    }
}

void SingleInstance::onReadable(QSocketNotifier* connection, QByteArray& pending) {
    const int fd = int(connection->socket());
    // One read per wake: the notifier wakes again while bytes are waiting, so a peer that
    // never stops writing cannot hold up the program's other events.
    char chunk[256];
    ssize_t n = 0;
    do {
        n = ::read(fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n > 0) {
        pending.append(chunk, n);
        const QPointer<QSocketNotifier> alive(connection);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const bool request = end + 1 == kRequest.size() && pending.startsWith(kRequest);
            pending.remove(0, end + 1);
            if (!request) continue;
            Application::dispatch(this, [this] {
                Application::bringForward(window_);
                emit bringForwardRequested();
            });
            if (!alive) return;  // a handler ended this guard
        }
        if (pending.size() <= kMaxLine) return;
    }
    // The peer has closed, the connection failed, or a line ran on too long to be a request.
    connection->setEnabled(false);
    connection->deleteLater();
}

}  // namespace tenvara
