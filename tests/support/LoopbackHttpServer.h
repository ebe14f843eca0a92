// A small HTTP/1.1 server on 127.0.0.1 for tests: each path gets a canned answer, and the
// answer can misbehave on purpose (stall, drop the connection, drip slowly, omit the length,
// send a compressed body nobody asked for). Every connection gets one answer and is then closed.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

namespace tenvara::test {

struct HttpAnswer {
    enum class Mode {
        Normal,           // status line, headers, Content-Length, body
        NoContentLength,  // no Content-Length: the body ends when the connection closes
        Stall,            // accept the connection, read the request, never answer
        DropMidBody,      // announce the whole body, send dropAfter bytes of it, close
        Drip,             // send the body dripChunk bytes every dripIntervalMs
        Generated,        // a body of generatedSize bytes made on the fly (GeneratedByte)
    };

    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Mode mode = Mode::Normal;
    qint64 dropAfter = 0;
    int dripChunk = 1;
    int dripIntervalMs = 20;
    qint64 generatedSize = 0;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const;
    // "http://127.0.0.1:<port><path>"
    QString url(const QString& path) const;

    void serve(const QByteArray& path, const HttpAnswer& answer);
    void servePage(const QByteArray& path, const QByteArray& body);
    void serveStatus(const QByteArray& path, int status, const QByteArray& reason,
                     const QByteArray& body = {});
    void serveRedirect(const QByteArray& path, const QByteArray& location, int status = 302);

    // Requests received so far for a path (the path of an absolute-form target counts too).
    int requestCount(const QByteArray& path) const;
    // Request targets exactly as they arrived, in order.
    QList<QByteArray> requestTargets() const { return targets_; }
    // Request heads (request line and header lines) as they arrived, in order.
    QList<QByteArray> requestHeads() const { return heads_; }

    // Byte at an offset of a generated body.
    static char GeneratedByte(qint64 offset) { return static_cast<char>('a' + offset % 26); }

    // `size` zero bytes as a "deflate" content encoding (a zlib stream), about 160 times
    // smaller than what it unpacks to: served with "Content-Encoding: deflate", a compression
    // bomb.
    static QByteArray DeflatedZeros(qint64 size);

private:
    void onNewConnection();

    QTcpServer server_;
    QHash<QByteArray, HttpAnswer> answers_;
    QList<QByteArray> targets_;
    QList<QByteArray> heads_;
};

}  // namespace tenvara::test
