#include "update/WebDlProgress.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/Application.h"
#include "update/FormatThousands.h"

namespace tenvara {

TWebDlProgress::TWebDlProgress(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),  // no border icons
      pbarProgress(new QProgressBar(this)),
      lblDownloading(new QLabel(this)),
      lblProgress(new QLabel(this)),
      btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Download Progress"));
    setFixedSize(272, 123);
    setCursor(Qt::WaitCursor);

    lblDownloading->setGeometry(2, 10, 268, 18);
    lblDownloading->setAlignment(Qt::AlignCenter);
    // The bar is named by what is being downloaded, as screen readers take it from its buddy.
    lblDownloading->setBuddy(pbarProgress);

    pbarProgress->setGeometry(36, 40, 200, 14);
    pbarProgress->setRange(0, 100);
    pbarProgress->setValue(0);
    pbarProgress->setTextVisible(false);
    pbarProgress->setCursor(Qt::WaitCursor);

    lblProgress->setGeometry(2, 60, 268, 22);
    lblProgress->setAlignment(Qt::AlignCenter);

    btnCancel->setGeometry(102, 94, 68, 22);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TWebDlProgress::btnCancelClick);

    pbarProgress->setFocusPolicy(Qt::TabFocus);
    setTabOrder(pbarProgress, btnCancel);
}

TWebDlProgress::~TWebDlProgress() = default;

void TWebDlProgress::ShowDownloadProgress(qint64 BytesReceived, qint64 FileSize) {
    if (Cancelled) return;
    if (FileSize <= 0) {
        lblProgress->setText(
            QStringLiteral("%1 bytes received.").arg(FormatThousands(BytesReceived)));
        pbarProgress->setRange(0, 0);  // busy bar: the total is not known
        return;
    }
    lblProgress->setText(QStringLiteral("%1 of %2 bytes received.")
                             .arg(FormatThousands(BytesReceived), FormatThousands(FileSize)));
    if (pbarProgress->maximum() == 0) {
        pbarProgress->setRange(0, 100);
        pbarProgress->setValue(0);
    }
    // 64-bit: BytesReceived * 100 overflows 32 bits from 21,474,837 bytes on.
    const qint64 percent = std::clamp<qint64>(BytesReceived * 100 / FileSize, 0, 100);
    if (pbarProgress->value() < percent) pbarProgress->setValue(static_cast<int>(percent));
}

void TWebDlProgress::btnCancelClick() {
    if (Cancelled) return;
    Cancelled = true;
    emit AbortRequested();
}

void TWebDlProgress::reject() { btnCancelClick(); }

TWebDlProgress* CreateProgressDialog(const QFont& UIFont) {
    // It belongs to the window the download runs over, which the window manager keeps it with.
    auto* dialog = new TWebDlProgress(Application::dialogOwner());
    dialog->setFont(UIFont);  // the controls take the dialog's font
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog->geometry();
        frame.moveCenter(screen->geometry().center());
        dialog->move(frame.topLeft());
    }
    return dialog;
}

}  // namespace tenvara
