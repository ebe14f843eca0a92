/*
 * Presents one painted panel of a PanelStatusBar, named by the bar and an index, as an accessible
 * label or link. Every query re-reads the panel from the bar, so text, role and state follow the
 * bar's current contents. bar_ is a QPointer, so once the bar is destroyed isValid() turns false
 * and queries return empty or invisible results. Only link panels expose the action interface,
 * whose press clicks the panel.
 */
#include "widgets/StatusPanelAccessible.h"

#include <QWidget>

#include "widgets/PanelStatusBar.h"

namespace tenvara {

StatusPanelAccessible::StatusPanelAccessible(PanelStatusBar* bar, int index)
    : bar_(bar), index_(index) {}

bool StatusPanelAccessible::isValid() const {
    // An index at or beyond panelCount() makes the interface invalid instead of reading past the
    // panels.
    return bar_ && index_ >= 0 && index_ < bar_->panelCount();
}

QWindow* StatusPanelAccessible::window() const {
    return bar_ ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* StatusPanelAccessible::parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
}

bool StatusPanelAccessible::isLink() const { return isValid() && bar_->panel(index_).isLink; }

QString StatusPanelAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    const PanelStatusBar::Panel& panel = bar_->panel(index_);
    switch (t) {
        case QAccessible::Name:
            return panel.text;
        case QAccessible::Description:
            return panel.accessibleDescription;
        default:
            return {};
    }
}

QRect StatusPanelAccessible::rect() const {
    if (!isValid()) return {};
    const QRect area = bar_->panelRect(index_);
    // panelRect is in the bar's coordinates and accessible rects are global, so only the top-left
    // is mapped.
    return QRect(bar_->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::Role StatusPanelAccessible::role() const {
    return isLink() ? QAccessible::Link : QAccessible::StaticText;
}

QAccessible::State StatusPanelAccessible::state() const {
    QAccessible::State state;
    if (!isValid() || !bar_->isVisible()) {
        state.invisible = true;
        return state;
    }
    state.readOnly = true;
    if (isLink()) state.linked = true;
    return state;
}

void* StatusPanelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface && isLink())
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList StatusPanelAccessible::actionNames() const {
    return isLink() ? QStringList{pressAction()} : QStringList{};
}

void StatusPanelAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && isLink()) bar_->clickPanel(index_);
}

}  // namespace tenvara
