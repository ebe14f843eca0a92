// The download's progress dialog: its numbers, its bar and its Cancel button.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <memory>

#include "update/FormatThousands.h"
#include "update/WebDlProgress.h"

namespace tenvara {
namespace {

// A fixed 12-pixel Arial font, which the construction test checks reaches the labels.
QFont DialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// The caller owns the dialog CreateProgressDialog returns; unique_ptr frees it at the end of each
// test or loop pass.
std::unique_ptr<TWebDlProgress> NewDialog() {
    return std::unique_ptr<TWebDlProgress>(CreateProgressDialog(DialogFont()));
}

// Commas every three digits from the right, with the minus sign kept in front; the qint64 minimum,
// which has no positive counterpart, still formats in full.
TEST(FormatThousands, GroupsOfThreeWithCommas) {
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {std::numeric_limits<qint32>::max(), "2,147,483,647"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.n), QLatin1StringView(c.text)) << c.n;
}

// A German default locale groups digits with dots, yet the result keeps commas. The old default is
// restored so later tests are unaffected.
TEST(FormatThousands, CommaWhateverTheLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatThousands(1234567), QStringLiteral("1,234,567"));
    QLocale::setDefault(previous);
}

// The percentage is received * 100 / size rounded down: 1,234,567 of 2,345,678 is 52.6, shown as
// 52, and 1.5 billion of 2,147,483,647 is 69.8, shown as 69. The sizes beyond 32 bits show the
// arithmetic is not done in 32 bits.
TEST(ProgressDialog, ShowsBothCountsAndThePerCent) {
    const struct {
        qint64 received;
        qint64 size;
        const char* text;
        int percent;
    } cases[] = {
        {1234567, 2345678, "1,234,567 of 2,345,678 bytes received.", 52},
        {0, 2345678, "0 of 2,345,678 bytes received.", 0},
        // From 21,474,837 bytes on, received * 100 no longer fits in 32 bits.
        {21474837, 21474837, "21,474,837 of 21,474,837 bytes received.", 100},
        {50000000, 100000000, "50,000,000 of 100,000,000 bytes received.", 50},
        {1500000000, 2147483647, "1,500,000,000 of 2,147,483,647 bytes received.", 69},
        {2147483647, 2147483647, "2,147,483,647 of 2,147,483,647 bytes received.", 100},
        {4294967296, 4294967296, "4,294,967,296 of 4,294,967,296 bytes received.", 100},
        // More than announced: the bar stops at its end.
        {3000, 2000, "3,000 of 2,000 bytes received.", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto dialog = NewDialog();
        dialog->ShowDownloadProgress(c.received, c.size);
        EXPECT_EQ(dialog->lblProgress->text(), QLatin1StringView(c.text));
        EXPECT_EQ(dialog->pbarProgress->value(), c.percent);
    }
}

// 1 GiB in 64 steps of 16,777,216 bytes: step k shows k * 100 / 64 rounded down, 1 at the first
// step, rising without a drop to 100 at the last.
TEST(ProgressDialog, LargeDownloadClimbsStepByStepTo100) {
    const auto dialog = NewDialog();
    const qint64 size = 1'073'741'824;  // 1 GiB
    int last = 0;
    for (qint64 received = 0; received <= size; received += size / 64) {
        dialog->ShowDownloadProgress(received, size);
        const int value = dialog->pbarProgress->value();
        EXPECT_EQ(value, static_cast<int>(received * 100 / size));
        EXPECT_GE(value, last);
        last = value;
    }
    EXPECT_EQ(last, 100);
}

// The label always shows the latest count while the bar keeps its highest value: after 600 and
// then 300 the bar stays at 60, 450 leaves it there, and 610 moves it on to 61.
TEST(ProgressDialog, BarNeverMovesBack) {
    const auto dialog = NewDialog();
    dialog->ShowDownloadProgress(600, 1000);
    dialog->ShowDownloadProgress(300, 1000);
    EXPECT_EQ(dialog->pbarProgress->value(), 60);
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("300 of 1,000 bytes received."));
    dialog->ShowDownloadProgress(450, 1000);
    EXPECT_EQ(dialog->pbarProgress->value(), 60);
    dialog->ShowDownloadProgress(610, 1000);
    EXPECT_EQ(dialog->pbarProgress->value(), 61);
}

// A size of 0 means no announced length: the label drops the total, and the bar's range becomes 0
// to 0, which Qt draws as a busy bar. A later known size brings back the 0 to 100 range.
TEST(ProgressDialog, WithoutLengthCountsBytesOnABusyBar) {
    const auto dialog = NewDialog();
    dialog->ShowDownloadProgress(12345, 0);
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("12,345 bytes received."));
    EXPECT_EQ(dialog->pbarProgress->minimum(), 0);
    EXPECT_EQ(dialog->pbarProgress->maximum(), 0);  // busy bar

    dialog->ShowDownloadProgress(500, 1000);
    EXPECT_EQ(dialog->pbarProgress->maximum(), 100);
    EXPECT_EQ(dialog->pbarProgress->value(), 50);
}

// After Cancel, later progress calls change nothing, not even a switch to the busy bar for a size
// of 0, and a second click emits no second AbortRequested.
TEST(ProgressDialog, CancelAsksForTheAbortOnceAndFreezesTheDisplay) {
    const auto dialog = NewDialog();
    QSignalSpy abort(dialog.get(), &TWebDlProgress::AbortRequested);
    dialog->ShowDownloadProgress(250, 1000);
    EXPECT_FALSE(dialog->Cancelled);

    dialog->btnCancel->click();
    EXPECT_TRUE(dialog->Cancelled);
    EXPECT_EQ(abort.count(), 1);

    dialog->ShowDownloadProgress(900, 1000);
    dialog->ShowDownloadProgress(950, 0);
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("250 of 1,000 bytes received."));
    EXPECT_EQ(dialog->pbarProgress->value(), 25);
    EXPECT_EQ(dialog->pbarProgress->maximum(), 100);

    dialog->btnCancel->click();
    EXPECT_EQ(abort.count(), 1);
}

// Escape would otherwise close the dialog and leave the request running behind it.
TEST(ProgressDialog, EscapeCancelsAndLeavesClosingToTheDownload) {
    const auto dialog = NewDialog();
    QSignalSpy abort(dialog.get(), &TWebDlProgress::AbortRequested);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Escape cancels as the button does, but the dialog stays on screen until done() is called.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->Cancelled);
    EXPECT_EQ(abort.count(), 1);
    EXPECT_TRUE(dialog->isVisible());
    dialog->done(QDialog::Rejected);  // what the end of the request does
    EXPECT_FALSE(dialog->isVisible());
}

// Fixed size and control positions; the frame offers no close button, and the wait cursor shows
// over the whole dialog.
TEST(ProgressDialog, BuiltWithItsControls) {
    const auto dialog = NewDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Download Progress"));
    EXPECT_EQ(dialog->size(), QSize(272, 123));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(dialog->btnCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog->btnCancel->geometry(), QRect(102, 94, 68, 22));
    EXPECT_EQ(dialog->pbarProgress->geometry(), QRect(36, 40, 200, 14));
    EXPECT_EQ(dialog->lblProgress->text(), QString());
    EXPECT_EQ(dialog->lblDownloading->font().pixelSize(), 12);
    EXPECT_EQ(dialog->lblProgress->font().family(), QStringLiteral("Arial"));
    // Screen readers name the bar by what is being downloaded.
    dialog->lblDownloading->setText(QStringLiteral("Downloading Update"));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dialog->pbarProgress);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Downloading Update"));
}

}  // namespace
}  // namespace tenvara
