// The About dialog: product name, version, compile date, copyright, and a logo that links to the
// maker's home page.
#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
namespace tenvara {
class LinkControl;
class PictureBox;
class PictureButton;
}  // namespace tenvara

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void FormCreate(QObject* sender);
    void FormShow(QObject* sender);
    void imgLogoMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void imgLogoClick(QObject* sender);
    void btnCloseClick(QObject* sender);

    QFrame* Panel1 = nullptr;
    tenvara::PictureBox* imgLogo = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompileDate = nullptr;
    QLabel* lblCopyright = nullptr;
    tenvara::LinkControl* urlHome = nullptr;
    tenvara::PictureButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The open About dialog; set by its opener.
extern QPointer<TfrmAbout> frmAbout;
