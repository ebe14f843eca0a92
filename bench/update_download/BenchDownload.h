// The download under test: one address into one file. Today the plain HTTP client streaming
// into a QFile; the update component's own download takes its place once it exists.
#pragma once

#include <QString>

namespace tenvara::bench {

struct DownloadOutcome {
    bool ok = false;
    qint64 bytes = 0;
    QString error;
};

// Runs its own event loop until the download has ended. Needs a QApplication.
DownloadOutcome DownloadToFile(const QString& address, const QString& fileName);

}  // namespace tenvara::bench
