/*
 * Gives a PanelStatusBar an accessible interface whose children are its painted panels. install()
 * registers a factory once, and Qt calls MakeInterface for each object that needs an interface.
 * Each panel's interface is created the first time child() asks for its index, registered with
 * QAccessible, and its id kept in panels_ for reuse by child() and indexOfChild(). The destructor
 * deletes every registered one.
 */
#include "widgets/PanelStatusBarAccessible.h"

#include "widgets/PanelStatusBar.h"
#include "widgets/StatusPanelAccessible.h"

namespace tenvara {

namespace {
// Only an object whose class name is exactly PanelStatusBar's gets this interface; anything else
// gets nullptr.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(PanelStatusBar::staticMetaObject.className()) &&
        object->isWidgetType())
        return new PanelStatusBarAccessible(static_cast<PanelStatusBar*>(object));
    return nullptr;
}
}  // namespace

PanelStatusBarAccessible::PanelStatusBarAccessible(PanelStatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

PanelStatusBarAccessible::~PanelStatusBarAccessible() {
    for (QAccessible::Id id : std::as_const(panels_)) QAccessible::deleteAccessibleInterface(id);
}

void PanelStatusBarAccessible::install() {
    // A function-local static runs the lambda once, so repeated install() calls register the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)installed;
}

PanelStatusBar* PanelStatusBarAccessible::bar() const {
    return static_cast<PanelStatusBar*>(widget());
}

int PanelStatusBarAccessible::childCount() const { return bar()->panelCount(); }

QAccessibleInterface* PanelStatusBarAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Reuse the interface registered earlier for this index, so a screen reader keeps seeing the
    // same object.
    if (const auto known = panels_.constFind(index); known != panels_.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* panel = new StatusPanelAccessible(bar(), index);
    panels_.insert(index, QAccessible::registerAccessibleInterface(panel));
    return panel;
}

int PanelStatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    for (auto it = panels_.constBegin(); it != panels_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
}

QAccessibleInterface* PanelStatusBarAccessible::childAt(int x, int y) const {
    // x and y are global, so they are mapped into the bar first; child() turns any index outside
    // 0..childCount()-1 into nullptr.
    return child(bar()->panelAt(bar()->mapFromGlobal(QPoint(x, y))));
}

}  // namespace tenvara
