/*
 * Checks the event-delivery backstop of GuiApplication. An exception thrown from an object's
 * event() during sendEvent or posted delivery reaches the exception handler with the receiver as
 * sender, while EAbort is dropped.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/EAbort.h"
#include "platform/GuiApplication.h"

namespace {

// Throws on every QEvent::User event, an EAbort when abort is set and a runtime_error otherwise.
class Thrower : public QObject {
public:
    bool abort = false;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            if (abort) throw tenvara::EAbort();
            throw std::runtime_error("thrown inside event delivery");
        }
        return QObject::event(e);
    }
};

// An exception that escapes an event the dispatcher did not wrap still reaches the handler.
TEST(BackstopTest, NotifyHandsEscapingExceptionsToTheHandler) {
    int argc = 1;
    char name[] = "platform_backstop_tests";
    char* argv[] = {name, nullptr};
    // The test builds the GuiApplication itself, so its event delivery is the one under test.
    tenvara::GuiApplication app(argc, argv);

    QObject* seenSender = nullptr;
    QString seenText;
    int calls = 0;
    tenvara::Application::instance().setOnException({[&](QObject* sender, const std::exception& e) {
        seenSender = sender;
        seenText = e.what();
        ++calls;
    }});

    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSender, &thrower);
    EXPECT_EQ(seenText, "thrown inside event delivery");

    thrower.abort = true;
    // The second throw travels through the posted-event path, which processEvents delivers.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "the silent abort stays silent";
}

}  // namespace
