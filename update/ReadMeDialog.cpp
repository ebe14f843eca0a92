/*
 * Builds the read-me window around its size. Its parent is Application::dialogOwner(). It is sized
 * to four fifths of the primary screen and centred on it. The text box and the Ok button are then
 * placed at fixed offsets from that width and height.
 */
#include "update/ReadMeDialog.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/Application.h"
#include "update/InfoPage.h"

namespace tenvara {

QDialog* BuildReadMeDialog(const QByteArray& text, const QFont& UIFont) {
    // It belongs to the window open when it is asked for, which the window manager keeps it with.
    auto* dialog = new QDialog(Application::dialogOwner(),
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(QStringLiteral("Read Me"));
    dialog->setFont(UIFont);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the 800 by 600 area gives a 640 by 480 window at (80, 60).
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const int width = area.width() * 4 / 5;
    const int height = area.height() * 4 / 5;
    dialog->resize(width, height);
    dialog->move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);

    // Editable like any text box; nothing typed is kept.
    auto* memo = new QPlainTextEdit(dialog);
    memo->setObjectName(QStringLiteral("memReadMe"));
    // Leaves a 10-pixel left and top margin and, below the box, room for the button row.
    memo->setGeometry(10, 10, width - 25, height - 80);
    memo->setFont(UIFont);
    memo->setAccessibleName(QStringLiteral("Read Me"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text is decoded as UTF-8, cut to kMaxReadMeLines lines and joined with LF, so CR and CR
    // LF endings all show as LF.
    memo->setPlainText(SplitPageLines(text, kMaxReadMeLines).join(u'\n'));

    auto* ok = new QPushButton(QStringLiteral("&Ok"), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    // 68 wide, so starting at width / 2 - 34 centres it. It sits 56 pixels above the bottom edge.
    ok->setGeometry(width / 2 - 34, height - 56, 68, 22);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

}  // namespace tenvara
