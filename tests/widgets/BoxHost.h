// A shown, active window holding one box and a second edit to Tab to, so that entering and
// leaving the box go through real focus changes.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace tenvara::test {

template <typename Box>
class BoxHost {
public:
    template <typename... Args>
    explicit BoxHost(Args... args) : box(new Box(args..., &window)), other(new QLineEdit(&window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        QObject::connect(box, &Box::exited, [this] { ++exits; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        exits = 0;  // the window's first focus may have passed through the box
    }

    // Tab from the other edit into the box: keyboard entry.
    void tabIn() {
        QTest::keyClick(other, Qt::Key_Tab);
        EXPECT_TRUE(box->hasFocus());
    }
    void tabOut() { QTest::keyClick(box, Qt::Key_Tab); }

    QWidget window;
    Box* box;
    QLineEdit* other;
    int exits = 0;
};

}  // namespace tenvara::test
