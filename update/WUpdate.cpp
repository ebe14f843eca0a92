/*
 * Builds the update-check dialog by hand at fixed pixel positions, then uses a TWebFileInfo to
 * fetch the product page and compare its version with the installed one. The constructor builds
 * the widgets, then FormCreate fills in the installed version and sets the page address. The first
 * window activation queues CheckUpdate, which fills the server labels and shows the Retrieve
 * button only when the server version is newer; Retrieve hands over to ExecuteUpdate. Closing
 * marks the dialog for deletion, and its destructor clears the global frmUpdate pointer.
 */
#include "update/WUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "platform/CenterForm.h"
#include "platform/MessageBox.h"
#include "update/InfoPage.h"
#include "update/VersionCompare.h"
#include "update/WebFileInfo.h"

// A QPointer, so it reads null once the dialog is deleted, even before FormDestroy runs.
QPointer<TfrmUpdate> frmUpdate;

namespace {

using tenvara::Application;

// Fixed client size: the panel ends at 192, and the button row starts at 194 and is 24 high, so it
// fits inside the 220 height.
constexpr int kClientWidth = 411;
constexpr int kClientHeight = 220;
// The colour of server values before a check succeeds; CheckUpdate turns them blue.
const QColor Silver(0xC0, 0xC0, 0xC0);

QFont ArialFont(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void SetColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A label sized to its text keeps its left edge and its height.
void SetAutoSizeCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    // Only the width follows the text: the height stays as built, and resize leaves the position
    // alone, so a longer caption grows to the right.
    label->resize(label->sizeHint().width(), label->height());
}

// The three 16 by 16 pictures of a button, drawn in one colour set each.
enum Picture { CheckPicture, RetrievePicture, ClosePicture };

QPixmap DrawPicture(Picture picture, const QColor& ink, const QColor& fill) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.5));
    switch (picture) {
        case CheckPicture:  // a magnifying glass
            p.setBrush(fill);
            p.drawEllipse(QRectF(2, 2, 8, 8));
            p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
            break;
        case RetrievePicture: {  // an arrow down onto a tray
            QPainterPath arrow;
            arrow.moveTo(6, 1);
            arrow.lineTo(10, 1);
            arrow.lineTo(10, 6);
            arrow.lineTo(13, 6);
            arrow.lineTo(8, 11);
            arrow.lineTo(3, 6);
            arrow.lineTo(6, 6);
            arrow.closeSubpath();
            p.setBrush(fill);
            p.drawPath(arrow);
            p.drawLine(QPointF(2, 14), QPointF(14, 14));
            break;
        }
        case ClosePicture:  // a tick
            p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6, 12.5), QPointF(13.5, 3)}));
            break;
    }
    return pixmap;
}

// One pixmap for each icon mode: Normal is navy on pale yellow, Disabled is greys, and Active,
// used while the user interacts with the button, is a brighter blue.
QIcon ButtonPictures(Picture picture) {
    QIcon icon;
    icon.addPixmap(DrawPicture(picture, QColor(0, 0, 128), QColor(255, 255, 160)), QIcon::Normal);
    icon.addPixmap(DrawPicture(picture, QColor(128, 128, 128), QColor(224, 224, 224)),
                   QIcon::Disabled);
    icon.addPixmap(DrawPicture(picture, QColor(0, 0, 255), QColor(255, 224, 96)), QIcon::Active);
    return icon;
}

// Restores the application's pointer when the check ends, however it ends.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    // Can run twice, early from CheckUpdate and again from the destructor. busy_ makes the restore
    // happen once, since each restore undoes one setOverrideCursor.
    void release() {
        if (busy_) QApplication::restoreOverrideCursor();
        busy_ = false;
    }

private:
    bool busy_ = true;
};

}  // namespace

