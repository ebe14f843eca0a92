// The HTTP client against a real server on loopback.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTimer>
#include <functional>

#include "tests/support/LoopbackHttpServer.h"
#include "update/HttpCli.h"
#include "update/InfoPage.h"
#include "update/PageBuffer.h"

using namespace tenvara;
using tenvara::test::HttpAnswer;
using tenvara::test::LoopbackHttpServer;

namespace {

// Holds what the done handler saw; doneInsideGet is set if a notification ever arrived while
// GetASync was still running.
struct Outcome {
    int doneCount = 0;
    quint16 error = 0;
    int status = 0;
    QString reason;
    bool doneInsideGet = false;
};

// Each test gets a started loopback server and a client that writes into an in-memory buffer; the
// done handler records the outcome and leaves the local event loop that waitDone runs.
class HttpCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        body.open(QIODevice::ReadWrite);
        client.RcvdStream = &body;
        // Status code and reason phrase are read inside the handler, so they are the values the
        // client holds at the moment it reports done.
        client.OnRequestDone = [this](THttpCli* sender, THttpRequest, quint16 error) {
            EXPECT_EQ(sender, &client);
            ++outcome.doneCount;
            outcome.error = error;
            outcome.status = client.StatusCode();
            outcome.reason = client.ReasonPhrase();
            // The flag is only ever ORed in, so one synchronous notification stays recorded even
            // if later ones come from the event loop.
            outcome.doneInsideGet = outcome.doneInsideGet || insideGet;
            loop.quit();
        };
    }

    // insideGet is true only for the length of the GetASync call, so a done notification fired
    // from inside that call is told apart from one fired later by the event loop.
    void start(const QString& url) {
        client.URL = url;
        insideGet = true;
        client.GetASync();
        insideGet = false;
    }

    // Runs the event loop until the request is reported done, for at most `limitMs`.
    void waitDone(int limitMs = 10000) {
        // QEventLoop::exec clears an earlier quit request, so a notification that came before this
        // point would be lost and the wait would run out its limit; the loop is entered only while
        // nothing has been reported.
        if (outcome.doneCount == 0) {
            QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ASSERT_EQ(outcome.doneCount, 1)
            << "no single done notification within " << limitMs << " ms";
        // A late second notification would show up here.
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome.doneCount, 1);
        // Done must come from the event loop, never from inside GetASync, and the client must be
        // idle again by then.
        EXPECT_FALSE(outcome.doneInsideGet);
        EXPECT_FALSE(client.Busy());
    }

    void get(const QString& url, int limitMs = 10000) {
        start(url);
        waitDone(limitMs);
    }

    LoopbackHttpServer server;
    THttpCli client;
    QBuffer body;
    QEventLoop loop;
    Outcome outcome;
    bool insideGet = false;
};

TEST_F(HttpCliTest, GoodPageLandsInTheStreamWithItsStatus) {
    const QByteArray page =
        "<html>\r\n<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.01\">\r\n</html>\r\n";
    server.servePage("/info.html", page);
    get(server.url("/info.html"));

    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.reason, "OK");
    EXPECT_EQ(body.data(), page);
    // With a Content-Length header, both the received count and the announced length equal the
    // page size.
    EXPECT_EQ(client.RcvdCount(), page.size());
    EXPECT_EQ(client.ContentLength(), page.size());
}

struct StatusCase {
    int status;
    QByteArray reason;
    QString expectedReason;
};

TEST_F(HttpCliTest, ResponseStatusesAreReportedAsTheyCame) {
    const StatusCase cases[] = {
        {404, "Not Found", "Not Found"},
        {500, "Internal Server Error", "Internal Server Error"},
        {204, "No Content", "No Content"},
        {503, "", "HTTP status 503"},  // no reason phrase: the client names the status
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.status);
        // The handler only adds to the outcome, so it is cleared for each case; otherwise
        // doneCount would already be 1 from the case before.
        outcome = {};
        server.serveStatus("/s", c.status, c.reason, "body of the answer");
        get(server.url("/s"));
        EXPECT_EQ(outcome.error, 0);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.reason, c.expectedReason);
    }
}

