// Plays a keystroke script on a widget: plain characters are typed as they are, names in
// braces press keys, for instance "12{BS}{SHIFT+HOME}{CTRL+X}".
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>
#include <map>
#include <stdexcept>
#include <utility>

namespace tenvara::test {

// Each character outside braces is sent by its own keyClicks call, so the widget sees one key per
// character. A name in braces must match a table entry exactly, including case and the "+"
// spelling.
inline void playKeys(QWidget* widget, const QString& script) {
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
        {"DEL", {Qt::Key_Delete, Qt::NoModifier}},
        {"HOME", {Qt::Key_Home, Qt::NoModifier}},
        {"END", {Qt::Key_End, Qt::NoModifier}},
        {"LEFT", {Qt::Key_Left, Qt::NoModifier}},
        {"RIGHT", {Qt::Key_Right, Qt::NoModifier}},
        {"SHIFT+LEFT", {Qt::Key_Left, Qt::ShiftModifier}},
        {"SHIFT+RIGHT", {Qt::Key_Right, Qt::ShiftModifier}},
        {"SHIFT+HOME", {Qt::Key_Home, Qt::ShiftModifier}},
        {"SHIFT+END", {Qt::Key_End, Qt::ShiftModifier}},
        {"CTRL+A", {Qt::Key_A, Qt::ControlModifier}},
        {"CTRL+C", {Qt::Key_C, Qt::ControlModifier}},
        {"CTRL+X", {Qt::Key_X, Qt::ControlModifier}},
        {"CTRL+V", {Qt::Key_V, Qt::ControlModifier}},
        {"CTRL+Z", {Qt::Key_Z, Qt::ControlModifier}},
        {"CTRL+BS", {Qt::Key_Backspace, Qt::ControlModifier}},
        {"RETURN", {Qt::Key_Return, Qt::NoModifier}},
        {"ESC", {Qt::Key_Escape, Qt::NoModifier}},
    };
    for (int i = 0; i < script.size(); ++i) {
        if (script.at(i) != QLatin1Char('{')) {
            QTest::keyClicks(widget, script.mid(i, 1));
            continue;
        }
        // The search for the closing brace starts at the opening one. For an unclosed brace
        // indexOf gives -1, and the throw below covers that case as well as a name that is missing
        // from the table.
        const int close = script.indexOf(QLatin1Char('}'), i);
        const auto found = keys.find(script.mid(i + 1, close - i - 1));
        if (close < 0 || found == keys.end()) throw std::invalid_argument("unknown key in script");
        QTest::keyClick(widget, found->second.first, found->second.second);
        // Jumps to the closing brace, and the loop's increment then steps past it.
        i = close;
    }
}

}  // namespace tenvara::test
