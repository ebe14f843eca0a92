/*
 * Shows the disclaimer text in a small fixed-size dialog with an OK button that closes it. Closing
 * marks the dialog to be freed. The destructor clears the global frmDisclaim only when it still
 * points to this dialog.
 */
#include "ui/uFrmDisclaim.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>

#include "platform/Application.h"
#include "ui/Main.h"
#include "ui/Pictures.h"
#include "widgets/HtmlLabel.h"

// A QPointer, so it reads null once the dialog is destroyed.
QPointer<TfrmDisclaim> frmDisclaim;

using tenvara::Application;

// Rich text for the HtmlLabel; the adjacent literals join into one string, and the part inside <b>
// shows in bold.
const char* const TfrmDisclaim::kDisclaimerHtml =
    "Though effort was made to ensure the accuracy of these calculations, <b>there is NO WARRANTY, "
    " "
    "expressed or implied, for the accuracy or applicability of this information to your "
    "particular "
    "financial question.</b>  Consult your financial advisor before making any financial decision.";

TfrmDisclaim::TfrmDisclaim(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmDisclaim");
    setWindowTitle("Disclaimer");
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(289, 150);
    QPalette text = palette();
    // The dialog's text takes the palette's button-text colour.
    text.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    setPalette(text);

    HTMLabel1 = new tenvara::HtmlLabel(this);
    HTMLabel1->setObjectName("HTMLabel1");
    HTMLabel1->setGeometry(10, 7, 270, 106);
    HTMLabel1->setHtml(kDisclaimerHtml);

    btnClose = new QPushButton(tenvara::pictures::icon(tenvara::pictures::Glyph::Ok), " &OK", this);
    btnClose->setObjectName("btnClose");
    // x 107 centres the 76-wide button in the 289-wide dialog: (289 - 76) / 2 = 106.5.
    btnClose->setGeometry(107, 119, 76, 24);
    // The button is neither default nor auto-default, so the dialog has no default button for
    // Enter to press.
    btnClose->setAutoDefault(false);
    btnClose->setDefault(false);
    btnClose->setFocus();
    Application::connectHandler(btnClose, &QPushButton::clicked, this,
                                [this] { btnCloseClick(btnClose); });
    // The button does not take typing, so its access key works on its own as well as with Alt.
    auto* accessKey = new QShortcut(QKeySequence(Qt::Key_O), this);
    connect(accessKey, &QShortcut::activated, btnClose, &QAbstractButton::click);

    Application::dispatch(this, [this] { FormCreate(this); });
}

// Runs FormDestroy whether the dialog was freed by closing or destroyed by its opener.
TfrmDisclaim::~TfrmDisclaim() { FormDestroy(this); }

void TfrmDisclaim::FormCreate(QObject* /*sender*/) {
    if (frmMain) frmMain->CenterForm(this);
}

void TfrmDisclaim::btnCloseClick(QObject* /*sender*/) { close(); }

void TfrmDisclaim::closeEvent(QCloseEvent* event) {
    Application::dispatch(this, [this] { FormClose(this); });
    QDialog::closeEvent(event);
}

void TfrmDisclaim::FormClose(QObject* /*sender*/) {
    // Closing frees the dialog, unless its opener has destroyed it first.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TfrmDisclaim::FormDestroy(QObject* /*sender*/) {
    // Clears the global only when it still points to this dialog, so a pointer to another dialog
    // is left alone.
    if (frmDisclaim == this) frmDisclaim = nullptr;
}
