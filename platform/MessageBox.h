// Every message box of the program goes through here, so that a test can install an answerer
// that sees each box (caption, text, icon, buttons) and answers it instead of a user.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace tenvara {

struct MessageBoxRequest {
    QString caption;
    QString text;  // a carriage return or line feed breaks the line
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;  // none: centred on the screen
};

class MessageBox {
public:
    using Answerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

    // Shows the box modally and returns the button pressed (Escape or the close box give the
    // box's escape button, as QMessageBox decides).
    static QMessageBox::StandardButton show(const MessageBoxRequest& request);

    // The standard error box: the application's title as caption, error icon, OK, and the
    // message with a full stop added when it ends in a character above ".".
    static void showError(const QString& message);
    static QString withFullStop(const QString& message);

    // The simple box: the application's title as caption, no icon, OK.
    static void showMessage(const QString& text);

    // Boxes with a caption of their own.
    static void information(const QString& caption, const QString& text);
    static void warning(const QString& caption, const QString& text);
    static QMessageBox::StandardButton question(
        const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);

    // Installs a test's answerer; an empty one brings the real boxes back.
    static void setAnswerer(Answerer answerer);

    // Installs an answerer for one scope and restores the previous one after it.
    class ScopedAnswerer {
    public:
        explicit ScopedAnswerer(Answerer answerer);
        ~ScopedAnswerer();
        ScopedAnswerer(const ScopedAnswerer&) = delete;
        ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

    private:
        Answerer previous_;
    };

    // The text as Qt shows it: each line break (CR, LF, CR LF or LF CR) becomes one line feed.
    static QString displayText(const QString& text);
};

}  // namespace tenvara
