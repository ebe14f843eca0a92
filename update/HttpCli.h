// THttpCli: the asynchronous HTTP client the update component drives, over the network module's
// transport (loaded on the first request). One request at a time; every outcome is reported once,
// through the event loop, by OnRequestDone.
#pragma once

#include <QDeadlineTimer>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "calc/Exceptions.h"

namespace tenvara {

class HttpTransport;

// Raised by the client itself, for example when a request is started while one runs.
class EHttpException : public Exception {
public:
    using Exception::Exception;
};

enum THttpRequest { httpGET };

// The Error argument of OnRequestDone: 0 when the request got a response (whatever its status),
// non-zero when it failed without a usable one.
enum THttpError : quint16 {
    httperrNone = 0,
    httperrHostNotFound,
    httperrConnectionRefused,
    httperrConnectionClosed,
    httperrTimedOut,
    httperrAborted,
    httperrWriteFailed,
    httperrOther,
};

class THttpCli : public QObject {
    Q_OBJECT

public:
    using TRequestDone = std::function<void(THttpCli* Sender, THttpRequest RqType, quint16 Error)>;
    using TDocData = std::function<void(THttpCli* Sender, const char* Buffer, qint64 Len)>;

    static constexpr int kDefaultTimeoutMs = 30000;

    explicit THttpCli(QObject* owner = nullptr);
    ~THttpCli() override;

    QString URL;
    QString Proxy;             // proxy host; empty: direct connection
    QString ProxyPort = "80";  // decimal digits, used only with a proxy host
    // Receives the response body as it arrives. Owned by the caller; a stream freed while a
    // request runs clears itself here, and the rest of the body is counted and dropped.
    QPointer<QIODevice> RcvdStream;

    // Raised once per request, from the event loop, after the request has ended.
    TRequestDone OnRequestDone;
    // Raised for every part of the body before it is written; RcvdCount() already includes it.
    TDocData OnDocData;

    // Starts a GET for URL and returns at once. Throws EHttpException("HTTP component is busy")
    // while the previous request has not been reported done. A request still running at
    // `deadline` ends as failed with "Connection timed out", however steadily data arrives.
    void GetASync(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Ends the running request as failed: 404, "Connection aborted on request". No-op when idle.
    void Abort();
    bool Busy() const { return busy_; }

    // Status of the response; for a failure without a usable one, 404 with the client's reason.
    int StatusCode() const { return statusCode_; }
    QString ReasonPhrase() const { return reasonPhrase_; }
    qint64 RcvdCount() const { return rcvdCount_; }
    // From the response's Content-Length header; 0 when it has none.
    qint64 ContentLength() const { return contentLength_; }

    // A request with no traffic for this long ends as failed with "Connection timed out".
    int TimeoutMs() const { return timeoutMs_; }
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onSilence();
    bool refusesEncoding();
    void fail(THttpError error, const QString& reason);
    void deliverDone();
    void dropReply();

    bool hasReply() const;

    std::unique_ptr<HttpTransport> transport_;  // made on the first request
    QTimer silence_;
    QTimer deadline_;
    int timeoutMs_ = kDefaultTimeoutMs;
    bool busy_ = false;               // from GetASync until OnRequestDone has been raised
    bool ended_ = false;              // the running request's outcome is settled
    THttpError error_ = httperrNone;  // set by the client's own reasons to end a request
    QString failReason_;
    int statusCode_ = 0;
    QString reasonPhrase_;
    qint64 rcvdCount_ = 0;
    qint64 contentLength_ = 0;
};

}  // namespace tenvara
