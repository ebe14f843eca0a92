// Opening the main window's modal dialogs: About, Disclaimer and the update check.
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include "ui/Main.h"
#include "ui/uFrmAbout.h"
#include "ui/uFrmDisclaim.h"
#include "update/WUpdate.h"
#include "update/WebFileInfo.h"

QPoint TfrmMain::ModalDialogPosition(const QRect& bounds, const QSize& dialog) {
    // Integer division truncates toward zero, also for a dialog larger than the window.
    return {bounds.left() + (bounds.width() - dialog.width()) / 2,
            bounds.top() + (bounds.height() - dialog.height()) / 2};
}

namespace {

// The outer size of a dialog. Before it is first shown the window manager has not framed it
// yet, so it gets the frame of the main window, which is framed alike.
QSize outerSize(const QWidget* dialog, const QWidget* mainWindow) {
    const QRect outer = dialog->frameGeometry();
    if (outer.size() != dialog->size()) return outer.size();
    const QRect mainOuter = mainWindow->frameGeometry();
    const QRect mainInner = mainWindow->geometry();
    return dialog->size() + (mainOuter.size() - mainInner.size());
}

}  // namespace

void TfrmMain::ShowModalDialog(const std::function<QDialog*()>& create, DialogDisposal disposal) {
    const QRect bounds = frameGeometry();
    // Paint what waits to be painted now, so the window looks right behind the dialog.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);

    // An error while the dialog is made leaves nothing to dispose of.
    const QPointer<QDialog> dialog = create();

    // A dialog that has freed itself (or was freed by its opener) is gone from the pointer, so
    // each one is destroyed exactly once and a late release request comes to nothing.
    auto dispose = [&] {
        if (!dialog) return;
        if (disposal == DialogDisposal::DestroyNow)
            delete dialog.data();
        else
            dialog->deleteLater();
    };
    try {
        // Over the window as it was when the command came, even partly off the screen.
        dialog->move(ModalDialogPosition(bounds, outerSize(dialog, this)));
        dialog->exec();
    } catch (...) {
        dispose();
        throw;
    }
    dispose();
}

// Each dialog is a window of the main window: the window manager keeps it above the main window
// and minimises and restores the two together, so a modal dialog cannot be minimised on its own
// and leave the main window blocked with nothing to answer.
void TfrmMain::MnuHelpAboutClick(QObject* /*sender*/) {
    ShowModalDialog([this]() -> QDialog* { return frmAbout = new TfrmAbout(this); },
                    DialogDisposal::Release);
}

void TfrmMain::btnDisclaimerClick(QObject* /*sender*/) {
    // The opener frees the Disclaimer at once.
    ShowModalDialog([this]() -> QDialog* { return frmDisclaim = new TfrmDisclaim(this); },
                    DialogDisposal::DestroyNow);
}

void TfrmMain::ShowUpdate(QObject* /*sender*/) {
    ShowModalDialog(
        [this]() -> QDialog* {
            return frmUpdate = new TfrmUpdate(*WebFileInfo, ReferralTag, this, this);
        },
        DialogDisposal::Release);
}
