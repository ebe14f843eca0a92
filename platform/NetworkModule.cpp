/*
 * Keeps one process-wide load result behind a mutex. services() tries the module at most once, and
 * a failure stays, with its reason, rather than being retried. install() marks the attempt as
 * made, so later services() calls return the given services without loading anything.
 */
#include "platform/NetworkModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>

#include "platform/InstallLayout.h"

namespace tenvara {

namespace {

struct ModuleState {
    QMutex mutex;
    bool tried = false;
    NetworkServices* services = nullptr;
    QString error;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

}  // namespace

QString NetworkModule::locate(const QString& programFolder) {
    return locateProgramFile(programFolder, QStringLiteral("../lib/tenvara"),
                             QString::fromLatin1(kNetworkModuleFileName));
}

NetworkServices* NetworkModule::loadFrom(const QString& path, QString* why) {
    QLibrary library(path);
    // The module stays for the life of the process: objects it made may outlive any user.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    // resolve() loads the library when needed. A missing file and a missing symbol both come back
    // as a null entry, with QLibrary's error string.
    const auto entry = reinterpret_cast<TenvaraNetworkServicesEntry>(
        library.resolve(kTenvaraNetworkServicesEntry));
    if (!entry) {
        if (why) *why = library.errorString();
        return nullptr;
    }
    // The module is passed the version compiled in here and returns null when that version does
    // not match its own.
    NetworkServices* services = entry(kNetworkServicesVersion);
    if (!services && why)
        *why = QStringLiteral("%1 belongs to another version of the program").arg(path);
    return services;
}

NetworkServices* NetworkModule::services() {
    ModuleState& state = State();
    const QMutexLocker lock(&state.mutex);
    // The load happens under the lock, so callers arriving together on first use wait for one
    // attempt instead of each loading the module.
    if (!state.tried) {
        state.tried = true;
        state.services = loadFrom(locate(QCoreApplication::applicationDirPath()), &state.error);
    }
    return state.services;
}

QString NetworkModule::lastError() {
    ModuleState& state = State();
    const QMutexLocker lock(&state.mutex);
    return state.error;
}

void NetworkModule::install(NetworkServices* services) {
    ModuleState& state = State();
    const QMutexLocker lock(&state.mutex);
    state.tried = true;
    state.services = services;
    state.error.clear();
}

}  // namespace tenvara
