/*
 * The first NamedComboBox constructed installs an accessibility factory for the whole process. The
 * factory gives each such box a QAccessibleWidget subclass with the ComboBox role, so its name
 * comes from the widget's accessible name. It reports the current text as the value. Its children
 * are the popup view and, for editable boxes only, the line edit. It adds a show-menu action that
 * opens the popup.
 */
#include "widgets/NamedComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace tenvara {

namespace {

// Qt's own combo box interface, except for the name: the box's accessible name, as for any
// other widget. The value, the children (the list and the text field) and the actions stay.
class NamedComboBoxInterface : public QAccessibleWidget {
public:
    explicit NamedComboBoxInterface(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QLatin1String("currentTextChanged(QString)"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The count, child() and indexOfChild must agree: index 0 is always the view, and index 1 is
    // the line edit only when one exists.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view()) return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit()) return 1;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows whether the popup view is visible at the moment of the query.
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // The press action also opens the popup instead of going to the base class.
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    // Only the exact NamedComboBox class name matches; every other class gets nullptr and is left
    // to the other factories.
    if (className == QLatin1String(NamedComboBox::staticMetaObject.className()) &&
        object->isWidgetType())
        return new NamedComboBoxInterface(static_cast<QComboBox*>(object));
    return nullptr;
}

}  // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
    // The function-local static runs installFactory once, on the first construction, however many
    // boxes follow.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace tenvara
