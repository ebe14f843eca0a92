// Money box: holds an unrounded extended-precision amount and shows it in the locale's
// currency format with two decimals; while focused it shows a plain number for editing.
#pragma once

#include <QLineEdit>

namespace tenvara {

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    long double value() const { return value_; }

    // Throws EMathError (InvalidOp) when the amount cannot be counted in 64-bit cents
    // (magnitude 2^63 / 100 or more, or not finite); the box then keeps its value and text.
    // An equal value changes nothing, not even a text being typed.
    void setValue(long double value);
    // As setValue, but the text is shown afresh even for an equal value: what is being typed
    // is dropped (Reset).
    void resetValue(long double value);

    // Types text character by character under the typing rules (used for pasting).
    void typeText(const QString& text);

signals:
    // The box was left; its value already holds what was typed.
    void exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool typeChar(QChar c);
    void leave();
    void showValue();
    QString editText() const;

    long double value_ = 0.0L;
    bool editing_ = false;
};

}  // namespace tenvara
