/*
 * Builds the About dialog at fixed positions and size: a white panel holding the painted logo,
 * four labels, a link control and an OK button. FormShow fills in the texts that come from the
 * configuration each time the dialog is shown, and FormCreate centres the dialog on the main
 * window when there is one. Clicking the logo clicks the link control, whose address FormShow
 * builds.
 */
#include "ui/uFrmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QShortcut>

#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "ui/Main.h"
#include "ui/Pictures.h"
#include "widgets/LinkControl.h"
#include "widgets/PictureBox.h"
#include "widgets/PictureButton.h"

// A QPointer, so it reads null once the dialog it points to is destroyed.
QPointer<TfrmAbout> frmAbout;

namespace {
using tenvara::Application;
namespace config = tenvara::config;
}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmAbout");
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(327, 202);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 9, 312, 62);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);  // lowered outside, raised inside
    // Filled with white so the panel matches the white background painted into the logo.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    imgLogo = new tenvara::PictureBox(Panel1);
    imgLogo->setObjectName("imgLogo");
    // Painted at the dialog's device pixel ratio so the logo stays sharp. At 277x43 and placed at
    // (17, 9), it ends at 294 and 52, inside the panel's 312x62.
    imgLogo->setPixmap(tenvara::pictures::logo(devicePixelRatioF()));
    imgLogo->setGeometry(QRect(QPoint(17, 9), tenvara::pictures::kLogoSize));
    imgLogo->setToolTip("Click to visit our web site ...");
    Application::connectHandler(imgLogo, &tenvara::PictureBox::clicked, this,
                                [this] { imgLogoClick(imgLogo); });
    Application::connectHandler(imgLogo, &tenvara::PictureBox::mouseMoved, this,
                                [this](Qt::KeyboardModifiers shift, int x, int y) {
                                    imgLogoMouseMove(imgLogo, shift, x, y);
                                });

    // Places each label at x 19, 16 units below the one before, and sizes it to its placeholder
    // text until FormShow sets the real text.
    auto label = [this](const QString& name, int top, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->move(19, top);
        l->adjustSize();
        return l;
    };
    lblTitle = label("lblTitle", 84, "Tenvara");
    lblVersion = label("lblVersion", 100, "Version");
    lblCompileDate = label("lblCompileDate", 116, "Compiled");
    lblCopyright = label("lblCopyright", 132, "Copyright");
    // A long notice wraps above the OK button rather than running off the dialog.
    lblCopyright->setWordWrap(true);
    lblCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    urlHome = new tenvara::LinkControl(this);
    urlHome->setObjectName("urlHome");

    btnClose = new tenvara::PictureButton(this, false);
    btnClose->setObjectName("btnClose");
    // The right edge, 244 + 76 = 320, lines up with the panel's right edge at 8 + 312.
    btnClose->setGeometry(244, 170, 76, 25);
    btnClose->setText(" &OK");
    btnClose->setIcon(tenvara::pictures::icon(tenvara::pictures::Glyph::Ok));
    btnClose->setHint("Close About Window");
    Application::connectHandler(btnClose, &tenvara::PictureButton::clicked, this,
                                [this] { btnCloseClick(btnClose); });
    // Nothing here takes typing, so the access key works on its own as well as with Alt.
    auto* accessKey = new QShortcut(QKeySequence(Qt::Key_O), this);
    connect(accessKey, &QShortcut::activated, btnClose, &QAbstractButton::click);

    // FormCreate goes through Application::dispatch instead of being called here.
    Application::dispatch(this, [this] { FormCreate(this); });
}

void TfrmAbout::FormCreate(QObject* /*sender*/) {
    if (frmMain) frmMain->CenterForm(this);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    Application::dispatch(this, [this] { FormShow(this); });
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow(QObject* /*sender*/) {
    // These texts are read again on every show, and each setText is followed by adjustSize so the
    // label fits its new text.
    setWindowTitle(QString(" About ") + config::ProductName + ", " + config::ProductVersion);
    lblVersion->setText(QString("Version ") + config::ProductVersion);
    lblVersion->adjustSize();
    lblCompileDate->setText(QString("Compiled ") + config::CompileDate);
    lblCompileDate->adjustSize();
    lblCopyright->setText(config::CopyrightNotice);
    // The width leaves the same 19-unit margin on the right as on the left: 327 - 38 = 289.
    lblCopyright->setFixedWidth(width() - 2 * lblCopyright->x());
    lblCopyright->adjustSize();
    // Without a main window the tag is empty and the address is built without it.
    const QString tag = frmMain ? frmMain->ReferralTag : QString();
    urlHome->setAddress(QString("http://") + config::MakerSiteHost + "/index.htm" + tag +
                        "frmAbout");
}

void TfrmAbout::imgLogoMouseMove(QObject* /*sender*/, Qt::KeyboardModifiers /*shift*/, int /*x*/,
                                 int /*y*/) {
    // Sets the pointing hand on each move; the key state and position are not used.
    imgLogo->setCursor(Qt::PointingHandCursor);
}

void TfrmAbout::imgLogoClick(QObject* /*sender*/) { urlHome->click(); }

void TfrmAbout::btnCloseClick(QObject* /*sender*/) { close(); }
