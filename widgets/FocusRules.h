// When a focus change counts as leaving an edit box.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <Qt>
#include <functional>

namespace tenvara {

// Focus moving to a popup, to another window or to the menu bar (Alt pressed alone) does not
// leave the box: the user comes back to the same edit, and an error box shown by the exit
// handler must not trigger another exit.
inline bool leavesBox(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// Whether the focus came back to a box by the activation of its window: the box then selects
// its whole text, so that typing replaces it.
inline bool focusBackByActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason;
}

// The focus may come back from the menu bar to another control of the window than the box it
// left (a menu command that moves it). Calls `leave` when the focus lands on another control of
// the box's window while `stillInBox` holds, so that the box is left all the same.
inline void leaveWhenFocusMovesOn(QWidget* box, std::function<bool()> stillInBox,
                                  std::function<void()> leave) {
    QObject::connect(qApp, &QApplication::focusChanged, box,
                     [box, stillInBox = std::move(stillInBox), leave = std::move(leave)](
                         QWidget*, QWidget* now) {
                         if (now && now != box && now->window() == box->window() &&
                             !qobject_cast<QMenuBar*>(now) && stillInBox())
                             leave();
                     });
}

}  // namespace tenvara
