// Keeps one running copy per user. The first copy listens on a local socket named after the
// application title and the user; a later copy connects, asks the first to come forward and
// learns that it must end.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace tenvara {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Runs the guard at once: afterwards isFirst() tells which copy this is.
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool isFirst() const { return server_ != nullptr; }

    // The window the first copy brings forward (restore, raise, activate) on request.
    void setWindow(QWidget* window) { window_ = window; }

    static QString serverName(const QString& title);

signals:
    // A later copy has asked this one to come forward (after the window, if set, has been).
    void bringForwardRequested();

private:
    bool askRunningCopy();
    bool listen();
    void onConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
    QPointer<QWidget> window_;
};

}  // namespace tenvara
