#include "update/HttpCli.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace tenvara {

namespace {

// The reply keeps at most this much unread; the rest waits in the socket, so a download of any
// size passes through a buffer of this size on its way into the stream.
constexpr qint64 kChunkSize = 64 * 1024;

// Errors that only restate an error status of the response (400 and above). The same codes
// after a good status line mean the transfer itself failed (a body that could not be unpacked,
// for example), and the response is not usable.
bool IsStatusError(QNetworkReply::NetworkError error, int status) {
    const bool statusKind =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return statusKind && status >= 400;
}

}  // namespace

THttpCli::THttpCli(QObject* owner) : QObject(owner), manager_(new QNetworkAccessManager(this)) {
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, &THttpCli::onSilence);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &THttpCli::onSilence);
}

THttpCli::~THttpCli() {
    silence_.stop();
    deadline_.stop();
    if (reply_) {
        disconnect(reply_, nullptr, this, nullptr);
        reply_->abort();
        delete reply_;
    }
}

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

    // An explicit choice either way, so no proxy from the environment is used behind our back.
    manager_->setProxy(Proxy.isEmpty()
                           ? QNetworkProxy(QNetworkProxy::NoProxy)
                           : QNetworkProxy(QNetworkProxy::HttpProxy, Proxy, ProxyPort.toUShort()));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);  // keeps the reason phrase
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // The body as it is: nothing to unpack, so no small answer can grow into a huge one.
    request.setRawHeader("Accept-Encoding", "identity");

    reply_ = manager_->get(request);
    reply_->setReadBufferSize(kChunkSize);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &THttpCli::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &THttpCli::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &THttpCli::onFinished);
    if (reply_->isFinished())
        QMetaObject::invokeMethod(this, &THttpCli::onFinished, Qt::QueuedConnection);
    silence_.start(timeoutMs_);
    if (!deadline.isForever())
        deadline_.start(static_cast<int>(
            std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max())));
}

void THttpCli::Abort() {
    if (reply_) fail(httperrAborted, QStringLiteral("Connection aborted on request"));
}

void THttpCli::onMetaData() {
    silence_.start(timeoutMs_);
    contentLength_ =
        qMax<qint64>(0, reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    refusesEncoding();
}

// A good response whose body comes encoded although none was accepted cannot be read: it ends
// the request as failed. True when it did.
bool THttpCli::refusesEncoding() {
    if (!reply_ || error_ != httperrNone) return false;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed();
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
    while (reply_ && error_ == httperrNone && reply_->bytesAvailable() > 0) {
        const QByteArray chunk = reply_->read(kChunkSize);
        if (chunk.isEmpty()) break;
        rcvdCount_ += chunk.size();
        if (OnDocData) OnDocData(this, chunk.constData(), chunk.size());
        if (!reply_ || error_ != httperrNone) return;  // aborted from inside the handler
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
    if (reply_)
        reply_->abort();  // emits finished
    else
        QMetaObject::invokeMethod(this, &THttpCli::onFinished, Qt::QueuedConnection);
}

void THttpCli::onFinished() {
    silence_.stop();
    deadline_.stop();
    if (!busy_ || ended_ || (reply_ && !reply_->isFinished())) return;
    ended_ = true;
    if (reply_ && error_ == httperrNone) onReadyRead();  // whatever is still buffered

    const QNetworkReply::NetworkError error = reply_ ? reply_->error() : QNetworkReply::NoError;
    const QVariant status =
        reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (error_ == httperrNone && (error == QNetworkReply::NoError ||
                                  (status.isValid() && IsStatusError(error, status.toInt())))) {
        statusCode_ = status.toInt();
        reasonPhrase_ = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (statusCode_ > 200 && reasonPhrase_.isEmpty())
            reasonPhrase_ = QStringLiteral("HTTP status %1").arg(statusCode_);
    } else {
        if (error_ == httperrNone) {
            switch (error) {
                case QNetworkReply::HostNotFoundError:
                    error_ = httperrHostNotFound;
                    failReason_ = QStringLiteral("can't resolve hostname to IP address");
                    break;
                case QNetworkReply::ConnectionRefusedError:
                    error_ = httperrConnectionRefused;
                    failReason_ = QStringLiteral("Connection refused");
                    break;
                case QNetworkReply::RemoteHostClosedError:
                    error_ = httperrConnectionClosed;
                    failReason_ = QStringLiteral("Connection closed by the server");
                    break;
                case QNetworkReply::TimeoutError:
                    error_ = httperrTimedOut;
                    failReason_ = QStringLiteral("Connection timed out");
                    break;
                default:
                    error_ = httperrOther;
                    failReason_ = reply_->errorString();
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
    if (!reply_) return;
    disconnect(reply_, nullptr, this, nullptr);
    reply_->deleteLater();
    reply_ = nullptr;
}

void THttpCli::deliverDone() {
    busy_ = false;
    const quint16 error = error_;
    if (TRequestDone handler = OnRequestDone) handler(this, httpGET, error);
}

}  // namespace tenvara
