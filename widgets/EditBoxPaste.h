// The edit menu and the middle-click paste of the numeric boxes: every paste goes through the
// box's own typing rules, whatever road the text comes by.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <functional>

namespace tenvara {

inline void showEditMenu(QLineEdit* box, QContextMenuEvent* event, const std::function<void()>& cut,
                         const std::function<void()>& paste) {
    QMenu menu(box);
    menu.addAction(QLineEdit::tr("Cu&t"), box, cut)->setEnabled(box->hasSelectedText());
    menu.addAction(QLineEdit::tr("&Copy"), box, &QLineEdit::copy)
        ->setEnabled(box->hasSelectedText());
    menu.addAction(QLineEdit::tr("&Paste"), box, paste);
    menu.addSeparator();
    menu.addAction(QLineEdit::tr("Select &All"), box, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

// A middle click pastes the X11 selection; returns whether the click was taken.
inline bool pasteSelectionOnMiddleClick(QLineEdit* box, QMouseEvent* event,
                                        const std::function<void(const QString&)>& typeText) {
    if (event->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
        return false;
    box->deselect();
    typeText(QApplication::clipboard()->text(QClipboard::Selection));
    return true;
}

}  // namespace tenvara
