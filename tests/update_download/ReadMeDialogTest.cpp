// The "Read Me" window that shows the update's text read-me.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <memory>

#include "update/ReadMeDialog.h"

namespace tenvara {
namespace {

QFont DialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

TEST(ReadMeDialog, HoldsTheTextLineByLine) {
    // Break styles are mixed on purpose: a CRLF, a doubled CRLF, a lone CR and a lone LF. The
    // expected text shows each becoming one line feed, which gives six lines with one empty line.
    const std::unique_ptr<QDialog> dialog(BuildReadMeDialog(
        "Tenvara 1.5.01\r\n\r\nWhat is new:\r- faster\n- clearer\r\nEnd", DialogFont()));
    const auto* memo = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("Tenvara 1.5.01\n\nWhat is new:\n- faster\n- clearer\nEnd"));
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Read Me"));
    // Screen readers name the text box by the window's title.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QPlainTextEdit*>(memo))
                  ->text(QAccessible::Name),
              QStringLiteral("Read Me"));
}

TEST(ReadMeDialog, SizedFromTheScreenAndCentred) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Worked example on a 1920×1080 screen: the dialog is 1536×864 and the memo is 1511×784 at
    // (10,10). The button is 68×22 at (734,808), because 1536 / 2 − 34 = 734 and 864 − 56 = 808.
    const int width = screen.width() * 4 / 5;
    const int height = screen.height() * 4 / 5;
    const std::unique_ptr<QDialog> dialog(BuildReadMeDialog("text", DialogFont()));
    EXPECT_EQ(dialog->size(), QSize(width, height));
    EXPECT_EQ(dialog->geometry().center(), QRect(screen.topLeft(), screen.size()).center());
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>()->geometry(),
              QRect(10, 10, width - 25, height - 80));
    EXPECT_EQ(dialog->findChild<QPushButton*>()->geometry(),
              QRect(width / 2 - 34, height - 56, 68, 22));
}

TEST(ReadMeDialog, OkClosesWithOk) {
    const std::unique_ptr<QDialog> dialog(BuildReadMeDialog("text", DialogFont()));
    auto* ok = dialog->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
    // The click is queued, so it runs inside the event loop that exec starts. A click made before
    // exec would not end that loop.
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace tenvara
