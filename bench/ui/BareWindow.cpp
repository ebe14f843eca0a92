// The yardstick for start-up: a bare Qt program that shows a main window with the program's
// client area (658 by 384) and nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setFixedSize(658, 384);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
