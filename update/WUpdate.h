// The update-check dialog: shows the installed version, fetches the product information page
// when it becomes active, shows the newest version and offers the update when it is newer.
#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

namespace tenvara {
class TWebFileInfo;
}

class TfrmUpdate : public QDialog {
    Q_OBJECT

public:
    // Checks with `webFileInfo`, whose product page address ends with `referralTag`; made
    // centred over `centreOver` when one is given. A window of `parent` (the main window, as its
    // opener makes it); it frees itself when closed.
    TfrmUpdate(tenvara::TWebFileInfo& webFileInfo, const QString& referralTag,
               const QWidget* centreOver, QWidget* parent = nullptr);
    ~TfrmUpdate() override;

    void FormCreate(QObject* Sender);
    void CheckUpdate(QObject* Sender);
    bool IsUpdateAvailable();
    void RetrieveUpdate(QObject* Sender);
    void CloseUpdateCenter(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);

    QFrame* Panel1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblApplicationName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDeveloper = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblCurrentVersion = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblCurrentCompileDate = nullptr;
    QLabel* lblUpdateStatus = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblReadMe = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblURL = nullptr;
    QPushButton* btnCheckForUpdate = nullptr;
    QPushButton* btnRetrieveUpdate = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    QLabel* addLabel(const char* name, int left, int top, int width, int height,
                     const QString& caption);
    QPushButton* addButton(const char* name, int left, int width, const QString& caption,
                           const QString& hint, int picture);

    tenvara::TWebFileInfo& webFileInfo_;
    const QString referralTag_;
    const QPointer<const QWidget> centreOver_;
    bool checked_ = false;  // the check runs on the first activation only
};

// The open update-check dialog: set by its opener, cleared when the dialog is destroyed.
extern QPointer<TfrmUpdate> frmUpdate;