TEST_F(HttpCliTest, ServerRedirectsAreNotFollowed) {
    server.servePage("/target.html", "target");
    server.serveRedirect("/moved.html", server.url("/target.html").toLatin1());
    get(server.url("/moved.html"));

    // The 302 comes back as the result, and the target was never requested, so the client does not
    // follow redirects.
    EXPECT_EQ(outcome.status, 302);
    EXPECT_EQ(outcome.reason, "Found");
    EXPECT_EQ(server.requestCount("/target.html"), 0);
}

struct FailureCase {
    const char* name;
    std::function<QString(LoopbackHttpServer&, THttpCli&)> arrange;  // returns the address
    quint16 error;
    QString reason;
};

TEST_F(HttpCliTest, FailuresWithoutAResponseBecome404WithTheClientsReason) {
    const FailureCase cases[] = {
        {"closed port",
         [](LoopbackHttpServer&, THttpCli&) {
             // Listening on port 0 lets the system pick a free port; closing the probe right away
             // leaves that port with no listener, which the client sees as a refused connection.
             QTcpServer probe;  // a port that was free a moment ago and has no listener now
             probe.listen(QHostAddress::LocalHost, 0);
             const quint16 port = probe.serverPort();
             probe.close();
             return QStringLiteral("http://127.0.0.1:%1/info.html").arg(port);
         },
         httperrConnectionRefused, "Connection refused"},
        {"unknown host",
         [](LoopbackHttpServer&, THttpCli&) {
             // The .invalid top-level name is reserved and never resolves, so this address gives
             // the host-not-found case without needing a real network.
             return QStringLiteral("http://tenvara-update-check.invalid/info.html");
         },
         httperrHostNotFound, "can't resolve hostname to IP address"},
        {"accepts and never answers",
         [](LoopbackHttpServer& s, THttpCli& c) {
             HttpAnswer stall;
             stall.mode = HttpAnswer::Mode::Stall;
             s.serve("/stall", stall);
             c.SetTimeoutMs(300);
             return s.url("/stall");
         },
         httperrTimedOut, "Connection timed out"},
        {"drops the connection mid-body",
         [](LoopbackHttpServer& s, THttpCli&) {
             HttpAnswer drop;
             drop.mode = HttpAnswer::Mode::DropMidBody;
             drop.body = QByteArray(4000, 'x');
             // Of the 4000-byte body, the server sends 1000 bytes and then closes the connection,
             // which the client must report as closed rather than as a finished page.
             drop.dropAfter = 1000;
             s.serve("/drop", drop);
             return s.url("/drop");
         },
         httperrConnectionClosed, "Connection closed by the server"},
        {"not a web address",
         [](LoopbackHttpServer&, THttpCli&) { return QStringLiteral("file:///etc/hostname"); },
         httperrOther, "Unsupported protocol"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        outcome = {};
        client.SetTimeoutMs(THttpCli::kDefaultTimeoutMs);
        get(c.arrange(server, client));
        EXPECT_EQ(outcome.error, c.error);
        // Whatever the cause, a request that got no response is reported with status 404 and the
        // client's own reason text.
        EXPECT_EQ(outcome.status, 404);
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST_F(HttpCliTest, SilenceLimitRestartsWithEveryPartThatArrives) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = QByteArray(12, 'd');
    drip.dripChunk = 1;
    // Twelve bytes, one every 100 ms, take 1.2 s in all, which is three times the 400 ms limit,
    // yet no gap is longer than 100 ms; success shows the limit counts silence, not total time.
    drip.dripIntervalMs = 100;  // 1.2 s in all, never 400 ms without a byte
    server.serve("/drip", drip);
    client.SetTimeoutMs(400);
    get(server.url("/drip"));

    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(body.data(), drip.body);
}

TEST_F(HttpCliTest, DeadlineEndsARequestHoweverSteadilyItsPartsArrive) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = QByteArray(100, 'd');
    drip.dripChunk = 1;
    // At 50 ms per byte, 100 bytes take 5 s, and the 2 s silence limit never fires, so only the
    // 600 ms deadline passed to GetASync can end the request; elapsed under 4000 ms and a partial
    // body confirm this.
    drip.dripIntervalMs = 50;  // 5 s in all, never 2 s without a byte
    server.serve("/drip", drip);
    client.SetTimeoutMs(2000);
    QElapsedTimer clock;
    clock.start();
    client.URL = server.url("/drip");
    client.GetASync(QDeadlineTimer(600));
    waitDone();

    EXPECT_EQ(outcome.error, httperrTimedOut);
    EXPECT_EQ(outcome.status, 404);
    EXPECT_EQ(outcome.reason, "Connection timed out");
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_LT(body.size(), drip.body.size());

    // The deadline was that request's own: the next one runs to its end.
    outcome = {};
    // Twenty bytes at 50 ms take about 1 s, longer than the earlier 600 ms deadline, so a 200 here
    // shows that deadline did not carry over.
    drip.body = QByteArray(20, 'e');
    server.serve("/drip", drip);
    get(server.url("/drip"));
    EXPECT_EQ(outcome.status, 200);
}

// The client asks for the body as it is. A server that compresses it anyway, and in particular
// a small answer that unpacks to gigabytes, gets a failed request, never a good empty one.
TEST_F(HttpCliTest, CompressedBodyIsNeitherAskedForNorAccepted) {
    // Both a 1000-byte and a 64 MiB unpacked body must be rejected in the same way, whatever size
    // they would unpack to.
    const struct {
        const char* name;
        qint64 unpackedSize;
    } cases[] = {
        {"small", 1000},
        {"compression bomb", 64 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcome = {};
        // The buffer is emptied and rewound for each case, so the empty-body check sees only this
        // case's writes.
        body.buffer().clear();
        body.seek(0);
        HttpAnswer answer;
        answer.body = LoopbackHttpServer::DeflatedZeros(c.unpackedSize);
        answer.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
        server.serve("/packed", answer);
        get(server.url("/packed"));

        EXPECT_NE(outcome.error, 0);
        EXPECT_EQ(outcome.status, 404);
        EXPECT_EQ(outcome.reason, "Unsupported content encoding: deflate");
        EXPECT_TRUE(body.data().isEmpty());
        ASSERT_FALSE(server.requestHeads().isEmpty());
        // Looking for the leading CRLF makes sure the match is the start of a header line in the
        // last request the server received.
        EXPECT_TRUE(server.requestHeads().constLast().contains("\r\nAccept-Encoding: identity"))
            << server.requestHeads().constLast().toStdString();
    }
}

TEST_F(HttpCliTest, SecondRequestWhileOneRunsIsRefused) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = "slow page";
    drip.dripChunk = 3;
    server.serve("/slow", drip);
    server.servePage("/other", "other page");

    // start, not get, leaves the first request running so the second GetASync meets a busy client.
    start(server.url("/slow"));
    client.URL = server.url("/other");
    try {
        client.GetASync();
        FAIL() << "second request was accepted";
    } catch (const EHttpException& e) {
        EXPECT_STREQ(e.what(), "HTTP component is busy");
    }
    waitDone();
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(body.data(), "slow page");
    EXPECT_EQ(server.requestCount("/other"), 0);

    // Once done is reported, the handler itself may start the next request.
    bool chained = false;
    client.OnRequestDone = [&](THttpCli*, THttpRequest, quint16) {
        if (!chained) {
            chained = true;
            client.URL = server.url("/other");
            client.GetASync();
        } else {
            loop.quit();
        }
    };
    body.buffer().clear();
    body.seek(0);
    client.URL = server.url("/other");
    client.GetASync();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(chained);
    EXPECT_EQ(server.requestCount("/other"), 2);
    EXPECT_FALSE(client.Busy());
}

TEST_F(HttpCliTest, AbortEndsTheRequestAsFailedThroughTheEventLoop) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = QByteArray(50, 'a');
    drip.dripChunk = 5;
    server.serve("/download", drip);

    client.OnDocData = [this](THttpCli*, const char*, qint64) {
        // Abort does not report done at once; the client stays busy until the event loop delivers
        // a done with httperrAborted.
        client.Abort();
        EXPECT_TRUE(client.Busy());  // done comes later, from the event loop
    };
    get(server.url("/download"));

    EXPECT_EQ(outcome.error, httperrAborted);
    EXPECT_EQ(outcome.status, 404);
    EXPECT_EQ(outcome.reason, "Connection aborted on request");
    // The part handed to OnDocData when Abort was called never reaches the stream, so the body
    // stays empty.
    EXPECT_TRUE(body.data().isEmpty()) << "the part that arrived with the abort is not written";

    // Abort on an idle client starts nothing and reports nothing, so the count stays at the one
    // earlier notification.
    client.Abort();  // idle: nothing happens
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.doneCount, 1);
}

