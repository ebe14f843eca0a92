/*
 * Opens the held address, cut to kMaxAddressLength, beeping on refusal.
 */
#include "widgets/LinkControl.h"

#include "platform/ShellOpen.h"

namespace tenvara {

void LinkControl::click() {
    if (address_.isEmpty()) return;
    if (!ShellOpen::openAddress(address_.left(kMaxAddressLength))) ShellOpen::beep();
}

}  // namespace tenvara