TfrmUpdate::TfrmUpdate(tenvara::TWebFileInfo& webFileInfo, const QString& referralTag,
                       const QWidget* centreOver, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      webFileInfo_(webFileInfo),
      referralTag_(referralTag),
      centreOver_(centreOver) {
    // buildForm must come first, because FormCreate writes into the labels it creates.
    buildForm();
    FormCreate(this);
}

TfrmUpdate::~TfrmUpdate() { FormDestroy(this); }

void TfrmUpdate::buildForm() {
    setObjectName("frmUpdate");
    setWindowTitle("Checking for a New Version ...");
    setFixedSize(kClientWidth, kClientHeight);
    setFont(ArialFont(11));
    QPalette palette = this->palette();
    // The dialog's background takes the button colour, so the strip around the white panel matches
    // the buttons.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(6, 6, 399, 186);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    Label7 = addLabel("Label7", 17, 11, 124, 15, "Your Installed Version");
    Label7->setFont(ArialFont(12, true));
    Label7->setAutoFillBackground(true);
    SetAutoSizeCaption(Label7, Label7->text());  // bold text needs more room than the plain width
    Label1 = addLabel("Label1", 74, 31, 100, 15, "Application Name:");
    lblApplicationName = addLabel("lblApplicationName", 180, 31, 100, 15, " Application Name");
    Label2 = addLabel("Label2", 115, 50, 59, 15, "Developer:");
    lblDeveloper = addLabel("lblDeveloper", 180, 50, 151, 15, " Brackenfold Software, LLC");
    Label8 = addLabel("Label8", 57, 69, 117, 15, "Your Current Version:");
    lblCurrentVersion = addLabel("lblCurrentVersion", 181, 69, 89, 15, " Current Version");
    Label10 = addLabel("Label10", 51, 88, 123, 15, "Current Compile Date:");
    lblCurrentCompileDate =
        addLabel("lblCurrentCompileDate", 181, 88, 123, 15, " Current Compile Date");
    lblUpdateStatus = addLabel("lblUpdateStatus", 17, 117, 142, 15, "Update Status:  Unknown");
    lblUpdateStatus->setFont(ArialFont(12, true));
    SetAutoSizeCaption(lblUpdateStatus, lblUpdateStatus->text());
    Label4 = addLabel("Label4", 29, 139, 145, 15, "Newest Version on Server:");
    lblVersion = addLabel("lblVersion", 181, 139, 90, 15, "Status Unknown");
    Label3 = addLabel("Label3", 22, 157, 152, 15, "New Version Compile Date:");
    lblDate = addLabel("lblDate", 181, 157, 90, 15, "Status Unknown");
    Label5 = addLabel("Label5", 243, 95, 89, 14, "Online Information:");
    lblReadMe = addLabel("lblReadMe", 339, 96, 250, 14, "Status Unknown");
    Label6 = addLabel("Label6", 257, 115, 75, 14, "Download URL:");
    lblURL = addLabel("lblURL", 339, 115, 250, 14, "Status Unknown");

    for (QLabel* label : {Label1, Label2, Label8, Label10, Label4, Label3, Label5, Label6})
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (QLabel* label :
         {lblApplicationName, lblDeveloper, lblCurrentVersion, lblCurrentCompileDate})
        SetColour(label, Qt::blue);
    // Server values start silver and read "Status Unknown" until a check succeeds.
    for (QLabel* label : {lblVersion, lblDate, lblReadMe, lblURL}) SetColour(label, Silver);
    for (QLabel* label : {Label5, lblReadMe, Label6, lblURL}) {
        label->setFont(ArialFont(11));
        label->hide();  // nothing shows these
    }

    // The arguments are left and width; every button shares top 194 and height 24. For example,
    // the close button spans 326 to 402 of the 411-pixel width.
    btnCheckForUpdate = addButton("btnCheckForUpdate", 6, 129, "Check for &Update",
                                  " Check for Update ...", CheckPicture);
    btnRetrieveUpdate = addButton("btnRetrieveUpdate", 141, 129, " &Retrieve Update",
                                  " Retrieve Update ...", RetrievePicture);
    btnClose = addButton("btnClose", 326, 76, " &OK", "Close| Close Update Wizard", ClosePicture);
    // The check runs by itself on first activation, so its button stays hidden. CheckUpdate shows
    // the Retrieve button only when a newer version is found.
    btnCheckForUpdate->hide();
    btnRetrieveUpdate->hide();
    setTabOrder(btnCheckForUpdate, btnRetrieveUpdate);
    setTabOrder(btnRetrieveUpdate, btnClose);

    Application::connectHandler(btnCheckForUpdate, &QPushButton::clicked, this,
                                [this] { CheckUpdate(btnCheckForUpdate); });
    Application::connectHandler(btnRetrieveUpdate, &QPushButton::clicked, this,
                                [this] { RetrieveUpdate(btnRetrieveUpdate); });
    Application::connectHandler(btnClose, &QPushButton::clicked, this,
                                [this] { CloseUpdateCenter(btnClose); });
}

QLabel* TfrmUpdate::addLabel(const char* name, int left, int top, int width, int height,
                             const QString& caption) {
    auto* label = new QLabel(caption, Panel1);
    label->setObjectName(name);
    // Several show values from the product page: whatever markup it holds is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    label->setFont(ArialFont(12));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColour(label, Qt::black);
    return label;
}

QPushButton* TfrmUpdate::addButton(const char* name, int left, int width, const QString& caption,
                                   const QString& hint, int picture) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(left, 194, width, 24);
    button->setFont(ArialFont(12));
    button->setIcon(ButtonPictures(static_cast<Picture>(picture)));
    button->setIconSize(QSize(16, 16));
    // No button becomes the default when it gets focus, so Enter does not press one through
    // QDialog.
    button->setAutoDefault(false);
    // Screen readers name the button by its caption, without the blank and the access key's
    // mark, and describe it by its hint where that says more.
    button->setAccessibleName(QString(caption).remove(u'&').trimmed());
    const QString purpose = Application::longHint(hint).remove("...").trimmed();
    // A description is set only when it differs from the name, so a hint that just repeats the
    // caption adds nothing.
    if (purpose != button->accessibleName()) button->setAccessibleDescription(purpose);
    // Not a tooltip: the long part of the hint goes to the application's hint event.
    button->setProperty("hint", hint);
    // The dialog watches each button for Enter and Leave to drive the application's hint (see
    // eventFilter).
    button->installEventFilter(this);
    return button;
}

