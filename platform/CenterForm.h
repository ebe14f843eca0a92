// Placing a dialog over the window it belongs to.
#pragma once

class QWidget;

namespace tenvara {

// Centres `dialog` over `over` by their outer sizes, frames included; halves are truncated
// toward zero, and an edge that would be negative becomes 0. Nothing keeps the dialog from
// running past the right or bottom edge of the screen.
void CenterForm(QWidget* dialog, const QWidget* over);

}  // namespace tenvara
