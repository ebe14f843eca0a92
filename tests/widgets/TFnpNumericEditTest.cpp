// Rate and year boxes: the text is always a complete number, edited in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <limits>
#include <vector>

#include "calc/Exceptions.h"
#include "tests/support/LocaleGuard.h"
#include "tests/widgets/BoxHost.h"
#include "tests/widgets/KeyScript.h"
#include "widgets/TFnpNumericEdit.h"

using tenvara::EConvertError;
using tenvara::EMathError;
using tenvara::TFnpNumericEdit;
using tenvara::test::BoxHost;
using tenvara::test::LocaleGuard;
using tenvara::test::playKeys;

namespace {

// Decimals passed to the constructor: three for rate boxes, none for year boxes.
constexpr int kRate = 3;
constexpr int kYear = 0;

// One setValue case: the locale, the box's decimals, the value set, and the text, value() and
// integerValue() expected afterwards.
struct SetRow {
    const char* locale;
    int decimals;
    double set;
    const char* text;
    double value;
    int integer;
};

TEST(TFnpNumericEditShowing, SettingRoundsToTheBoxDecimals) {
    // Rounding to the box's decimals can carry into the whole part (7.9999 gives 8.000) and drops
    // the sign of a result that rounds to zero (-0.0001 gives 0.000). integerValue() cuts toward
    // zero, so 7.5 gives 7 and -2.5 gives -2. No group separators are shown in either locale.
    const SetRow rows[] = {
        {"en_US", kRate, 7.5, "7.500", 7.5, 7},
        {"en_US", kRate, 7.12345, "7.123", 7.123, 7},
        {"en_US", kRate, 7.9999, "8.000", 8.0, 8},
        {"en_US", kRate, -2.5, "-2.500", -2.5, -2},
        {"en_US", kRate, -0.0001, "0.000", 0.0, 0},
        {"en_US", kRate, 1234567.5, "1234567.500", 1234567.5, 1234567},
        {"en_US", kYear, 30, "30", 30, 30},
        {"en_US", kYear, 29.7, "30", 30, 30},
        {"en_US", kYear, -4.2, "-4", -4, -4},
        {"de_DE", kRate, 7.5, "7,500", 7.5, 7},
        {"de_DE", kRate, 1234.5, "1234,500", 1234.5, 1234},
    };
    for (const SetRow& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.text);
        LocaleGuard locale(row.locale);
        // A fresh box per row, built inside the row's guard, so no row's locale or value reaches
        // the next.
        TFnpNumericEdit box(row.decimals);
        box.setValue(row.set);
        EXPECT_EQ(box.text(), QString::fromUtf8(row.text));
        EXPECT_EQ(box.value(), row.value);
        EXPECT_EQ(box.integerValue(), row.integer);
        EXPECT_EQ(box.alignment(), Qt::AlignCenter);
    }
}

TEST(TFnpNumericEditShowing, NewBoxShowsZero) {
    LocaleGuard locale("en_US");
    EXPECT_EQ(TFnpNumericEdit(kRate).text(), QStringLiteral("0.000"));
    EXPECT_EQ(TFnpNumericEdit(kYear).text(), QStringLiteral("0"));
}

