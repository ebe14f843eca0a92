#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

#include "platform/Application.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tenvara {

namespace {
constexpr int kWaitMs = 1000;
const QByteArray kRequest = "forward\n";

#ifdef Q_OS_UNIX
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
#endif

// The display this copy shows on, without a screen number (":0.0" is ":0").
QString displayName() {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) return wayland;
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("(:\\d+)\\.\\d+$")), QStringLiteral("\\1"));
    return display;
}
}  // namespace

QString SingleInstance::runtimeFolder() {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, true))
        return QDir::cleanPath(runtime);
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        const QString folder = privateFolderIn(base);
        if (!folder.isEmpty()) return folder;
    }
    return {};
#else
    return QDir::tempPath();
#endif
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
    : QObject(parent), name_(serverName(title)) {
    if (!name_.isEmpty()) {
        if (askRunningCopy()) {
            secondCopy_ = true;
            return;
        }
        if (listen()) return;
        // Someone else listens under the name (two copies starting together), or a crashed copy
        // left its socket file behind.
        if (askRunningCopy()) {
            secondCopy_ = true;
            return;
        }
        QLocalServer::removeServer(name_);
        if (listen()) return;
    }
    // Better a second window than no program at all.
    qWarning("%s: no single-instance lock could be made; running without it",
             qUtf8Printable(title));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) return false;
    // A copy that answers the name is running: this one asks it forward and ends. The request
    // stays readable for the running copy after this socket has closed.
    socket.write(kRequest);
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name_)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    server_ = server;
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) return;
            const QByteArray line = socket->readLine();
            if (line != kRequest) return;
            Application::dispatch(this, [this] {
                Application::bringForward(window_);
                emit bringForwardRequested();
            });
        });
    }
}

}  // namespace tenvara
