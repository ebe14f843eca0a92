/*
 * Follows the widget under the pointer through application-wide Enter and Leave events and through
 * MouseMove events with no button held. Reading its hint is put off to one zero-delay timer, so a
 * burst of events makes a single Application::setHint call with the last widget seen. Menu status
 * tips skip the timer and set the hint at once.
 */
#include "platform/HintTracker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "platform/Application.h"

namespace tenvara {

namespace {
constexpr const char* kHintProperty = "tenvaraHint";
}

HintTracker::HintTracker(QObject* parent) : QObject(parent) {}

void HintTracker::install() {
    // This is a QPointer, so if the tracker is destroyed along with the application object, a
    // later call installs a new one.
    static QPointer<HintTracker> tracker;
    if (tracker) return;
    tracker = new HintTracker(&Application::instance());
    qApp->installEventFilter(tracker);
}

void HintTracker::setHint(QWidget* widget, const QString& hint) {
    widget->setProperty(kHintProperty, hint);
}

QString HintTracker::ownHint(const QWidget* widget) {
    const QString hint = widget->property(kHintProperty).toString();
    return hint.isEmpty() ? widget->toolTip() : hint;
}

QString HintTracker::hintAt(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QString hint = ownHint(widget);
        if (!hint.isEmpty()) return hint;
    }
    return {};
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Enter:
            pointAt(widget);
            break;
        case QEvent::Leave:
            // Back to the parent, which the pointer is still over; leaving a window leaves all.
            pointAt(widget->isWindow() ? nullptr : widget->parentWidget());
            break;
        case QEvent::MouseMove:
            // Moves with a button held, such as drags, leave the hint as it is.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) pointAt(widget);
            break;
        case QEvent::StatusTip:
            // A menu entry is highlighted (or left): its status tip is the hint.
            Application::instance().setHint(static_cast<QStatusTipEvent*>(event)->tip());
            break;
        default:
            break;
    }
    // Always false: the tracker only watches, and every event still reaches its widget.
    return false;
}

void HintTracker::pointAt(QWidget* widget) {
    // Only the last widget is kept. If that widget is deleted before the timer fires, the QPointer
    // becomes null and hintAt gives an empty hint.
    under_ = widget;
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { takeHint(); });
}

void HintTracker::takeHint() {
    pending_ = false;
    Application::instance().setHint(hintAt(under_));
}

}  // namespace tenvara
