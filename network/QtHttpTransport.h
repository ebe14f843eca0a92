// HttpTransport over one QNetworkAccessManager.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "platform/NetworkServices.h"

namespace tenvara {

// Runs one GET at a time: get drops any earlier reply, and each reader returns an empty or zero
// value while no reply is held.
class QtHttpTransport : public HttpTransport {
public:
    QtHttpTransport();
    ~QtHttpTransport() override;

    void get(const QUrl& url, const QString& proxyHost, quint16 proxyPort, qint64 readBufferSize,
             Handlers handlers) override;
    bool hasReply() const override { return reply_ != nullptr; }
    bool isFinished() const override { return reply_ && reply_->isFinished(); }
    void abort() override;
    void drop() override;

    qint64 bytesAvailable() const override { return reply_ ? reply_->bytesAvailable() : 0; }
    QByteArray read(qint64 maxSize) override {
        return reply_ ? reply_->read(maxSize) : QByteArray();
    }
    QVariant statusCode() const override;
    QString reasonPhrase() const override;
    qint64 contentLength() const override;
    QByteArray rawHeader(const QByteArray& name) const override;
    Failure failure() const override;
    QString errorString() const override { return reply_ ? reply_->errorString() : QString(); }

private:
    // Set to manual redirects, and its proxy is chosen anew on each get.
    QNetworkAccessManager manager_;
    // Guarded pointer: it reads as null once the reply is deleted, so the readers never touch a
    // freed reply.
    QPointer<QNetworkReply> reply_;
};

}  // namespace tenvara
