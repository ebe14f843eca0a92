// Money box: showing, entering, typing and leaving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>

#include "calc/Exceptions.h"
#include "tests/support/LocaleGuard.h"
#include "tests/widgets/BoxHost.h"
#include "tests/widgets/KeyScript.h"
#include "widgets/TNumEdit.h"

using tenvara::EMathError;
using tenvara::TNumEdit;
using tenvara::test::BoxHost;
using tenvara::test::LocaleGuard;
using tenvara::test::playKeys;

namespace {

// Exposes the focus-out handler for reasons a test cannot produce with real windows.
struct ProbedNumEdit : TNumEdit {
    using TNumEdit::focusOutEvent;
    using TNumEdit::TNumEdit;
};

// One case of the showing test: in the given locale, a value set on the box must read as shown
// while the box is not being edited, and as entered once a Tab has moved into it.
struct ShowRow {
    const char* locale;
    long double value;
    const char* shown;
    const char* entered;  // the text on keyboard entry
};

TEST(TNumEditShowing, RoundsToEvenCentInTheLocaleCurrencyFormat) {
    // Traced rows: -0.001 rounds to zero cents, so it shows as $0.00 without the parentheses a
    // negative amount gets; 999999999999.995 rounds up to 1,000,000,000,000.00, whose thirteen
    // digits before the separator switch the shown text to scientific form while the entered text
    // still spells the amount out in full.
    const ShowRow rows[] = {
        {"en_US", 150000.0L, "$150,000.00", "150,000.00"},
        {"en_US", 0.0L, "$0.00", "0.00"},
        {"en_US", 950.5L, "$950.50", "950.50"},
        // Exact binary halves of a cent go to the even cent, unlike rounding half away.
        {"en_US", 0.125L, "$0.12", "0.12"},
        {"en_US", 0.375L, "$0.38", "0.38"},
        {"en_US", 0.625L, "$0.62", "0.62"},
        {"en_US", 1234.875L, "$1,234.88", "1,234.88"},
        {"en_US", -0.125L, "($0.12)", "-0.12"},
        {"en_US", -250.0L, "($250.00)", "-250.00"},
        {"en_US", -0.001L, "$0.00", "0.00"},
        {"en_US", 999999999999.99L, "$999,999,999,999.99", "999,999,999,999.99"},
        // Past 12 digits before the separator: scientific, no currency symbol.
        {"en_US", 999999999999.995L, "1E+12", "1,000,000,000,000.00"},
        {"en_US", 1.5e13L, "1.5E+13", "15,000,000,000,000.00"},
        {"en_US", -2.25e15L, "-2.25E+15", "-2,250,000,000,000,000.00"},
        {"en_US", 9.2e16L, "9.2E+16", "92,000,000,000,000,000.00"},
        {"de_DE", 150000.0L, "150.000,00\u00a0€", "150.000,00"},
        {"de_DE", -950.5L, "-950,50\u00a0€", "-950,50"},
        {"de_DE", 0.625L, "0,62\u00a0€", "0,62"},
        {"de_DE", 1.5e13L, "1,5E+13", "15.000.000.000.000,00"},
    };
    // Each row gets its own LocaleGuard and host, so the locale and a fresh box hold for that row
    // only and nothing typed or set carries over into the next row.
    for (const ShowRow& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.shown);
        LocaleGuard locale(row.locale);
        BoxHost<TNumEdit> host;
        host.box->setValue(row.value);
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.shown));
        EXPECT_TRUE(host.box->alignment() & Qt::AlignRight);
        // Exact equality on the long double: rounding to the cent changes only the text, never the
        // held number.
        EXPECT_EQ(host.box->value(), row.value) << "the value itself is never rounded";

        // Entering by keyboard switches to the editing form: no currency symbol, a minus sign
        // instead of parentheses, left alignment and the whole text selected.
        host.tabIn();
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.entered));
        EXPECT_TRUE(host.box->alignment() & Qt::AlignLeft);
        EXPECT_EQ(host.box->selectedText(), host.box->text()) << "keyboard entry selects all";
    }
}

