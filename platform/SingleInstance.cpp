#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

#include "Application.h"

namespace tenvara {

namespace {
constexpr int WaitMs = 1000;
const QByteArray Request = "forward\n";
}  // namespace

QString SingleInstance::serverName(const QString& title) {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    QString name = title + u'-' + user;
    // The name becomes a file name on this platform: keep it to safe characters.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return name;
}

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : QObject(parent), name_(serverName(title)) {
    if (askRunningCopy())
        return;
    if (listen())
        return;
    // Someone else listens under the name (two copies starting together), or a crashed copy
    // left its socket file behind.
    if (askRunningCopy())
        return;
    QLocalServer::removeServer(name_);
    listen();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(WaitMs))
        return false;
    // A copy that answers the name is running: this one asks it forward and ends. The request
    // stays readable for the running copy after this socket has closed.
    socket.write(Request);
    socket.waitForBytesWritten(WaitMs);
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
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line != Request)
                return;
            Application::dispatch(this, [this] {
                Application::bringForward(window_);
                emit bringForwardRequested();
            });
        });
    }
}

}  // namespace tenvara
