// Keeps one running copy per user and display. The first copy listens on a local socket in the
// user's runtime folder, named after the application title and the display; a later copy
// connects, asks the first to come forward and learns that it must end. A copy that cannot
// make the socket at all runs without the guard rather than not at all.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QSocketNotifier;
class QWidget;

namespace tenvara {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Runs the guard at once: afterwards isFirst() tells which copy this is.
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False only when another copy answered and was asked to come forward.
    bool isFirst() const { return !secondCopy_; }
    // Whether this copy holds the lock (a first copy without it runs unguarded).
    bool holdsLock() const { return listener_ >= 0; }

    // The window the first copy brings forward (restore, raise, activate) on request.
    void setWindow(QWidget* window) { window_ = window; }

    // The socket's full path: the runtime folder, then the title and the display. Empty when
    // there is no runtime folder.
    static QString serverName(const QString& title);

    // $XDG_RUNTIME_DIR when it is the user's own private folder; otherwise a private folder
    // "tenvara-<user id>" in the temporary folder or in /tmp, made if need be. Empty when
    // none of them will do.
    static QString runtimeFolder();

signals:
    // A later copy has asked this one to come forward (after the window, if set, has been).
    void bringForwardRequested();

private:
    enum class Answer { Answered, Nobody, Busy };
    Answer askRunningCopy() const;
    bool listen();
    void onConnection();
    void onReadable(QSocketNotifier* connection, QByteArray& pending);

    QString name_;
    QByteArray path_;  // name_ as the file system spells it
    int listener_ = -1;
    QSocketNotifier* listenerNotifier_ = nullptr;
    // The socket file this copy made, so that it never removes another copy's.
    quint64 socketDevice_ = 0;
    quint64 socketInode_ = 0;
    bool secondCopy_ = false;
    QPointer<QWidget> window_;
};

}  // namespace tenvara