TEST(TNumEditShowing, ValueBeyondSixtyFourBitCentsIsAnInvalidOperation) {
    LocaleGuard locale("en_US");
    TNumEdit box;
    box.setValue(92233720368547758.0L);  // just below 2^63 cents
    // The largest value tried here still formats, in scientific form with fifteen significant
    // digits.
    EXPECT_EQ(box.text(), QStringLiteral("9.22337203685478E+16"));

    // A known good value and text first, so each refused setValue below can be checked against
    // them.
    box.setValue(1234.5L);
    // Dividing 2^63 by 100 gives exactly 2^63 cents, one past the largest 64-bit signed count; the
    // other values lie far beyond it or are not finite numbers.
    const long double tooLarge[] = {0x1p63L / 100,
                                    -0x1p63L / 100,
                                    1e20L,
                                    -1e300L,
                                    std::numeric_limits<long double>::infinity(),
                                    std::numeric_limits<long double>::quiet_NaN()};
    // Every refused value must leave both the held value and its text exactly as they were.
    for (const long double value : tooLarge) {
        try {
            box.setValue(value);
            // Reached only when setValue returned instead of throwing.
            ADD_FAILURE() << "no error for " << static_cast<double>(value);
        } catch (const EMathError& error) {
            EXPECT_EQ(error.kind(), EMathError::Kind::InvalidOp);
        }
        EXPECT_EQ(box.value(), 1234.5L) << "the box keeps its value";
        EXPECT_EQ(box.text(), QStringLiteral("$1,234.50")) << "and its text";
    }
}

// One typing case. Before the keys, the box holding 750 has been entered by Tab, so it reads
// 750.00 fully selected and the first typed character replaces the whole text.
struct TypingRow {
    const char* locale;
    const char* keys;   // after a keyboard entry into a box holding 750
    const char* typed;  // the text before leaving
    long double value;  // after leaving with Tab
    const char* shown;
};

TEST(TNumEditTyping, KeystrokesTakeEffectWhenTheBoxIsLeft) {
    // Traced rows: {BS} deletes the selected 750.00, leaving an empty text worth 0. With the caret
    // put before the existing separator a second one is refused, while selecting .00 with Shift
    // and typing . replaces the old separator. Grouping commas count as characters without raising
    // the limit: 123456789,01 is already twelve, so the last 2 is refused; 750.00 holds a
    // separator, so after {END} only seven of the eight digits fit, stopping at thirteen
    // characters.
    const TypingRow rows[] = {
        {"en_US", "950.5", "950.5", 950.5L, "$950.50"},
        {"en_US", "250-", "250-", -250.0L, "($250.00)"},
        {"en_US", "-1,234.5", "-1,234.5", -1234.5L, "($1,234.50)"},
        {"en_US", "1-23", "1-23", 123.0L, "$123.00"},      // minus inside: ignored
        {"en_US", "-12-", "-12", -12.0L, "($12.00)"},      // one minus only
        {"en_US", "12.3.4", "12.34", 12.34L, "$12.34"},    // one separator only
        {"en_US", "1,2,,3", "1,2,,3", 123.0L, "$123.00"},  // thousands separators anywhere
        {"en_US", "a$5 x+e", "5", 5.0L, "$5.00"},          // other characters ignored
        {"en_US", "{BS}", "", 0.0L, "$0.00"},              // empty is 0
        {"en_US", "-", "-", 0.0L, "$0.00"},
        {"en_US", "5.", "5.", 5.0L, "$5.00"},
        {"en_US", ".5", ".5", 0.5L, "$0.50"},
        {"en_US", "{END}{BS}{BS}125", "750.125", 750.125L, "$750.12"},  // held unrounded
        {"en_US", "{END}{LEFT}{LEFT}{LEFT}.", "750.00", 750.0L, "$750.00"},
        {"en_US", "{END}{SHIFT+LEFT}{SHIFT+LEFT}{SHIFT+LEFT}.", "750.", 750.0L, "$750.00"},
        {"en_US", "{HOME}9", "9750.00", 9750.0L, "$9,750.00"},
        // Length: 12 characters, one more for each separator and minus sign typed.
        {"en_US", "1234567890123", "123456789012", 123456789012.0L, "$123,456,789,012.00"},
        {"en_US", "1234567890.123", "1234567890.12", 1234567890.12L, "$1,234,567,890.12"},
        {"en_US", "-12345678901.23", "-12345678901.2", -12345678901.2L, "($12,345,678,901.20)"},
        {"en_US", "123456789,012,", "123456789,01", 12345678901.0L, "$12,345,678,901.00"},
        {"en_US", "{END}12345678", "750.001234567", 750.001234567L, "$750.00"},
        {"de_DE", "950,5", "950,5", 950.5L, "950,50\u00a0€"},
        {"de_DE", "1.234,5", "1.234,5", 1234.5L, "1.234,50\u00a0€"},
        {"de_DE", "250-", "250-", -250.0L, "-250,00\u00a0€"},
        {"de_DE", "9.5", "9.5", 95.0L, "95,00\u00a0€"},  // '.' groups thousands here
    };
    for (const TypingRow& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " keys " + row.keys);
        LocaleGuard locale(row.locale);
        BoxHost<TNumEdit> host;
        host.box->setValue(750.0L);
        host.tabIn();
        playKeys(host.box, QString::fromUtf8(row.keys));
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.typed));
        // Keystrokes only change the text; the held value changes only when the box is left.
        EXPECT_EQ(host.box->value(), 750.0L) << "typing alone does not change the value";

        // Leaving by Tab commits the typed text, reformats it for showing and moves the focus on.
        host.tabOut();
        EXPECT_TRUE(host.other->hasFocus());
        EXPECT_EQ(host.box->value(), row.value);
        EXPECT_EQ(host.box->text(), QString::fromUtf8(row.shown));
        // Exactly one exit for one leaving.
        EXPECT_EQ(host.exits, 1);
    }
}

