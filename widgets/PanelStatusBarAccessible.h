// What screen readers see of a PanelStatusBar: the bar, named as any widget, with one child per
// panel. The panels are painted, not widgets, so their objects are made here on demand.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace tenvara {

class PanelStatusBar;

class PanelStatusBarAccessible : public QAccessibleWidget {
public:
    explicit PanelStatusBarAccessible(PanelStatusBar* bar);
    ~PanelStatusBarAccessible() override;

    // Lets Qt make this interface for every PanelStatusBar; safe to call more than once.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    PanelStatusBar* bar() const;

    mutable QHash<int, QAccessible::Id> panels_;  // panel index -> registered interface
};

}  // namespace tenvara
