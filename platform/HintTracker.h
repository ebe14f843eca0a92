// Keeps the application's current hint (Application::hint) on the hint of the control under
// the pointer: its own hint, or its nearest parent's, or empty. A widget's hint is the one set
// here (not shown as a tooltip) or else its tooltip. A highlighted menu entry makes the hint its
// status tip. The hint is taken once the events of a pointer movement have been handled, so a
// widget's own mouse-move handler runs before the hint changes.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tenvara {

class HintTracker : public QObject {
    Q_OBJECT

public:
    // Installs the one tracker on the running application; later calls do nothing.
    static void install();

    // A hint that feeds the status bar but shows no tooltip.
    static void setHint(QWidget* widget, const QString& hint);
    // The widget's own hint: the one set above, or else its tooltip.
    static QString ownHint(const QWidget* widget);
    // The hint that applies at a widget: its own or its nearest parent's.
    static QString hintAt(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HintTracker(QObject* parent);
    void pointAt(QWidget* widget);
    void takeHint();

    QPointer<QWidget> under_;
    bool pending_ = false;
};

}  // namespace tenvara
