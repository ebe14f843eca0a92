// The download under test: one address into one file, through the update component's own
// download with its progress dialog.
#pragma once

#include <QString>

namespace tenvara::bench {

struct DownloadOutcome {
    bool ok = false;
    qint64 bytes = 0;
    QString error;
};

// Waits in the progress dialog until the download has ended. Needs a QApplication.
DownloadOutcome DownloadToFile(const QString& address, const QString& fileName);

}  // namespace tenvara::bench
