// Program entry: the desktop calculator takes no command-line arguments.
#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "platform/GuiApplication.h"
#include "ui/Main.h"

int main(int argc, char** argv) {
    tenvara::GuiApplication app(argc, argv);
    tenvara::Application::instance().setTitle(tenvara::config::ProductName);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(tenvara::config::AppId);

    auto* window = new TfrmMain;
    int result = 0;
    if (!window->isSecondCopy()) {
        window->showCentred();
        result = app.exec();
    }
    delete window;
    return result;
}
