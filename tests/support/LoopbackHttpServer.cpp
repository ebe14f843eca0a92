/*
 * Serves canned HTTP answers over loopback TCP for tests. Each accepted socket becomes an
 * Exchange, which buffers the request head and asks the server's lookup for an answer once the
 * blank line arrives. It then writes the status, headers and body in the way the answer's mode
 * asks. The lookup records every target and head in arrival order and matches answers by path as
 * they stand when the head arrives. DeflatedZeros builds a single-block deflate stream in a zlib
 * wrapper, with BitWriter packing the bits.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace tenvara::test {

namespace {

// A request head that grows past this many bytes without its blank line gets its connection
// aborted.
constexpr qint64 kMaxRequestHead = 64 * 1024;
// Generated bodies are made and queued this many bytes at a time.
constexpr qint64 kGeneratedChunk = 64 * 1024;

QByteArray PathOf(const QByteArray& target) {
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(target);
        QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        return path.isEmpty() ? QByteArray("/") : path;
    }
    return target;
}

// One connection: reads the request head, then writes the answer as its mode says.
class Exchange : public QObject {
public:
    using Lookup = std::function<HttpAnswer(const QByteArray& target, const QByteArray& head)>;

    // The Exchange is a child of the server and the socket a child of the Exchange, so both go
    // with the server. On disconnect the Exchange deletes itself later, taking the socket with it.
    Exchange(QTcpSocket* socket, LoopbackHttpServer* server, Lookup lookup)
        : QObject(server), socket_(socket), lookup_(std::move(lookup)) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, &Exchange::onReadyRead);
        connect(socket_, &QTcpSocket::bytesWritten, this, &Exchange::onBytesWritten);
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(&drip_, &QTimer::timeout, this, &Exchange::onDrip);
    }

private:
    // Once the answer has started, further input is read and dropped so that it does not pile up
    // in the socket's buffer.
    void onReadyRead() {
        if (answered_) {
            socket_->readAll();
            return;
        }
        head_ += socket_->readAll();
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head_.size() > kMaxRequestHead) socket_->abort();
            return;
        }
        answered_ = true;
        // The target is the second space-separated word of the request line. A line with no second
        // word gives an empty target, which gets the 404 unless "" was served.
        const QList<QByteArray> requestLine = head_.left(head_.indexOf("\r\n")).split(' ');
        answer_ = lookup_(requestLine.value(1), head_.left(end));
        start();
    }

    // Stall writes nothing and leaves the socket open, so the exchange ends only when the client
    // hangs up.
    void start() {
        if (answer_.mode == HttpAnswer::Mode::Stall) return;
        const qint64 length = answer_.mode == HttpAnswer::Mode::Generated ? answer_.generatedSize
                                                                          : answer_.body.size();
        // With an empty reason the status line ends right after the number, with no trailing
        // space.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer_.status);
        if (!answer_.reason.isEmpty()) head += ' ' + answer_.reason;
        head += "\r\nConnection: close\r\n";
        // DropMidBody still announces the full body length, so the client receives fewer bytes
        // than it was promised.
        if (answer_.mode != HttpAnswer::Mode::NoContentLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        for (const auto& [name, value] : answer_.headers) head += name + ": " + value + "\r\n";
        head += "\r\n";
        socket_->write(head);

        switch (answer_.mode) {
            case HttpAnswer::Mode::Normal:
            case HttpAnswer::Mode::NoContentLength:
                socket_->write(answer_.body);
                finish();
                break;
            case HttpAnswer::Mode::DropMidBody:
                socket_->write(answer_.body.left(answer_.dropAfter));
                finish();
                break;
            case HttpAnswer::Mode::Drip:
                drip_.start(answer_.dripIntervalMs);
                break;
            case HttpAnswer::Mode::Generated:
                // The first generated chunk is written here, and the later ones follow from
                // bytesWritten.
                onBytesWritten();
                break;
            case HttpAnswer::Mode::Stall:
                break;
        }
    }

    // Each tick writes the next dripChunk bytes, and sent_ may overshoot the body. Body 5 with
    // chunk 2 gives sent_ of 2, 4, then 6, with mid() returning the single remaining byte; the
    // tick after that finishes.
    void onDrip() {
        if (sent_ >= answer_.body.size()) {
            drip_.stop();
            finish();
            return;
        }
        socket_->write(answer_.body.mid(sent_, answer_.dripChunk));
        sent_ += answer_.dripChunk;
    }

    // Keeps a generated body flowing without holding more than one chunk of it.
    void onBytesWritten() {
        // finishing_ keeps the bytesWritten signals that follow finish() from calling it again.
        if (answer_.mode != HttpAnswer::Mode::Generated || finishing_) return;
        // Refills only once at most one chunk is still queued.
        if (socket_->bytesToWrite() > kGeneratedChunk) return;
        if (sent_ >= answer_.generatedSize) {
            finish();
            return;
        }
        // Example: generatedSize 100000 writes 65536 bytes, then 34464, and the next call finds
        // sent_ equal to the size and finishes.
        const qint64 size = qMin(kGeneratedChunk, answer_.generatedSize - sent_);
        QByteArray chunk(size, Qt::Uninitialized);
        // Each byte comes from its absolute offset, so the body reads the same however it is
        // chunked.
        for (qint64 i = 0; i < size; ++i) chunk[i] = LoopbackHttpServer::GeneratedByte(sent_ + i);
        sent_ += size;
        socket_->write(chunk);
    }

    void finish() {
        finishing_ = true;
        socket_->disconnectFromHost();  // after the pending bytes are sent
    }

    QTcpSocket* socket_;
    Lookup lookup_;
    QByteArray head_;
    HttpAnswer answer_;
    QTimer drip_;
    qint64 sent_ = 0;
    bool answered_ = false;
    bool finishing_ = false;
};

// Writes a deflate stream bit by bit: fields from their lowest bit, Huffman codes from their
// highest.
class BitWriter {
public:
    // Deflate fills each byte from its least significant bit upwards.
    void field(quint32 value, int bits) {
        for (int i = 0; i < bits; ++i) bit((value >> i) & 1);
    }
    void code(quint32 value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bit((value >> i) & 1);
    }
    // A partial last byte is flushed with its unused high bits left zero.
    QByteArray finish() {
        if (used_ > 0) out_ += static_cast<char>(current_);
        current_ = 0;
        used_ = 0;
        return out_;
    }

private:
    void bit(quint32 b) {
        current_ |= b << used_;
        if (++used_ == 8) {
            out_ += static_cast<char>(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    QByteArray out_;
    quint32 current_ = 0;
    int used_ = 0;
};

}  // namespace

// Example: size 600 writes one literal, two 258-byte copies (written becomes 259, then 517) and 83
// more literals. The first literal gives the distance-1 copies a byte to repeat. Size 0 writes no
// literal and no copies, only the end of block.
QByteArray LoopbackHttpServer::DeflatedZeros(qint64 size) {
    // One block with the fixed codes: a literal 0, then copies of 258 bytes from 1 byte back.
    BitWriter bits;
    bits.field(1, 1);                      // the last block
    bits.field(1, 2);                      // fixed Huffman codes
    constexpr quint32 LiteralZero = 0x30;  // 8 bits
    constexpr quint32 Length258 = 0xC5;    // length code 285, 8 bits, no extra bits
    constexpr quint32 Distance1 = 0;       // distance code 0, 5 bits
    qint64 written = 0;
    if (size > 0) {
        bits.code(LiteralZero, 8);
        written = 1;
    }
    for (; size - written >= 258; written += 258) {
        bits.code(Length258, 8);
        bits.code(Distance1, 5);
    }
    for (; written < size; ++written) bits.code(LiteralZero, 8);
    bits.code(0, 7);  // end of block

    // zlib wrapper: header, then the Adler-32 of the zeros (big-endian).
    const quint32 adler = (static_cast<quint32>(size % 65521) << 16) | 1u;
    QByteArray stream = QByteArray("\x78\x01", 2) + bits.finish();
    // For all-zero input, Adler-32's low sum stays 1 and its high sum grows by 1 per byte, hence
    // size mod 65521 in the top half. Three zeros give 0x00030001.
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += static_cast<char>((adler >> shift) & 0xFF);
    return stream;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

// Port 0 lets the system pick a free port, so port() and url() mean something only after this
// returns true.
bool LoopbackHttpServer::start() { return server_.listen(QHostAddress::LocalHost, 0); }

quint16 LoopbackHttpServer::port() const { return server_.serverPort(); }

QString LoopbackHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// A later answer for the same path replaces the earlier one.
void LoopbackHttpServer::serve(const QByteArray& path, const HttpAnswer& answer) {
    answers_.insert(path, answer);
}

void LoopbackHttpServer::servePage(const QByteArray& path, const QByteArray& body) {
    HttpAnswer answer;
    answer.body = body;
    serve(path, answer);
}

void LoopbackHttpServer::serveStatus(const QByteArray& path, int status, const QByteArray& reason,
                                     const QByteArray& body) {
    HttpAnswer answer;
    answer.status = status;
    answer.reason = reason;
    answer.body = body;
    serve(path, answer);
}

// Status 301 gets the reason "Moved Permanently" and any other status gets "Found". The answer has
// no body.
void LoopbackHttpServer::serveRedirect(const QByteArray& path, const QByteArray& location,
                                       int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.reason = status == 301 ? "Moved Permanently" : "Found";
    answer.headers.append({"Location", location});
    serve(path, answer);
}

// Counts every recorded target whose reduced path equals path exactly, scanning all targets on
// each call.
int LoopbackHttpServer::requestCount(const QByteArray& path) const {
    int count = 0;
    for (const QByteArray& target : targets_)
        if (PathOf(target) == path) ++count;
    return count;
}

// Drains every pending connection, since one signal can stand for several.
void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        new Exchange(socket, this, [this](const QByteArray& target, const QByteArray& head) {
            targets_.append(target);
            heads_.append(head);
            // The target and head are recorded before matching, so requests for unknown paths are
            // counted too. Those get a 404 with no body.
            const auto found = answers_.constFind(PathOf(target));
            if (found != answers_.constEnd()) return *found;
            HttpAnswer missing;
            missing.status = 404;
            missing.reason = "Not Found";
            return missing;
        });
    }
}

}  // namespace tenvara::test
