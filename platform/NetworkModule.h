// Loads the network module (platform/NetworkServices.h) once, on first use: from beside the
// program (a build folder or a portable copy) or from ../lib/tenvara/ (an installed copy).
#pragma once

#include <QString>

#include "platform/NetworkServices.h"

namespace tenvara {

inline constexpr char kNetworkModuleFileName[] = "tenvara-network.so";

class NetworkModule {
public:
    // The services, loading the module on the first call; null when it cannot be loaded, with
    // the reason in lastError().
    static NetworkServices* services();
    static QString lastError();

    // Loads the module at `path` and returns its services, or null with the reason in `why`.
    static NetworkServices* loadFrom(const QString& path, QString* why);

    // Uses these services instead of loading the module (for programs linked with the network
    // code itself, such as the tests).
    static void install(NetworkServices* services);

    // The module for a program in programFolder: beside it when it is there, otherwise the
    // installed one.
    static QString locate(const QString& programFolder);
};

}  // namespace tenvara
