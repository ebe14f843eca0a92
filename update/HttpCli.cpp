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

THttpCli::THttpCli(QObject* owner) : QObject(owner), FManager(new QNetworkAccessManager(this)) {
    FManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    FSilence.setSingleShot(true);
    connect(&FSilence, &QTimer::timeout, this, &THttpCli::onSilence);
    FDeadline.setSingleShot(true);
    connect(&FDeadline, &QTimer::timeout, this, &THttpCli::onSilence);
}

THttpCli::~THttpCli() {
    FSilence.stop();
    FDeadline.stop();
    if (FReply) {
        disconnect(FReply, nullptr, this, nullptr);
        FReply->abort();
        delete FReply;
    }
}

void THttpCli::GetASync(QDeadlineTimer deadline) {
    if (FBusy) throw EHttpException("HTTP component is busy");

    FBusy = true;
    FEnded = false;
    FError = httperrNone;
    FFailReason.clear();
    FStatusCode = 0;
    FReasonPhrase.clear();
    FRcvdCount = 0;
    FContentLength = 0;

    const QUrl url(URL);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) {
        // Only web addresses: a page must not make the client read local files or resources.
        fail(httperrOther, QStringLiteral("Unsupported protocol"));
        return;
    }

    // An explicit choice either way, so no proxy from the environment is used behind our back.
    FManager->setProxy(Proxy.isEmpty()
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

    FReply = FManager->get(request);
    FReply->setReadBufferSize(kChunkSize);
    connect(FReply, &QNetworkReply::metaDataChanged, this, &THttpCli::onMetaData);
    connect(FReply, &QNetworkReply::readyRead, this, &THttpCli::onReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &THttpCli::onFinished);
    if (FReply->isFinished())
        QMetaObject::invokeMethod(this, &THttpCli::onFinished, Qt::QueuedConnection);
    FSilence.start(FTimeoutMs);
    if (!deadline.isForever())
        FDeadline.start(static_cast<int>(
            std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max())));
}

void THttpCli::Abort() {
    if (FReply) fail(httperrAborted, QStringLiteral("Connection aborted on request"));
}

void THttpCli::onMetaData() {
    FSilence.start(FTimeoutMs);
    FContentLength =
        qMax<qint64>(0, FReply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    refusesEncoding();
}

// A good response whose body comes encoded although none was accepted cannot be read: it ends
// the request as failed. True when it did.
bool THttpCli::refusesEncoding() {
    if (!FReply || FError != httperrNone) return false;
    const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray encoding = FReply->rawHeader("Content-Encoding").trimmed();
    if (status < 200 || status >= 300 || encoding.isEmpty() ||
        encoding.compare("identity", Qt::CaseInsensitive) == 0)
        return false;
    fail(httperrOther,
         QStringLiteral("Unsupported content encoding: %1").arg(QString::fromLatin1(encoding)));
    return true;
}

void THttpCli::onReadyRead() {
    FSilence.start(FTimeoutMs);
    if (refusesEncoding()) return;
    while (FReply && FError == httperrNone && FReply->bytesAvailable() > 0) {
        const QByteArray chunk = FReply->read(kChunkSize);
        if (chunk.isEmpty()) break;
        FRcvdCount += chunk.size();
        if (OnDocData) OnDocData(this, chunk.constData(), chunk.size());
        if (!FReply || FError != httperrNone) return;  // aborted from inside the handler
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
    if (FError != httperrNone) return;  // the first reason stands
    FError = error;
    FFailReason = reason;
    FSilence.stop();
    FDeadline.stop();
    if (FReply)
        FReply->abort();  // emits finished
    else
        QMetaObject::invokeMethod(this, &THttpCli::onFinished, Qt::QueuedConnection);
}

void THttpCli::onFinished() {
    FSilence.stop();
    FDeadline.stop();
    if (!FBusy || FEnded || (FReply && !FReply->isFinished())) return;
    FEnded = true;
    if (FReply && FError == httperrNone) onReadyRead();  // whatever is still buffered

    const QNetworkReply::NetworkError error = FReply ? FReply->error() : QNetworkReply::NoError;
    const QVariant status =
        FReply ? FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (FError == httperrNone && (error == QNetworkReply::NoError ||
                                  (status.isValid() && IsStatusError(error, status.toInt())))) {
        FStatusCode = status.toInt();
        FReasonPhrase = FReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (FStatusCode > 200 && FReasonPhrase.isEmpty())
            FReasonPhrase = QStringLiteral("HTTP status %1").arg(FStatusCode);
    } else {
        if (FError == httperrNone) {
            switch (error) {
                case QNetworkReply::HostNotFoundError:
                    FError = httperrHostNotFound;
                    FFailReason = QStringLiteral("can't resolve hostname to IP address");
                    break;
                case QNetworkReply::ConnectionRefusedError:
                    FError = httperrConnectionRefused;
                    FFailReason = QStringLiteral("Connection refused");
                    break;
                case QNetworkReply::RemoteHostClosedError:
                    FError = httperrConnectionClosed;
                    FFailReason = QStringLiteral("Connection closed by the server");
                    break;
                case QNetworkReply::TimeoutError:
                    FError = httperrTimedOut;
                    FFailReason = QStringLiteral("Connection timed out");
                    break;
                default:
                    FError = httperrOther;
                    FFailReason = FReply->errorString();
                    break;
            }
        }
        // No usable response, even when a status line came before the failure.
        FStatusCode = 404;
        FReasonPhrase = FFailReason;
    }

    dropReply();
    QMetaObject::invokeMethod(this, &THttpCli::deliverDone, Qt::QueuedConnection);
}

void THttpCli::dropReply() {
    if (!FReply) return;
    disconnect(FReply, nullptr, this, nullptr);
    FReply->deleteLater();
    FReply = nullptr;
}

void THttpCli::deliverDone() {
    FBusy = false;
    const quint16 error = FError;
    if (TRequestDone handler = OnRequestDone) handler(this, httpGET, error);
}

}  // namespace tenvara
