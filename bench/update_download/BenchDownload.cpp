/*
 * Runs one download through TWebFileInfo and gathers whether it succeeded, its error text, and the
 * byte count the shared HTTP client reports as received.
 */
#include "bench/update_download/BenchDownload.h"

#include "update/WebFileInfo.h"

namespace tenvara::bench {

DownloadOutcome DownloadToFile(const QString& address, const QString& fileName) {
    DownloadOutcome outcome;
    TWebFileInfo info;
    try {
        outcome.ok = info.DownloadFile(address, fileName, QStringLiteral("Downloading Update"));
    } catch (const std::exception& e) {
        // An exception leaves ok false and bytes at zero.
        outcome.error = QString::fromUtf8(e.what());
        return outcome;
    }
    outcome.error = info.LastError();
    if (THttpCli* client = TWebFileInfo::HttpClient()) outcome.bytes = client->RcvdCount();
    return outcome;
}

}  // namespace tenvara::bench
