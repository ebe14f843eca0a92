/*
 * A line edit whose text stays a complete number with decimals_ fraction digits because QLineEdit
 * never edits it freely. Each edit reads the text into a Number (sign, whole digits, decimals,
 * caret), changes that, and writes it back with show(), which also drops a minus sign on zero.
 * Typing, pasting, cutting and deleting all take this path; other keys go to QLineEdit and are
 * undone if they altered the text. entered_ marks the box as entered until a leave emits exited()
 * and clears it.
 */
#include "widgets/TFnpNumericEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "calc/Exceptions.h"
#include "widgets/EditBoxPaste.h"
#include "widgets/FocusRules.h"

namespace tenvara {

// The text split into its parts, with the caret inside one of the digit parts.
struct TFnpNumericEdit::Number {
    QString sign;   // the locale's minus sign or empty
    QString whole;  // ASCII digits without leading zeros, at least "0"
    QString frac;   // exactly decimals() ASCII digits
    QString point;  // the locale's decimal separator
    bool caretInFrac = false;
    int caret = 0;  // index into whole (0..size) or frac (0..size)

    int wholeStart() const { return int(sign.size()); }
    int wholeEnd() const { return wholeStart() + int(whole.size()); }
    int fracStart() const { return wholeEnd() + int(point.size()); }

    // A position after the whole digits puts the caret in frac; e.g. in "12.345", position 4 gives
    // caretInFrac and caret 1, while position 2 stays in whole. With no frac, every position
    // clamps into whole.
    void placeCaret(int position) {
        caretInFrac = !frac.isEmpty() && position > wholeEnd();
        caret = caretInFrac ? std::clamp(position - fracStart(), 0, int(frac.size()))
                            : std::clamp(position - wholeStart(), 0, int(whole.size()));
    }
    int caretPosition() const { return caretInFrac ? fracStart() + caret : wholeStart() + caret; }