TEST(TNumEditTyping, PasteTypesTheClipboardUnderTheSameRules) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    // The pasted text is filtered as if typed character by character: the $, the space and the
    // letters are dropped and the second . is refused, leaving 1,234.567, which is held unrounded.
    QApplication::clipboard()->setText(QStringLiteral("$1,234.56 USD.7"));
    host.tabIn();
    playKeys(host.box, "{CTRL+V}");
    EXPECT_EQ(host.box->text(), QStringLiteral("1,234.567"));
    host.tabOut();
    EXPECT_EQ(host.box->value(), 1234.567L);
}

TEST(TNumEditEntering, MouseEntryPlacesTheCaretInsteadOfSelecting) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(150000.0L);
    // A click near the left edge enters the box in its editing form but, unlike a Tab, selects
    // nothing.
    QTest::mouseClick(host.box, Qt::LeftButton, {}, QPoint(3, host.box->height() / 2));
    EXPECT_TRUE(host.box->hasFocus());
    EXPECT_EQ(host.box->text(), QStringLiteral("150,000.00"));
    EXPECT_FALSE(host.box->hasSelectedText());
}

TEST(TNumEditLeaving, TextThatDoesNotConvertKeepsTheValueAndTakesTheFocusBack) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(950.5L);
    long double seen = 0;
    QObject::connect(host.box, &TNumEdit::exited, [&] { seen = host.box->value(); });
    // None of these texts holds a digit; unlike empty text or a lone minus, which count as 0, they
    // do not convert.
    for (const char* keys : {".", "-.", ".-"}) {
        SCOPED_TRACE(keys);
        host.other->setFocus();  // leaves the box, which took the focus back
        // Reset for each pass so that it counts only that pass's exit.
        host.exits = 0;
        host.tabIn();
        playKeys(host.box, keys);
        host.tabOut();
        EXPECT_EQ(host.exits, 1) << "the exit event runs all the same";
        // The handler still sees the old value, since nothing was committed.
        EXPECT_EQ(seen, 950.5L);
        EXPECT_EQ(host.box->value(), 950.5L);
        // The box keeps the focus and shows the kept value in editing form, all selected, so
        // retyping replaces it.
        EXPECT_TRUE(host.box->hasFocus());
        EXPECT_EQ(host.box->text(), QStringLiteral("950.50"));
        EXPECT_EQ(host.box->selectedText(), host.box->text());
    }
    // The next Tab with a good text leaves for real.
    playKeys(host.box, "12");
    host.tabOut();
    EXPECT_TRUE(host.other->hasFocus());
    EXPECT_EQ(host.box->value(), 12.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$12.00"));
}

TEST(TNumEditLeaving, TypedAmountTooLargeToShowIsTreatedAsNotConverting) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(9.2e16L);
    host.tabIn();
    playKeys(host.box, "{HOME}{RIGHT}{SHIFT+RIGHT}9");  // replacing a digit keeps the length
    EXPECT_EQ(host.box->text(), QStringLiteral("99,000,000,000,000,000.00"));
    // Replacing a digit keeps the text within the length limit, yet 99,000,000,000,000,000 dollars
    // is 9.9e18 cents, above the roughly 9.22e18 that 2^63 allows, so leaving refuses it as it
    // refuses text that does not convert.
    host.tabOut();
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(host.box->value(), 9.2e16L);
    EXPECT_TRUE(host.box->hasFocus());
    EXPECT_EQ(host.box->text(), QStringLiteral("92,000,000,000,000,000.00"));
}