TEST_F(HttpCliTest, DataNotificationComesBeforeEachPartIsWritten) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = "0123456789abcdefghij";
    drip.dripChunk = 4;
    server.serve("/parts", drip);

    int notifications = 0;
    qint64 total = 0;
    client.OnDocData = [&](THttpCli* sender, const char* buffer, qint64 len) {
        EXPECT_EQ(sender, &client);
        ++notifications;
        total += len;
        // The received count already includes the new part, while the stream is still one part
        // behind: with 4-byte parts, the second notification sees a total of 8 and a body of 4
        // bytes.
        EXPECT_EQ(client.RcvdCount(), total);
        EXPECT_EQ(body.size(), total - len) << "part already written";
        EXPECT_EQ(QByteArray(buffer, len), drip.body.mid(total - len, len));
        EXPECT_EQ(client.ContentLength(), drip.body.size());
    };
    get(server.url("/parts"));

    EXPECT_EQ(outcome.status, 200);
    // At least two notifications are expected for 20 bytes sent in 4-byte parts, though parts may
    // arrive merged.
    EXPECT_GE(notifications, 2);
    EXPECT_EQ(total, drip.body.size());
    EXPECT_EQ(body.data(), drip.body);
}

TEST_F(HttpCliTest, BodyWithoutContentLengthEndsWithTheConnection) {
    HttpAnswer answer;
    answer.mode = HttpAnswer::Mode::NoContentLength;
    answer.body = QByteArray(100000, 'n');
    server.serve("/unsized", answer);
    get(server.url("/unsized"));

    EXPECT_EQ(outcome.status, 200);
    // Without a Content-Length header the announced length stays 0, and the body ends when the
    // server closes the connection, with all 100000 bytes counted.
    EXPECT_EQ(client.ContentLength(), 0);
    EXPECT_EQ(client.RcvdCount(), answer.body.size());
    EXPECT_EQ(body.data(), answer.body);
}