TEST(TFnpNumericEditShowing, ConversionErrors) {
    LocaleGuard locale("en_US");
    TFnpNumericEdit year(kYear);
    // 3e9 is beyond a 32-bit int: value() still returns it, while integerValue() throws
    // EConvertError.
    year.setValue(3e9);
    EXPECT_EQ(year.value(), 3e9);
    EXPECT_THROW(year.integerValue(), EConvertError);

    TFnpNumericEdit rate(kRate);
    // setText bypasses the box's digit handling, so the text can hold a non-number. value() then
    // throws with the offending text quoted.
    rate.setText(QStringLiteral("abc"));  // only through the line edit's own interface
    try {
        rate.value();
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW(rate.integerValue(), EConvertError);

    // NaN and infinity are refused with EMathError, and the text keeps the last valid value,
    // 7.500.
    rate.setValue(7.5);
    EXPECT_THROW(rate.setValue(std::numeric_limits<double>::quiet_NaN()), EMathError);
    EXPECT_THROW(rate.setValue(std::numeric_limits<double>::infinity()), EMathError);
    EXPECT_EQ(rate.text(), QStringLiteral("7.500"));
}

// One typing case: the value set before entry, a key script, and the text expected after it.
struct TypingRow {
    const char* locale;
    int decimals;
    double start;
    const char* keys;  // after a keyboard entry, which selects the whole text
    const char* text;
};

TEST(TFnpNumericEditTyping, DigitsAreEditedInPlace) {
    // Worked cases: from 7.5, {HOME}{DEL} removes the 7 and the empty whole part reads 0, giving
    // 0.500. In de_DE the "." is not the separator and is skipped, so "8.25" types 825,000. A year
    // box takes a digit only while the number still fits a 32-bit integer, so 2147483648 stops at
    // 214748364, while -214748364 followed by 8 reaches -2147483648.
    const TypingRow rows[] = {
        // Typing over the selected text.
        {"en_US", kRate, 7.5, "8.25", "8.250"},
        {"en_US", kRate, 7.5, "12.3456", "12.345"},  // nothing past the last decimal
        {"en_US", kRate, 7.5, "0", "0.000"},
        {"en_US", kRate, 7.5, "05", "5.000"},
        {"en_US", kRate, 7.5, ".5", "0.500"},
        {"en_US", kRate, 7.5, "-3", "3.000"},  // minus ignored
        {"en_US", kRate, 7.5, "a1b", "1.000"},
        {"en_US", kRate, 7.5, "1,000", "1000.000"},
        // Whole part: insert at the caret, no leading zero, a lone 0 is replaced.
        {"en_US", kRate, 7.5, "{HOME}1", "17.500"},
        {"en_US", kRate, 7.5, "{HOME}0", "7.500"},
        {"en_US", kRate, 7.5, "{HOME}{RIGHT}0", "70.500"},
        {"en_US", kRate, 0.5, "{END}{HOME}{RIGHT}4", "4.500"},
        // Decimal part: replace the digit after the caret; nothing at the end.
        {"en_US", kRate, 7.5, "{HOME}{RIGHT}{RIGHT}9", "7.900"},
        {"en_US", kRate, 7.5, "{HOME}.9", "7.900"},
        {"en_US", kRate, 7.5, "{HOME}{RIGHT}.12", "7.120"},
        {"en_US", kRate, 7.5, "{END}9", "7.500"},
        // Backspace and Delete.
        {"en_US", kRate, 7.5, "{END}{LEFT}{LEFT}{BS}2", "7.200"},
        {"en_US", kRate, 7.5, "{END}{BS}", "7.500"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{RIGHT}{RIGHT}{DEL}", "12.450"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{BS}", "12.450"},
        {"en_US", kRate, 12.345, "{HOME}{DEL}", "2.345"},
        {"en_US", kRate, 105, "{HOME}{DEL}", "5.000"},
        {"en_US", kRate, 7.5, "{HOME}{DEL}", "0.500"},
        {"en_US", kRate, 7.5, "{HOME}{DEL}3", "3.500"},
        {"en_US", kRate, 7.5, "{HOME}{RIGHT}{BS}", "0.500"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{RIGHT}{RIGHT}{BS}", "1.345"},  // over the separator
        {"en_US", kRate, 7.5, "{HOME}{RIGHT}{DEL}", "7.000"},
        {"en_US", kRate, 7.5, "{HOME}{BS}", "7.500"},
        // Selections are removed first.
        {"en_US", kRate, 12.345, "{BS}", "0.000"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{SHIFT+END}9", "19.000"},
        {"en_US", kRate, 12.345, "{END}{SHIFT+LEFT}{SHIFT+LEFT}7", "12.370"},
        {"en_US", kRate, 12.345, "{HOME}{SHIFT+RIGHT}{SHIFT+RIGHT}{DEL}", "0.345"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{SHIFT+RIGHT}{SHIFT+RIGHT}{BS}", "1.345"},
        {"en_US", kRate, 12.345, "{HOME}{RIGHT}{SHIFT+RIGHT}{SHIFT+RIGHT}{SHIFT+RIGHT}{BS}",
         "1.450"},
        // Keys that would break the number are taken back; Enter and Escape change nothing.
        {"en_US", kRate, 12.345, "{END}{CTRL+BS}", "12.345"},
        {"en_US", kRate, 12.345, "{END}{BS}{CTRL+Z}", "12.340"},
        {"en_US", kRate, 12.345, "{RETURN}{ESC}", "12.345"},
        // Year boxes: no decimals, so the separator is ignored and the end takes digits.
        {"en_US", kYear, 30, "15", "15"},
        {"en_US", kYear, 30, "0", "0"},
        {"en_US", kYear, 30, ".", "30"},
        {"en_US", kYear, 30, "{END}5", "305"},
        {"en_US", kYear, 30, "{END}.5", "305"},
        {"en_US", kYear, 30, "{END}{BS}", "3"},
        {"en_US", kYear, 30, "{END}{BS}{BS}", "0"},
        {"en_US", kYear, 30, "{END}{BS}{BS}7", "7"},
        {"en_US", kYear, 30, "{HOME}0", "30"},
        {"en_US", kYear, 30, "{HOME}{DEL}", "0"},
        {"en_US", kYear, 30, "-5", "5"},
        // A selection that takes the minus sign of a stored negative value takes it away.
        {"en_US", kRate, -2, "15", "15.000"},
        {"en_US", kYear, -2, "15", "15"},
        {"en_US", kRate, -12.5, "{HOME}{SHIFT+RIGHT}{SHIFT+RIGHT}{SHIFT+RIGHT}7", "7.500"},
        {"en_US", kRate, -12.5, "{HOME}{RIGHT}{SHIFT+RIGHT}{SHIFT+RIGHT}7", "-7.500"},
        {"en_US", kYear, -25, "{HOME}{SHIFT+RIGHT}{DEL}", "25"},
        // A year count takes only the digits that fit a 32-bit integer.
        {"en_US", kYear, 30, "2147483647", "2147483647"},
        {"en_US", kYear, 30, "2147483648", "214748364"},
        {"en_US", kYear, 30, "{END}99999999", "309999999"},
        {"en_US", kYear, 30, "99999999999999999999", "999999999"},
        {"en_US", kYear, -214748364, "{END}8", "-2147483648"},
        {"en_US", kYear, -214748364, "{END}9", "-214748364"},
        // The locale's separator.
        {"de_DE", kRate, 7.5, "8,25", "8,250"},
        {"de_DE", kRate, 7.5, "8.25", "825,000"},
    };
    // Each row runs in a freshly shown host, so entry and exit go through real focus changes.
    for (const TypingRow& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " from " + std::to_string(row.start) + " keys " +
                     row.keys);
        LocaleGuard locale(row.locale);
        BoxHost<TFnpNumericEdit> host(row.decimals);
        host.box->setValue(row.start);
        host.tabIn();
        playKeys(host.box, QString::fromUtf8(row.keys));
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.text));
        // Text and stored value must agree: the expected text parsed in the row's locale has to
        // equal value().
        EXPECT_EQ(host.box->value(), QLocale(row.locale).toDouble(QString::fromUtf8(row.text)));

        // Leaving by Tab must keep the text as typed and raise exited exactly once, since BoxHost
        // zeroed the count after its own setup focus.
        host.tabOut();
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(host.exits, 1);
    }
}

// Tab entry selects the whole text. A click near the left edge gives focus with only a caret and
// no selection.
TEST(TFnpNumericEditTyping, EnteringByKeyboardSelectsAllByMouseDoesNot) {
    LocaleGuard locale("en_US");
    BoxHost<TFnpNumericEdit> host(kRate);
    host.box->setValue(7.5);
    host.tabIn();
    EXPECT_EQ(host.box->selectedText(), QStringLiteral("7.500"));
    host.tabOut();

    QTest::mouseClick(host.box, Qt::LeftButton, {}, QPoint(2, host.box->height() / 2));
    EXPECT_TRUE(host.box->hasFocus());
    EXPECT_FALSE(host.box->hasSelectedText());
}

TEST(TFnpNumericEditTyping, EnterAndEscapeGoToTheWindow) {
    // Records key presses that reach the window. Returning false lets each event go on, so the
    // filter only watches.
    struct KeyRecorder : QObject {
        std::vector<int> keys;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(event)->key());
            return false;
        }
    } recorder;
    LocaleGuard locale("en_US");
    BoxHost<TFnpNumericEdit> host(kRate);
    host.window.installEventFilter(&recorder);
    host.tabIn();
    // Only Return and Escape are expected at the window; the typed 5 is handled by the box and
    // never arrives there.
    playKeys(host.box, "{RETURN}{ESC}5");
    EXPECT_EQ(recorder.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape}));
}

