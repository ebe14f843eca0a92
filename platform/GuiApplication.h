// The program's QApplication. Its notify() is the backstop of the dispatcher: an exception that
// escapes any event delivery goes to the application's exception handler instead of ending the
// program.
#pragma once

#include <QApplication>
#include <thread>

namespace tenvara {

class GuiApplication : public QApplication {
    Q_OBJECT

public:
    GuiApplication(int& argc, char** argv);
    ~GuiApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::thread sessionBus_;  // connects to the session bus while the window is built
};

}  // namespace tenvara
