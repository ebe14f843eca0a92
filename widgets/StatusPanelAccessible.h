// One panel of a PanelStatusBar as screen readers see it: a label named by the panel's text, or
// a link whose press action clicks the panel.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace tenvara {

class PanelStatusBar;

class StatusPanelAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StatusPanelAccessible(PanelStatusBar* bar, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isLink() const;

    QPointer<PanelStatusBar> bar_;
    int index_;
};

}  // namespace tenvara
