#include "platform/GuiApplication.h"

#include "platform/Application.h"

namespace tenvara {

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuiApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Application::dispatch(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace tenvara
