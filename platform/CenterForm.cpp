/*
 * Centres a dialog's frame over another widget's frame, keeping its left and top edges at 0 or
 * more.
 */
#include "platform/CenterForm.h"

#include <QWidget>
#include <algorithm>

namespace tenvara {

void CenterForm(QWidget* dialog, const QWidget* over) {
    const QRect main = over->frameGeometry();
    const QRect form = dialog->frameGeometry();
    // For example, main left 0 and width 300 with a form 500 wide gives 0 + (300 - 500) / 2 =
    // -100, which is clamped to 0.
    const int left = std::max(0, main.left() + (main.width() - form.width()) / 2);
    const int top = std::max(0, main.top() + (main.height() - form.height()) / 2);
    dialog->move(left, top);
}

}  // namespace tenvara
