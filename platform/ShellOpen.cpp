/*
 * Puts the desktop calls the program makes behind static functions. An address goes through
 * addressToUrl and then to a replaceable opener held in one function-local static; while that
 * opener is empty the URL goes to QDesktopServices. ScopedOpener swaps the opener for a scope and
 * puts the previous one back, so nested scopes unwind in reverse order.
 */
#include "platform/ShellOpen.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace tenvara {

namespace {
// A function-local static, made on first use; it starts empty, which means the desktop opener.
ShellOpen::Opener& opener() {
    static ShellOpen::Opener current;
    return current;
}

// "mailto:x", "http://x" have a scheme; "www.host.example/page" and "localhost:8080/page" do
// not (a dotted name or a port after the colon is a host).
bool hasScheme(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+\\-]*):(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression port(QStringLiteral("^[0-9]+(/.*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto match = scheme.match(address);
    // The second capture decides: "localhost:8080/page" gives "8080/page", which is digits up to a
    // slash, so it counts as a host and port, not a scheme.
    return match.hasMatch() && !port.match(match.captured(2)).hasMatch();
}
}  // namespace

QUrl ShellOpen::addressToUrl(const QString& address) {
    if (address.isEmpty()) return {};
    return QUrl(hasScheme(address) ? address : QStringLiteral("http://") + address);
}

bool ShellOpen::openAddress(const QString& address) {
    const QUrl url = addressToUrl(address);
    if (!url.isValid() || url.isEmpty()) return false;
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void ShellOpen::setOpener(Opener o) { opener() = std::move(o); }

ShellOpen::ScopedOpener::ScopedOpener(Opener o) : previous_(opener()) { opener() = std::move(o); }

ShellOpen::ScopedOpener::~ScopedOpener() { opener() = std::move(previous_); }

bool ShellOpen::startProgram(const QString& file, const QString& parameters) {
    const QFileInfo info(file);
    if (!info.isFile()) return false;
    // An absolute path, so that a bare name is never looked up on the PATH.
    const QString program = info.absoluteFilePath();
    // The execute bit is added to the file's existing permissions, not set in place of them.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    return QProcess::startDetached(program, QProcess::splitCommand(parameters));
}

void ShellOpen::beep() { QApplication::beep(); }

QString ShellOpen::tempPath() {
    QString path = QDir::tempPath();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

}  // namespace tenvara
