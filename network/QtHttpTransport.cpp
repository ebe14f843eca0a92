#include "network/QtHttpTransport.h"

#include <QNetworkProxy>
#include <QNetworkRequest>

namespace tenvara {

namespace {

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

QtHttpTransport::QtHttpTransport() {
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpTransport::~QtHttpTransport() {
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
        delete reply_;
    }
}

void QtHttpTransport::get(const QUrl& url, const QString& proxyHost, quint16 proxyPort,
                          qint64 readBufferSize, Handlers handlers) {
    drop();
    // An explicit choice either way, so no proxy from the environment is used behind our back.
    manager_.setProxy(proxyHost.isEmpty()
                          ? QNetworkProxy(QNetworkProxy::NoProxy)
                          : QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost, proxyPort));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);  // keeps the reason phrase
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // The body as it is: nothing to unpack, so no small answer can grow into a huge one.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = manager_.get(request);
    reply->setReadBufferSize(readBufferSize);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, handlers.metaDataChanged);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, handlers.readyRead);
    QObject::connect(reply, &QNetworkReply::finished, reply, handlers.finished);
    reply_ = reply;
    if (reply->isFinished())
        QMetaObject::invokeMethod(
            reply, [reply, finished = std::move(handlers.finished)] { finished(); },
            Qt::QueuedConnection);
}

void QtHttpTransport::abort() {
    if (reply_) reply_->abort();  // emits finished
}

void QtHttpTransport::drop() {
    if (!reply_) return;
    // Dropped from inside one of its own handlers, so deleted only once that has returned;
    // deleting the reply also cancels a finished report still queued for it.
    reply_->disconnect();
    reply_->deleteLater();
    reply_ = nullptr;
}

QVariant QtHttpTransport::statusCode() const {
    return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
}

QString QtHttpTransport::reasonPhrase() const {
    return reply_ ? reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                  : QString();
}

qint64 QtHttpTransport::contentLength() const {
    return reply_
               ? qMax<qint64>(0, reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong())
               : 0;
}

QByteArray QtHttpTransport::rawHeader(const QByteArray& name) const {
    return reply_ ? reply_->rawHeader(name) : QByteArray();
}

HttpTransport::Failure QtHttpTransport::failure() const {
    if (!reply_) return Failure::None;
    const QNetworkReply::NetworkError error = reply_->error();
    const QVariant status = statusCode();
    if (error == QNetworkReply::NoError ||
        (status.isValid() && IsStatusError(error, status.toInt())))
        return Failure::None;
    switch (error) {
        case QNetworkReply::HostNotFoundError:
            return Failure::HostNotFound;
        case QNetworkReply::ConnectionRefusedError:
            return Failure::ConnectionRefused;
        case QNetworkReply::RemoteHostClosedError:
            return Failure::ConnectionClosed;
        case QNetworkReply::TimeoutError:
            return Failure::TimedOut;
        default:
            return Failure::Other;
    }
}

}  // namespace tenvara
