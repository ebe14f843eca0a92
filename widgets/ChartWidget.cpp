#include "widgets/ChartWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tenvara {

namespace {

// Asked for each class of a widget in turn, so it answers for every chart.
QAccessibleInterface* ChartInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(ChartWidget::staticMetaObject.className()) &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(&ChartInterface);
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

}  // namespace tenvara