TEST_F(HttpCliTest, LargeBodyStreamsIntoAFileUnchanged) {
    HttpAnswer answer;
    answer.mode = HttpAnswer::Mode::Generated;
    // A 24 MiB body plus 7 bytes does not divide into even blocks, so a lost or repeated tail
    // would show in the size check.
    answer.generatedSize = 24 * 1024 * 1024 + 7;
    server.serve("/setup.exe", answer);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    client.RcvdStream = &file;
    get(server.url("/setup.exe"), 60000);

    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(client.RcvdCount(), answer.generatedSize);
    EXPECT_EQ(client.ContentLength(), answer.generatedSize);
    // QFile buffers its writes, so flushing before reading the size makes the size include every
    // byte written.
    file.flush();
    ASSERT_EQ(file.size(), answer.generatedSize);
    file.seek(0);
    qint64 offset = 0;
    while (!file.atEnd()) {
        // The file is read back 1 MiB at a time and each byte is compared with the byte the server
        // produced at that offset.
        const QByteArray chunk = file.read(1 << 20);
        for (qsizetype i = 0; i < chunk.size(); ++i, ++offset)
            if (chunk[i] != LoopbackHttpServer::GeneratedByte(offset))
                FAIL() << "wrong byte at " << offset;
    }
}

TEST_F(HttpCliTest, StreamThatRefusesDataEndsTheRequestWithItsReason) {
    HttpAnswer answer;
    answer.mode = HttpAnswer::Mode::Generated;
    // One byte more than the page buffer accepts makes the stream refuse a write, and the client
    // ends the request with the stream's own reason text.
    answer.generatedSize = kMaxInfoPageSize + 1;
    server.serve("/huge.html", answer);
    TPageBuffer page(kMaxInfoPageSize);
    client.RcvdStream = &page;
    get(server.url("/huge.html"));

    EXPECT_EQ(outcome.error, httperrWriteFailed);
    EXPECT_EQ(outcome.status, 404);
    EXPECT_EQ(outcome.reason, QStringLiteral("Page larger than %1 bytes").arg(kMaxInfoPageSize));
    EXPECT_LE(page.size(), kMaxInfoPageSize);
}