// One clipboard case: the clipboard before the keys, the key script, the text expected, and the
// clipboard expected afterwards.
struct ClipboardRow {
    int decimals;
    double start;
    const char* clipboard;  // before the keys
    const char* keys;       // after a keyboard entry, which selects the whole text
    const char* text;
    const char* clipboardAfter;
};

TEST(TFnpNumericEditClipboard, CopyCutAndPasteKeepACompleteNumber) {
    // Cutting two selected decimals puts "45" on the clipboard and leaves zeros in their place
    // (12.300). Cutting with nothing selected leaves the clipboard as set. Pasting "abc-4,5.6789"
    // keeps only digits and the first separator, 45.6789, then drops the fourth decimal, giving
    // 45.678. A year box skips the separator, so 1.5 pastes as 15.
    const ClipboardRow rows[] = {
        {kRate, 12.345, "", "{CTRL+C}", "12.345", "12.345"},
        {kRate, 12.345, "", "{CTRL+X}", "0.000", "12.345"},
        {kRate, 12.345, "", "{END}{SHIFT+LEFT}{SHIFT+LEFT}{CTRL+X}", "12.300", "45"},
        {kRate, 12.345, "", "{END}{CTRL+X}", "12.345", ""},  // nothing selected: nothing cut
        {kRate, 12.345, "7.25", "{CTRL+V}", "7.250", "7.25"},
        {kRate, 12.345, "abc-4,5.6789", "{CTRL+V}", "45.678", "abc-4,5.6789"},
        {kRate, 12.345, "9", "{HOME}{CTRL+V}", "912.345", "9"},
        {kRate, 12.345, "", "{CTRL+V}", "0.000", ""},
        {kYear, 30, "1.5", "{CTRL+V}", "15", "1.5"},
    };
    // One guard for every row, since all clipboard cases use en_US.
    LocaleGuard locale("en_US");
    for (const ClipboardRow& row : rows) {
        SCOPED_TRACE(std::string(row.keys) + " clipboard " + row.clipboard);
        BoxHost<TFnpNumericEdit> host(row.decimals);
        host.box->setValue(row.start);
        // Set before Tab entry. Rows with an empty string clear whatever an earlier row left on
        // the clipboard.
        QApplication::clipboard()->setText(QString::fromUtf8(row.clipboard));
        host.tabIn();
        playKeys(host.box, QString::fromUtf8(row.keys));
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(row.clipboardAfter));
    }
}

}  // namespace
