// What the program asks of the desktop shell: open an address in the user's browser or mail
// program, start a downloaded program, beep, and name the folder for temporary files.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tenvara {

class ShellOpen {
public:
    // Hands a URL to the desktop; returns whether it was accepted.
    using Opener = std::function<bool(const QUrl&)>;

    // Opens an address. An address without a scheme is a web address and gets "http://".
    // An empty address opens nothing and fails.
    static bool openAddress(const QString& address);
    static QUrl addressToUrl(const QString& address);

    // Replaces the desktop opener (tests record what would be opened); empty restores it.
    static void setOpener(Opener opener);

    class ScopedOpener {
    public:
        explicit ScopedOpener(Opener opener);
        ~ScopedOpener();
        ScopedOpener(const ScopedOpener&) = delete;
        ScopedOpener& operator=(const ScopedOpener&) = delete;

    private:
        Opener previous_;
    };

    // Starts a program file detached, with its parameters split as a command line would split
    // them but never run through a shell. Gives the owner the execute permission first.
    // Returns false when the file is missing or cannot be started.
    static bool startProgram(const QString& file, const QString& parameters = {});

    static void beep();

    // The folder for temporary files, ending with a separator.
    static QString tempPath();
};

}  // namespace tenvara
