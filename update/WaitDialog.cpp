#include "update/WaitDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "platform/Application.h"

namespace tenvara {

// It belongs to the window it waits over, so that the window manager keeps the two together.
TWaitDialog::TWaitDialog(const QString& Text, const QFont& font)
    : QDialog(Application::dialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint |
                                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("WaitDialog");
    setWindowTitle("Please Wait");
    setCursor(Qt::WaitCursor);
    setFixedSize(240, 100);

    lblText = new QLabel(Text, this);
    lblText->setObjectName("lblText");
    lblText->setGeometry(0, 27, 232, 23);
    lblText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblText->setFont(font);
    // Read out with the title when the wait opens: what is being waited for.
    setAccessibleDescription(Text);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TWaitDialog::reject() { emit AbortRequested(); }

}  // namespace tenvara