TEST_F(HttpCliTest, StreamFreedWhileTheRequestRunsIsNoLongerWritten) {
    HttpAnswer drip;
    drip.mode = HttpAnswer::Mode::Drip;
    drip.body = QByteArray(40, 'f');
    drip.dripChunk = 8;
    server.serve("/file", drip);
    auto* stream = new QBuffer;
    stream->open(QIODevice::WriteOnly);
    client.RcvdStream = stream;
    client.OnDocData = [&](THttpCli*, const char*, qint64) {
        // With 8-byte parts, the stream is deleted at the second notification, when the count
        // reaches 16; checking RcvdStream makes sure it is deleted only once.
        if (client.RcvdCount() >= 16 && client.RcvdStream)
            delete stream;  // as a failed wait frees it
    };
    get(server.url("/file"));

    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(client.RcvdCount(), drip.body.size());
    // After the stream is deleted the client's RcvdStream reads as null, and the request still
    // finishes with 200 and all 40 bytes counted.
    EXPECT_EQ(client.RcvdStream, nullptr);
}

TEST_F(HttpCliTest, ProxyReceivesTheRequestForTheNamedHost) {
    server.servePage("/info.html", "through the proxy");
    client.Proxy = "127.0.0.1";
    client.ProxyPort = QString::number(server.port());
    get("http://www.brackenfold.example/info.html");

    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(body.data(), "through the proxy");
    ASSERT_EQ(server.requestTargets().size(), 1);
    // Through a proxy, the request target is the full URL of the named host, not just its path.
    EXPECT_EQ(server.requestTargets().first(), "http://www.brackenfold.example/info.html");
}

TEST_F(HttpCliTest, ClientFreedWhileARequestRunsReportsNothing) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.serve("/stall", stall);
    auto* temporary = new THttpCli;
    int done = 0;
    temporary->OnRequestDone = [&](THttpCli*, THttpRequest, quint16) { ++done; };
    temporary->URL = server.url("/stall");
    temporary->GetASync();
    QElapsedTimer spin;
    spin.start();
    // The loop waits up to 5 s until the server has seen the request, so the client is deleted
    // while the request is running, not before it has started.
    while (server.requestTargets().isEmpty() && spin.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    delete temporary;
    QCoreApplication::processEvents();
    EXPECT_EQ(done, 0);
}

}  // namespace
