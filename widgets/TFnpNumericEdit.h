// Rate and year box: its text is always a complete number with a fixed count of decimals,
// edited in place digit by digit.
#pragma once

#include <QLineEdit>

namespace tenvara {

class TFnpNumericEdit : public QLineEdit {
    Q_OBJECT

public:
    // 3 decimals for a rate box, 0 for a year box.
    explicit TFnpNumericEdit(int decimals, QWidget* parent = nullptr);

    int decimals() const { return decimals_; }

    // The text as a number (the locale's decimal separator). Throws EConvertError when the
    // text is not a number.
    double value() const;
    // value() truncated toward zero. Throws EConvertError when it is outside the int range.
    int integerValue() const;

    // Rewrites the text rounded to the box's decimals. Throws EMathError (InvalidOp) for a
    // value that is not finite; the text then stays as it was.
    void setValue(double value);

    // The keystrokes of the box, also used for pasting.
    void typeText(const QString& text);
    void cutSelection();
    void pasteClipboard();

signals:
    // The box was left.
    void exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Number;
    Number number() const;
    void show(const Number& number);
    void removeSelection(Number& number);
    void typeChar(Number& number, QChar c);
    void removeBefore(Number& number);
    void removeAfter(Number& number);

    int decimals_;
    bool entered_ = false;
};

}  // namespace tenvara