bool TfrmUpdate::eventFilter(QObject* watched, QEvent* event) {
    // Entering a button sends its stored hint and leaving sends an empty one. Every event is still
    // passed to the base filter, whose result is returned.
    if (event->type() == QEvent::Enter)
        Application::instance().setHint(watched->property("hint").toString());
    else if (event->type() == QEvent::Leave)
        Application::instance().setHint(QString());
    return QDialog::eventFilter(watched, event);
}

void TfrmUpdate::FormCreate(QObject* /*Sender*/) {
    SetAutoSizeCaption(lblApplicationName, tenvara::config::ProductName);
    SetAutoSizeCaption(lblCurrentVersion, tenvara::config::ProductVersion);
    SetAutoSizeCaption(lblCurrentCompileDate, tenvara::config::CompileDate);
    // centreOver_ is a QPointer, so a window destroyed since construction is skipped rather than
    // used.
    if (centreOver_) tenvara::CenterForm(this, centreOver_);
    // Every accepted address clears Active, so each opening fetches the page again.
    webFileInfo_.SetHomeURL(QString("http://") + tenvara::config::MakerSiteHost + "/freetnv.htm" +
                            referralTag_ + "frmUpdate");
}

bool TfrmUpdate::event(QEvent* event) {
    // checked_ is set before the call is queued, so later activations never start a second check,
    // including the return to this window after the error box closes.
    if (event->type() == QEvent::WindowActivate && !checked_) {
        checked_ = true;
        // After the activation has been handled: the check opens a modal wait of its own.
        QMetaObject::invokeMethod(
            this, [this] { Application::dispatch(this, [this] { CheckUpdate(this); }); },
            Qt::QueuedConnection);
    }
    return QDialog::event(event);
}

void TfrmUpdate::CheckUpdate(QObject* /*Sender*/) {
    BusyPointer pointer;
    tenvara::TWebFileInfo& info = webFileInfo_;
    // On failure the pointer is released before the message box, so the box does not appear under
    // the wait cursor, and the labels keep their unknown state.
    if (!info.RetrieveInfo()) {
        pointer.release();
        tenvara::MessageBox::showMessage("Update Information Could Not Be Retrieved due to:\r\n" +
                                         info.LastError());
        return;
    }
    // The status turns red and the four server labels blue; each value passes through ShownValue
    // before it is displayed.
    SetColour(lblUpdateStatus, Qt::red);
    SetAutoSizeCaption(lblUpdateStatus, "Update Information");
    for (QLabel* label : {lblDate, lblVersion, lblReadMe, lblURL}) SetColour(label, Qt::blue);
    SetAutoSizeCaption(lblDate, tenvara::ShownValue(info.ProductDateStr()));
    SetAutoSizeCaption(lblVersion, tenvara::ShownValue(info.ProductVersion()));
    lblReadMe->setText(tenvara::ShownValue(info.ProductReadMe()));
    lblURL->setText(tenvara::ShownValue(info.DownloadURL()));
    // The decision reads the version back from lblVersion, so it compares the text as shown, not
    // the raw page value.
    if (IsUpdateAvailable())
        btnRetrieveUpdate->show();
    else
        SetAutoSizeCaption(lblUpdateStatus, "No Update Available");
}

bool TfrmUpdate::IsUpdateAvailable() {
    return tenvara::IsNewerBuildNumber(tenvara::config::ProductVersion, lblVersion->text());
}

void TfrmUpdate::RetrieveUpdate(QObject* /*Sender*/) {
    tenvara::TWebFileInfo& info = webFileInfo_;
    // Does nothing unless the information object reports Active; setting a home address clears
    // that.
    if (!info.Active()) return;
    info.ExecuteUpdate();  // its result is not needed here
}

// close() leads to closeEvent, which arranges for the dialog to be deleted.
void TfrmUpdate::CloseUpdateCenter(QObject* /*Sender*/) { close(); }

void TfrmUpdate::FormClose(QObject* /*Sender*/) {
    // The close action: free the form once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TfrmUpdate::closeEvent(QCloseEvent* event) {
    // FormClose is dispatched before the base handler runs, so WA_DeleteOnClose is set while the
    // close is still being processed.
    Application::dispatch(this, [this] { FormClose(this); });
    QDialog::closeEvent(event);
}

void TfrmUpdate::FormDestroy(QObject* /*Sender*/) {
    // A newer dialog may already have taken the global pointer; only this dialog's own entry is
    // cleared.
    if (frmUpdate == this) frmUpdate = nullptr;
}

void TfrmUpdate::keyPressEvent(QKeyEvent* event) {
    // No Cancel button: Escape does not close the dialog; OK does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape; accepting the event here ends it before the base handler
        // sees it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