TEST(TNumEditLeaving, ExitHandlerSeesTheTypedValueAlreadyShown) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    long double seen = 0;
    QString shown;
    QObject::connect(host.box, &TNumEdit::exited, [&] {
        seen = host.box->value();
        shown = host.box->text();
    });
    host.tabIn();
    playKeys(host.box, "950.5");
    // Leaving commits the value and reformats the text before exited fires, so the handler reads
    // both in their new state.
    host.tabOut();
    EXPECT_EQ(seen, 950.5L);
    EXPECT_EQ(shown, QStringLiteral("$950.50"));
}

TEST(TNumEditLeaving, ExitHandlerSettingTheBoxWinsOverTheTypedValue) {
    // A result box: leaving it runs the recalculation, which writes the computed value back.
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(1000.0L);
    QObject::connect(host.box, &TNumEdit::exited, [&] { host.box->setValue(1000.0L); });
    host.tabIn();
    playKeys(host.box, "5");
    // The handler runs after the commit, so its setValue of 1000 replaces the 5 just committed.
    host.tabOut();
    EXPECT_EQ(host.box->value(), 1000.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$1,000.00"));
}

TEST(TNumEditLeaving, FocusGoingToAnotherWindowAPopupOrTheMenuBarIsNotLeaving) {
    // An error box shown by the exit handler takes the focus away; that must not run another exit.
    LocaleGuard locale("en_US");
    BoxHost<ProbedNumEdit> host;
    host.tabIn();
    playKeys(host.box, "42");
    // None of these reasons counts as leaving: no exit fires, nothing is committed and the typed
    // text stays in editing form.
    for (const Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        host.box->focusOutEvent(&out);
    }
    EXPECT_EQ(host.exits, 0);
    EXPECT_EQ(host.box->text(), QStringLiteral("42"));
    // A real Tab afterwards still commits the text typed before those focus losses.
    host.tabOut();
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(host.box->value(), 42.0L);
}

TEST(TNumEditLeaving, BoxStaysConsistentWhenTheExitHandlerThrows) {
    LocaleGuard locale("en_US");
    BoxHost<ProbedNumEdit> host;
    QObject::connect(host.box, &TNumEdit::exited,
                     [] { throw std::runtime_error("handler failed"); });
    host.tabIn();
    playKeys(host.box, "950.5");
    // Called directly so that the handler's exception reaches EXPECT_THROW instead of passing
    // through the event loop.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_THROW(host.box->focusOutEvent(&out), std::runtime_error);
    // The commit and the reformatting are done before the handler is called, so the throw cannot
    // undo them.
    EXPECT_EQ(host.box->value(), 950.5L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$950.50"));

    // The box has left its editing state: the next entry starts afresh.
    QObject::disconnect(host.box, &TNumEdit::exited, nullptr, nullptr);
    host.other->setFocus();
    // Entry formats afresh and selects all, proving the box had left its editing state despite the
    // throw.
    host.tabIn();
    EXPECT_EQ(host.box->text(), QStringLiteral("950.50"));
    EXPECT_EQ(host.box->selectedText(), host.box->text());
}

TEST(TNumEditSetting, EqualValueChangesNothingOtherValueReplacesTheEdit) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(750.0L);
    host.tabIn();
    playKeys(host.box, "9");
    // Setting the value it already holds leaves the typed 9 alone.
    host.box->setValue(750.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("9"));
    // A different value replaces the typed text, but in the editing form since the box is still
    // being edited.
    host.box->setValue(1250.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("1,250.00")) << "still in the editing form";
    // The text 1,250.00 converts back to 1250, so leaving keeps the set value.
    host.tabOut();
    EXPECT_EQ(host.box->value(), 1250.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$1,250.00"));
}

TEST(TNumEditSetting, ResettingToAnEqualValueDropsWhatIsBeingTyped) {
    LocaleGuard locale("en_US");
    BoxHost<TNumEdit> host;
    host.box->setValue(150000.0L);
    host.tabIn();
    playKeys(host.box, "200000");
    // Unlike setValue, an equal value here still discards the typed 200000.
    host.box->resetValue(150000.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("150,000.00")) << "still in the editing form";
    host.tabOut();
    EXPECT_EQ(host.box->value(), 150000.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$150,000.00"));

    // Outside editing, resetValue shows the display form directly.
    host.box->resetValue(750.0L);
    EXPECT_EQ(host.box->text(), QStringLiteral("$750.00"));
}

}  // namespace