    void normalize() {
        // Leading zeros go but one stays, and a whole-part caret moves back with them; e.g. "007"
        // with caret 3 becomes "7" with caret 1.
        while (whole.size() > 1 && whole.front() == QLatin1Char('0')) {
            whole.remove(0, 1);
            if (!caretInFrac && caret > 0) --caret;
        }
        if (whole.isEmpty()) {
            whole = QStringLiteral("0");
            if (!caretInFrac) caret = 0;
        }
    }
    // A removed decimal shifts the later ones left and a 0 comes in at the end.
    void removeDecimal(int index) {
        frac.remove(index, 1);
        frac.append(QLatin1Char('0'));
    }
    bool isZero() const {
        // True when every decimal is 0, and also when there are none.
        return whole == QLatin1String("0") && frac.count(QLatin1Char('0')) == frac.size();
    }
    QString text() const { return sign + whole + (frac.isEmpty() ? QString() : point + frac); }
};

namespace {

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool fitsInInt(const QString& sign, const QString& digits) {
    bool ok = false;
    const qlonglong magnitude = digits.toLongLong(&ok);
    // The negative limit is one larger, so a minus sign admits 2147483648; digits that overflow a
    // qlonglong make ok false and count as not fitting.
    return ok && magnitude <= (sign.isEmpty() ? qlonglong(INT_MAX) : -qlonglong(INT_MIN));
}

}  // namespace

TFnpNumericEdit::TFnpNumericEdit(int decimals, QWidget* parent)
    : QLineEdit(parent), decimals_(std::max(decimals, 0)) {
    setAttribute(Qt::WA_InputMethodEnabled, false);  // every character goes through keyPressEvent
    setAcceptDrops(false);
    setAlignment(Qt::AlignCenter);
    // The box starts at 0 with its decimals, e.g. "0.000" in a rate box with the locale's
    // separator.
    setValue(0.0);
    // The shared focus rule reads entered_ and runs the same exit steps as focusOutEvent.
    leaveWhenFocusMovesOn(
        this, [this] { return entered_; },
        [this] {
            entered_ = false;
            emit exited();
        });
}

// Parses leniently so any text yields a valid Number: non-digits are dropped, extra decimals are
// cut and missing ones padded with 0s. E.g. with 3 decimals, "-1.5" gives the minus sign, whole
// "1" and frac "500".
TFnpNumericEdit::Number TFnpNumericEdit::number() const {
    const QLocale locale;
    Number n;
    n.point = decimals_ > 0 ? locale.decimalPoint() : QString();
    QString rest = text();
    if (rest.startsWith(locale.negativeSign())) {
        n.sign = locale.negativeSign();
        rest.remove(0, n.sign.size());
    }
    // indexOf of an empty string would find 0, so a year box does not search.
    const int point = decimals_ > 0 ? int(rest.indexOf(n.point)) : -1;
    n.whole = digitsOf(point < 0 ? rest : rest.left(point));
    n.frac = digitsOf(point < 0 ? QString() : rest.mid(point + n.point.size()))
                 .left(decimals_)
                 .leftJustified(decimals_, QLatin1Char('0'));
    n.normalize();
    n.placeCaret(cursorPosition());
    return n;
}

void TFnpNumericEdit::show(const Number& number) {
    Number shown = number;
    if (shown.isZero()) shown.sign.clear();  // no "-0.000"
    setText(shown.text());
    setCursorPosition(shown.caretPosition());
}

double TFnpNumericEdit::value() const {
    bool ok = false;
    const double number = QLocale().toDouble(text(), &ok);
    if (!ok)
        throw EConvertError("'" + text().toStdString() + "' is not a valid floating point value");
    return number;
}

int TFnpNumericEdit::integerValue() const {
    const double whole = std::trunc(value());
    // Written as a negated range test so a NaN, for which both comparisons are false, is rejected
    // too.
    if (!(whole >= INT_MIN && whole <= INT_MAX))
        throw EConvertError("'" + text().toStdString() + "' is not a valid integer value");
    return static_cast<int>(whole);
}

void TFnpNumericEdit::setValue(double value) {
    if (!std::isfinite(value))
        throw EMathError(EMathError::Kind::InvalidOp, "Invalid floating point operation");
    // E.g. 1.23456 with 3 decimals gives "1.235"; -0.0004 gives "-0.000", whose sign show() then
    // drops.
    const QString plain = QLocale::c().toString(value, 'f', decimals_);  // rounded, '-' and '.'
    Number n;
    n.point = decimals_ > 0 ? QLocale().decimalPoint() : QString();
    const int point = int(plain.indexOf(QLatin1Char('.')));
    if (plain.startsWith(QLatin1Char('-'))) n.sign = QLocale().negativeSign();
    n.whole = digitsOf(point < 0 ? plain : plain.left(point));
    n.frac = point < 0 ? QString() : plain.mid(point + 1);
    n.normalize();
    // The caret goes to the end: after the last decimal, or after the last whole digit in a year
    // box.
    n.caretInFrac = decimals_ > 0;
    n.caret = n.caretInFrac ? decimals_ : int(n.whole.size());
    show(n);
}

// Removes the selected characters part by part: removed decimals shift the later ones left and 0s
// pad the end, so frac keeps its length, whole digits are cut out, and the separator is never
// removed. E.g. "12.345" with "2.3" selected gives whole "1" and frac "450".
void TFnpNumericEdit::removeSelection(Number& n) {
    if (!hasSelectedText()) return;
    const int from = selectionStart();
    const int to = from + int(selectedText().size());
    n.placeCaret(from);
    const auto span = [](int a, int b, int start, int size) {
        return std::pair{std::clamp(a - start, 0, size), std::clamp(b - start, 0, size)};
    };
    const auto [fracFrom, fracTo] = span(from, to, n.fracStart(), int(n.frac.size()));
    // Each removal shifts the next selected decimal into fracFrom, so the index stays fixed.
    for (int i = fracFrom; i < fracTo; ++i) n.removeDecimal(fracFrom);
    const auto [wholeFrom, wholeTo] = span(from, to, n.wholeStart(), int(n.whole.size()));
    n.whole.remove(wholeFrom, wholeTo - wholeFrom);
    if (from < n.wholeStart()) n.sign.clear();  // the selection takes the minus sign with it
    n.normalize();
}

void TFnpNumericEdit::typeChar(Number& n, QChar c) {
    // Typing the separator only moves the caret to the first decimal; the text is unchanged.
    if (QString(c) == n.point) {  // never true in a year box, whose point is empty
        n.caretInFrac = true;
        n.caret = 0;
        return;
    }
    if (n.caretInFrac) {
        if (n.caret >= n.frac.size()) return;  // caret at the end of a rate box
        // Decimals are typed over, not inserted, so their count stays fixed.
        n.frac[n.caret++] = c;
        return;
    }
    if (n.caret == 0 && c == QLatin1Char('0')) return;  // no leading zeros
    QString whole = n.whole;
    int caret = n.caret;
    // E.g. typing 5 into "0" gives "5", not "05".
    if (whole == QLatin1String("0")) {
        whole = QString(c);  // a digit over a lone 0 replaces it
        caret = 1;
    } else {
        whole.insert(caret++, c);
    }
    // A year box's count is read as a 32-bit integer: it takes no digit beyond what fits.
    if (decimals_ == 0 && !fitsInInt(n.sign, whole)) return;
    n.whole = whole;
    n.caret = caret;
}

void TFnpNumericEdit::removeBefore(Number& n) {
    if (n.caretInFrac) {
        if (n.caret > 0) {
            n.removeDecimal(--n.caret);
        } else {
            n.whole.chop(1);  // the separator stays; the last whole digit goes
        }
    } else if (n.caret > 0) {
        n.whole.remove(--n.caret, 1);
    }
    // A whole part left empty becomes "0" again; e.g. backspace right after the separator of
    // "5.250" gives "0.250".
    n.normalize();
}

void TFnpNumericEdit::removeAfter(Number& n) {
    if (n.caretInFrac) {
        if (n.caret < n.frac.size()) n.removeDecimal(n.caret);
    } else if (n.caret < n.whole.size()) {
        n.whole.remove(n.caret, 1);
    } else if (!n.frac.isEmpty()) {
        n.removeDecimal(0);  // the separator stays; the first decimal goes
    }
    n.normalize();
}

void TFnpNumericEdit::typeText(const QString& text) {
    const QString point = decimals_ > 0 ? QLocale().decimalPoint() : QString();
    for (const QChar c : text) {
        if (!isDigit(c) && QString(c) != point) continue;  // minus signs and the rest are ignored
        // Each character is its own edit, re-read after the previous one was shown; the first one
        // replaces any selection, and the selection is gone for the rest.
        Number n = number();
        removeSelection(n);
        typeChar(n, c);
        show(n);
    }
}

void TFnpNumericEdit::cutSelection() {
    if (!hasSelectedText()) return;
    copy();
    Number n = number();
    removeSelection(n);
    show(n);
}

void TFnpNumericEdit::pasteClipboard() {
    Number n = number();
    removeSelection(n);
    // Shown before typing, so the selection goes even when the clipboard holds no digits.
    show(n);
    typeText(QApplication::clipboard()->text());
}

void TFnpNumericEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->ignore();  // for the window
        return;
    }
    // Copy leaves the text alone; cut and paste go through this class so QLineEdit never edits the
    // text itself.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    // Shift is allowed, so shifted characters still count as typing.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        Number n = number();
        if (hasSelectedText())
            removeSelection(n);
        else if (key == Qt::Key_Backspace)
            removeBefore(n);
        else
            removeAfter(n);
        show(n);
        return;
    }
    const QString text = event->text();
    // Letters come here too and typeText ignores them, so they never reach QLineEdit.
    if (plain && text.size() == 1 && text.at(0).isPrint()) {
        typeText(text);
        return;
    }
    // Movement and selection. Any other key that would still change the text (undo, word
    // deletion) is taken back, so the text stays a complete number.
    const QString before = this->text();
    const int position = cursorPosition();
    QLineEdit::keyPressEvent(event);
    if (this->text() != before) {
        setText(before);
        setCursorPosition(position);
    }
}

void TFnpNumericEdit::focusInEvent(QFocusEvent* event) {
    // Only the first focus-in since the last exit counts as entering. Entering by other than a
    // mouse click selects all, so typing replaces the number; a click keeps its caret.
    // focusBackByActivation can also ask for the selection.
    const bool entering = !entered_;
    entered_ = true;
    QLineEdit::focusInEvent(event);
    if ((entering && event->reason() != Qt::MouseFocusReason) ||
        focusBackByActivation(event->reason()))
        selectAll();
}

void TFnpNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving for a reason leavesBox rejects keeps entered_, so coming back is no new entry and
    // selects nothing.
    if (entered_ && leavesBox(event->reason())) {
        entered_ = false;
        emit exited();
    }
}

void TFnpNumericEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The edit menu's cut and paste go through this class's own edits.
    showEditMenu(
        this, event, [this] { cutSelection(); }, [this] { pasteClipboard(); });
}

void TFnpNumericEdit::mouseReleaseEvent(QMouseEvent* event) {
    // A middle-click paste is typed through typeText like a keyboard paste.
    if (pasteSelectionOnMiddleClick(this, event, [this](const QString& text) { typeText(text); }))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace tenvara
