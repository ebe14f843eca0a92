// When a focus change counts as leaving an edit box.
#pragma once

#include <Qt>

namespace tenvara {

// Focus moving to a popup or to another window does not leave the box: the user comes back
// to the same edit, and an error box shown by the exit handler must not trigger another exit.
inline bool leavesBox(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace tenvara
