// TWebDlProgress: the dialog that shows a download's progress and lets the user stop it.
#pragma once

#include <QDialog>

class QFont;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tenvara {

class TWebDlProgress : public QDialog {
    Q_OBJECT

public:
    explicit TWebDlProgress(QWidget* owner = nullptr);
    ~TWebDlProgress() override;

    QProgressBar* pbarProgress;  // per cent of the file received
    QLabel* lblDownloading;      // what is being downloaded; set by the caller
    QLabel* lblProgress;         // bytes received so far and the total
    QPushButton* btnCancel;
    bool Cancelled = false;  // set by the Cancel button

    // Shows a progress report; nothing once Cancelled is set. With a known size (FileSize > 0)
    // the text gives both counts and the bar the per cent received, moving forward only.
    // Without one the text gives the count alone and the bar runs as a busy bar.
    void ShowDownloadProgress(qint64 BytesReceived, qint64 FileSize);

    // Sets Cancelled and asks for the download to stop (AbortRequested). The dialog stays open
    // until the download's end closes it with done().
    void btnCancelClick();

    // Escape and the window manager's close end the download like the Cancel button instead
    // of leaving the running request behind a closed dialog.
    void reject() override;

signals:
    // Raised once, by the first Cancel; the download connects its client's Abort here.
    void AbortRequested();
};

// A new progress dialog (top-level, not yet shown) in the given font, centred on the screen.
// The caller sets lblDownloading's text, shows it modally and deletes it.
TWebDlProgress* CreateProgressDialog(const QFont& UIFont);

}  // namespace tenvara
