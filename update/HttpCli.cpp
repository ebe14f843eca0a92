#include "update/HttpCli.h"

#include <QIODevice>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "platform/NetworkModule.h"

namespace tenvara {

namespace {

// The reply keeps at most this much unread; the rest waits in the socket, so a download of any
// size passes through a buffer of this size on its way into the stream.
constexpr qint64 kChunkSize = 64 * 1024;

}  // namespace

THttpCli::THttpCli(QObject* owner) : QObject(owner) {
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, &THttpCli::onSilence);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &THttpCli::onSilence);
}

// The transport ends a request still running without reporting it.
THttpCli::~THttpCli() = default;

bool THttpCli::hasReply() const { return transport_ && transport_->hasReply(); }

void THttpCli::GetASync(QDeadlineTimer deadline) {
    if (busy_) throw EHttpException("HTTP component is busy");

    busy_ = true;
    ended_ = false;
    error_ = httperrNone;
    failReason_.clear();
    statusCode_ = 0;
    reasonPhrase_.clear();
    rcvdCount_ = 0;
    contentLength_ = 0;

    const QUrl url(URL);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) {
        // Only web addresses: a page must not make the client read local files or resources.
        fail(httperrOther, QStringLiteral("Unsupported protocol"));
        return;
    }

    if (!transport_) {
        NetworkServices* services = NetworkModule::services();
        if (!services) {
            fail(httperrOther,
                 QStringLiteral("No network support: %1").arg(NetworkModule::lastError()));
            return;
        }
        transport_ = services->makeHttpTransport();
    }
    transport_->get(
        url, Proxy, ProxyPort.toUShort(), kChunkSize,
        {[this] { onMetaData(); }, [this] { onReadyRead(); }, [this] { onFinished(); }});
    silence_.start(timeoutMs_);
    if (!deadline.isForever())
        deadline_.start(static_cast<int>(
            std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max())));
}

void THttpCli::Abort() {
    if (hasReply()) fail(httperrAborted, QStringLiteral("Connection aborted on request"));
}

void THttpCli::onMetaData() {
    silence_.start(timeoutMs_);
    contentLength_ = transport_->contentLength();
    refusesEncoding();
}

// A good response whose body comes encoded although none was accepted cannot be read: it ends
// the request as failed. True when it did.
bool THttpCli::refusesEncoding() {
    if (!hasReply() || error_ != httperrNone) return false;
    const int status = transport_->statusCode().toInt();
    const QByteArray encoding = transport_->rawHeader("Content-Encoding").trimmed();
    if (status < 200 || status >= 300 || encoding.isEmpty() ||
        encoding.compare("identity", Qt::CaseInsensitive) == 0)
        return false;
    fail(httperrOther,
         QStringLiteral("Unsupported content encoding: %1").arg(QString::fromLatin1(encoding)));
    return true;
}

void THttpCli::onReadyRead() {
    silence_.start(timeoutMs_);
    if (refusesEncoding()) return;
    while (hasReply() && error_ == httperrNone && transport_->bytesAvailable() > 0) {
        const QByteArray chunk = transport_->read(kChunkSize);
        if (chunk.isEmpty()) break;
        rcvdCount_ += chunk.size();
        if (OnDocData) OnDocData(this, chunk.constData(), chunk.size());
        if (!hasReply() || error_ != httperrNone) return;  // aborted from inside the handler
        if (RcvdStream && RcvdStream->write(chunk) != chunk.size()) {
            const QString why = RcvdStream->errorString();
            fail(httperrWriteFailed, why.isEmpty() || why == QLatin1StringView("Unknown error")
                                         ? QStringLiteral("Could not store the received data")
                                         : why);
            return;
        }
    }
}

void THttpCli::onSilence() { fail(httperrTimedOut, QStringLiteral("Connection timed out")); }

// Ends the running request for one of the client's own reasons. The reply reports finished.
void THttpCli::fail(THttpError error, const QString& reason) {
    if (error_ != httperrNone) return;  // the first reason stands
    error_ = error;
    failReason_ = reason;
    silence_.stop();
    deadline_.stop();
    if (hasReply())
        transport_->abort();  // reports finished
    else
        QMetaObject::invokeMethod(this, &THttpCli::onFinished, Qt::QueuedConnection);
}

void THttpCli::onFinished() {
    silence_.stop();
    deadline_.stop();
    if (!busy_ || ended_ || (hasReply() && !transport_->isFinished())) return;
    ended_ = true;
    if (hasReply() && error_ == httperrNone) onReadyRead();  // whatever is still buffered

    using Failure = HttpTransport::Failure;
    const Failure failure = hasReply() ? transport_->failure() : Failure::None;
    if (error_ == httperrNone && failure == Failure::None) {
        statusCode_ = transport_->statusCode().toInt();
        reasonPhrase_ = transport_->reasonPhrase();
        if (statusCode_ > 200 && reasonPhrase_.isEmpty())
            reasonPhrase_ = QStringLiteral("HTTP status %1").arg(statusCode_);
    } else {
        if (error_ == httperrNone) {
            switch (failure) {
                case Failure::HostNotFound:
                    error_ = httperrHostNotFound;
                    failReason_ = QStringLiteral("can't resolve hostname to IP address");
                    break;
                case Failure::ConnectionRefused:
                    error_ = httperrConnectionRefused;
                    failReason_ = QStringLiteral("Connection refused");
                    break;
                case Failure::ConnectionClosed:
                    error_ = httperrConnectionClosed;
                    failReason_ = QStringLiteral("Connection closed by the server");
                    break;
                case Failure::TimedOut:
                    error_ = httperrTimedOut;
                    failReason_ = QStringLiteral("Connection timed out");
                    break;
                default:
                    error_ = httperrOther;
                    failReason_ = transport_->errorString();
                    break;
            }
        }
        // No usable response, even when a status line came before the failure.
        statusCode_ = 404;
        reasonPhrase_ = failReason_;
    }

    dropReply();
    QMetaObject::invokeMethod(this, &THttpCli::deliverDone, Qt::QueuedConnection);
}

void THttpCli::dropReply() {
    if (transport_) transport_->drop();
}

void THttpCli::deliverDone() {
    busy_ = false;
    const quint16 error = error_;
    if (TRequestDone handler = OnRequestDone) handler(this, httpGET, error);
}

}  // namespace tenvara
