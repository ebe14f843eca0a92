// Ends any modal wait that outlives its test, so that a fault fails the test instead of
// hanging it: after the limit every visible dialog is closed and fired() says so.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace tenvara::test {

class DialogWatchdog {
public:
    void start(int limitMs) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
        });
        timer_.start(limitMs);
    }
    void stop() { timer_.stop(); }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

}  // namespace tenvara::test
