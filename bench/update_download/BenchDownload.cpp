#include "BenchDownload.h"

#include "HttpCli.h"

#include <QEventLoop>
#include <QFile>

namespace tenvara::bench {

DownloadOutcome DownloadToFile(const QString& address, const QString& fileName) {
    DownloadOutcome outcome;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome.error = file.errorString();
        return outcome;
    }
    THttpCli client;
    QEventLoop loop;
    client.URL = address;
    client.RcvdStream = &file;
    client.OnRequestDone = [&](THttpCli*, THttpRequest, quint16 error) {
        outcome.ok = error == 0 && client.StatusCode() == 200;
        outcome.error = client.ReasonPhrase();
        loop.quit();
    };
    client.GetASync();
    loop.exec();
    outcome.bytes = client.RcvdCount();
    client.RcvdStream = nullptr;
    return outcome;
}

}  // namespace tenvara::bench
