/*
 * Keeps an extended-precision amount and switches its text between a right-aligned display form
 * and a left-aligned plain edit form, with editing_ telling which form is current. focusInEvent
 * enters editing; leave(), reached from focusOutEvent or the focus rules, parses the text, keeps
 * it only if it converts and fits in cents, restores the display form and emits exited. Every
 * printable keystroke, shortcut paste, menu paste and middle-click paste goes through typeChar, so
 * all input obeys the same rules.
 */
#include "widgets/TNumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "widgets/EditBoxPaste.h"
#include "widgets/FocusRules.h"
#include "widgets/MoneyText.h"

namespace tenvara {

namespace {

// Typed characters allowed besides one decimal point and one minus sign: "-1234567890.12" has 14
// characters against a limit of 12 + 1 + 1.
constexpr int kTypedLengthLimit = 12;

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);  // every character goes through keyPressEvent
    setAcceptDrops(false);
    showValue();
    // The focus rules get a check on editing_ and leave() as the way to end an edit.
    leaveWhenFocusMovesOn(
        this, [this] { return editing_; }, [this] { leave(); });
}

void TNumEdit::setValue(long double value) {
    // An equal value returns before the text is touched, so a number being typed survives.
    if (value == value_) return;
    resetValue(value);
}

void TNumEdit::resetValue(long double value) {
    // Both texts are formed before anything changes, so a value too large leaves the box as it was.
    const QLocale locale;
    const QString text =
        editing_ ? money::editText(value, locale) : money::shownText(value, locale);
    value_ = value;
    setText(text);
}

void TNumEdit::showValue() {
    setText(money::shownText(value_, QLocale()));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString TNumEdit::editText() const { return money::editText(value_, QLocale()); }

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Only the first entry replaces the text, so focus coming back mid-edit keeps what was typed.
    const bool entering = !editing_;
    if (entering) {
        editing_ = true;
        setText(editText());
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    QLineEdit::focusInEvent(event);
    // A click entry does not select all, so the click can place the cursor.
    if ((entering && event->reason() != Qt::MouseFocusReason) ||
        focusBackByActivation(event->reason()))
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Reasons that leavesBox rejects keep editing_ set, so the next focusInEvent keeps the text.
    if (editing_ && leavesBox(event->reason())) leave();
}

void TNumEdit::leave() {
    editing_ = false;
    const auto typed = money::parseTyped(text(), QLocale());
    // A number too large to show is kept out like one that does not convert.
    const bool taken = typed && money::fitsInCents(*typed);
    if (taken) value_ = *typed;
    showValue();

    // The box is consistent before the exit handler runs; focus returns even if it throws.
    struct Refocus {
        TNumEdit* box;
        bool wanted;
        ~Refocus() {
            if (!wanted) return;
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
    } refocus{this, !taken};
    emit exited();
}

bool TNumEdit::typeChar(QChar c) {
    const QLocale locale;
    QString typed(c);
    // The locale's minus may differ from '-', so all checks below compare against the mapped sign.
    if (c == QLatin1Char('-')) typed = locale.negativeSign();

    const QString point = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digit && typed != locale.groupSeparator() && typed != point && typed != minus)
        return false;

    // Judge the text the keystroke would leave, the selection replaced.
    QString after = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // Without a selection the length is zero, so this is a plain insert at the cursor.
    after.replace(start, selectedText().size(), typed);
    const int points = after.count(point);
    const int minuses = after.count(minus);
    if (points > 1 || minuses > 1) return false;
    const int limit = kTypedLengthLimit + points + minuses;
    // Text already over the limit may still be edited as long as it does not grow, e.g. by
    // replacing one selected digit.
    if (after.size() > limit && after.size() > text().size()) return false;

    insert(typed);
    return true;
}

void TNumEdit::typeText(const QString& text) {
    // A rejected character is skipped and the rest continue, so pasting "12a3" types "123".
    for (const QChar c : text) typeChar(c);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // The paste shortcut never reaches QLineEdit's own paste, which would skip the typing
        // rules.
        typeText(QApplication::clipboard()->text());
        return;
    }
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Combinations with Ctrl, Alt or Meta go to QLineEdit so its shortcuts keep working.
    if (plain && text.size() == 1 && text.at(0).isPrint()) {
        typeChar(text.at(0));  // characters outside the rules are swallowed
        return;
    }
    QLineEdit::keyPressEvent(event);  // Backspace, Delete, movement, selection, copy and cut
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
    showEditMenu(
        this, event, [this] { cut(); }, [this] { typeText(QApplication::clipboard()->text()); });
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (pasteSelectionOnMiddleClick(this, event, [this](const QString& text) { typeText(text); }))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace tenvara
