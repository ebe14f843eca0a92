#include "platform/GuiApplication.h"

#include <QDBusConnection>

#include "platform/Application.h"

namespace tenvara {

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // On X11 the first control made connects to the session bus for accessibility and waits for
    // it; where the bus must first be looked up or started, that wait is as long as building the
    // rest of the window. Connecting on a thread of its own from here lets the window be built
    // meanwhile.
    if (platformName() == QLatin1StringView("xcb"))
        sessionBus_ = std::thread([] { QDBusConnection::sessionBus(); });
}

GuiApplication::~GuiApplication() {
    if (sessionBus_.joinable()) sessionBus_.join();
}

bool GuiApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Application::dispatch(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace tenvara
