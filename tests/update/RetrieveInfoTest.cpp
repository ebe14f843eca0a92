// TWebFileInfo's fetch of the product information page, against a real server on loopback:
// the modal wait, the results, the failures and their boxes, redirects named by the page, and
// the hold on the application's exception event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <vector>

#include "calc/Exceptions.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/LoopbackHttpServer.h"
#include "update/HttpCli.h"
#include "update/ProgramWebFileInfo.h"
#include "update/WaitDialog.h"
#include "update/WebFileInfo.h"

namespace tenvara {
class WebFileInfoTestAccess {
public:
    // Makes the shared client ahead of the first fetch, so that a test can shorten its limit.
    static THttpCli& Client(TWebFileInfo& info) {
        // HttpClient() is dereferenced below, which relies on PrepareHttpClient having made the
        // shared client.
        info.PrepareHttpClient();
        return *TWebFileInfo::HttpClient();
    }
};
}  // namespace tenvara

using namespace tenvara;
using tenvara::test::HttpAnswer;
using tenvara::test::LoopbackHttpServer;

namespace {

// Each item sits on its own CRLF-ended line because only one item per line is read, as the
// two-items-on-one-line case shows. The date reads as 38086, and the url's last part gives the
// download file name.
const QByteArray kGoodPage =
    "<HTML><HEAD>\r\n"
    "<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.01\">\r\n"
    "<META HTTP-EQUIV=\"date\" CONTENT=\"April 9, 2004\">\r\n"
    "<META HTTP-EQUIV=\"url\" CONTENT=\"http://www.brackenfold.example/files/tnv1501.exe\">\r\n"
    "<META HTTP-EQUIV=\"readme\" CONTENT=\"http://www.brackenfold.example/readme.txt\">\r\n"
    "<META HTTP-EQUIV=\"name\" CONTENT=\"Tenvara\">\r\n"
    "<META HTTP-EQUIV=\"runparams\" CONTENT=\"/silent\">\r\n"
    "</HEAD><BODY>Tenvara</BODY></HTML>\r\n";

// The application's handler while a test runs; the component saves it when it takes its hold.
struct BaseHandler {
    // Records the what() text of each exception that reaches the application's own handler. A test
    // can then tell whether the component passed an error on or handled it itself.
    std::vector<std::string> seen;
};

// A TWaitDialog still among the top-level widgets after RetrieveInfo returns means a wait was left
// open.
bool WaitDialogExists() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TWaitDialog*>(widget)) return true;
    return false;
}

class RetrieveInfoTest : public ::testing::Test {
protected:
    // The handler is installed with &base as its owner. Tests compare onException().owner against
    // &base and info to see whether the component's hold has replaced it.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ConfigureProgramWebFileInfo(*info);

        Application::instance().setOnException(
            {[this](QObject*, const std::exception& e) { base.seen.push_back(e.what()); }, &base});

        // 15 s lies above the 10 s WaitUntil limit and above every client timeout the tests set,
        // so the watchdog fires only when a wait would otherwise hang.
        watchdog.start(15000);
    }

    void TearDown() override {
        // However its requests ended, the client holds no stream and no data notification, and
        // the component keeps no stream.
        if (THttpCli* client = TWebFileInfo::HttpClient()) {
            EXPECT_EQ(client->RcvdStream, nullptr);
            EXPECT_FALSE(client->OnDocData);
        }
        if (info) {
            EXPECT_TRUE(info->findChildren<QIODevice*>(Qt::FindDirectChildrenOnly).isEmpty());
        }
        // Deleting the component first lets it hand back the handler it saved, and only then is
        // the handler cleared. A test that already deleted it left info null, and deleting null
        // does nothing.
        delete info;
        Application::instance().setOnException({});
        // Objects scheduled for deferred deletion are destroyed here, so the top-level widget
        // check below does not count them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(watchdog.fired()) << "a wait did not end by itself";
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a dialog was left behind";
    }

    // SetHomeURL clears Active, so each call makes a fresh fetch instead of returning the earlier
    // result.
    bool Retrieve(const QString& url) {
        info->SetHomeURL(url);
        return info->RetrieveInfo();
    }

    // Runs the event loop until `done` holds, for at most `limitMs`.
    static bool WaitUntil(const std::function<bool()>& done, int limitMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The condition is checked once more after the loop, so a condition that came true during
        // the last pass still counts.
        return done();
    }

    LoopbackHttpServer server;
    // Created per test and deleted in TearDown. A test that deletes it itself must set it to null
    // so TearDown skips the component checks.
    TWebFileInfo* info = new TWebFileInfo;
    BaseHandler base;
    std::vector<MessageBoxRequest> boxes;
    // Records every message box and answers it with Ok at once. No box opens a modal loop, and
    // each test can check caption, text and icon.
    MessageBox::ScopedAnswerer answerer{[this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        return QMessageBox::Ok;
    }};
    test::DialogWatchdog watchdog;  // ends a wait that outlives its test
};

TEST_F(RetrieveInfoTest, GoodPageFillsTheResultsAndIsNotFetchedAgainWhileActive) {
    server.servePage("/freetnv.htm", kGoodPage);

    // RetrieveInfo returns only after the page is read and the wait dialog is gone, so the results
    // can be checked at once.
    EXPECT_TRUE(Retrieve(server.url("/freetnv.htm")));

    EXPECT_TRUE(info->Active());
    EXPECT_EQ(info->LastError(), "");
    EXPECT_EQ(info->ProductVersion(), "1.5.01");
    EXPECT_EQ(info->ProductDateStr(), "April 9, 2004");
    EXPECT_EQ(info->ProductDate(), 38086);  // 9 April 2004
    EXPECT_EQ(info->DownloadURL(), "http://www.brackenfold.example/files/tnv1501.exe");
    EXPECT_EQ(info->DownloadFileName(), "tnv1501.exe");
    EXPECT_EQ(info->ProductReadMe(), "http://www.brackenfold.example/readme.txt");
    EXPECT_EQ(info->ProductName(), "Tenvara");
    EXPECT_EQ(info->RunParams(), "/silent");
    EXPECT_TRUE(info->IsNewVersion());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(WaitDialogExists());
    // The hold stays after the fetch, with the application's handler saved behind it.
    EXPECT_EQ(Application::instance().onException().owner, info);

    // While Active, RetrieveInfo returns true without a request, so the server's count stays at
    // one.
    EXPECT_TRUE(info->RetrieveInfo());
    EXPECT_EQ(server.requestCount("/freetnv.htm"), 1);

    // An accepted address clears Active: the next call fetches again.
    info->SetHomeURL(server.url("/freetnv.htm"));
    EXPECT_TRUE(info->RetrieveInfo());
    EXPECT_EQ(server.requestCount("/freetnv.htm"), 2);
}

TEST_F(RetrieveInfoTest, DestroyingTheComponentGivesTheApplicationItsHandlerBack) {
    server.servePage("/freetnv.htm", kGoodPage);
    ASSERT_TRUE(Retrieve(server.url("/freetnv.htm")));
    ASSERT_NE(TWebFileInfo::HttpClient(), nullptr);

    // Deleting the component restores the handler saved when the hold was taken and releases the
    // shared client.
    delete info;
    info = nullptr;
    EXPECT_EQ(Application::instance().onException().owner, &base);
    EXPECT_EQ(TWebFileInfo::HttpClient(), nullptr);
}

// META and HTTP-EQUIV may be in any case, but the item name and CONTENT= must match exactly. Only
// the first item on a line is read, a later line with the same name wins, and a lone CR also ends
// a line. None of these pages counts as a failure or shows a box.
TEST_F(RetrieveInfoTest, PagesAreReadByTheTagAndCaseRules) {
    struct Case {
        const char* name;
        QByteArray page;
        QString version;
        QString url;
    } const cases[] = {
        {"no items at all", "<HTML><BODY>Nothing here</BODY></HTML>", "", ""},
        {"empty page", "", "", ""},
        {"small letters in META HTTP-EQUIV", "<meta http-equiv=\"version\" CONTENT=\"2.0\">", "2.0",
         ""},
        {"tag name in other capitals", "<META HTTP-EQUIV=\"Version\" CONTENT=\"2.0\">", "", ""},
        {"content= in small letters", "<META HTTP-EQUIV=\"version\" content=\"2.0\">", "", ""},
        {"two items on one line",
         "<META HTTP-EQUIV=\"version\" CONTENT=\"2.0\"><META HTTP-EQUIV=\"url\" "
         "CONTENT=\"http://x/y\">",
         "2.0", ""},
        {"same name on two lines",
         "<META HTTP-EQUIV=\"version\" CONTENT=\"2.0\">\n<META HTTP-EQUIV=\"version\" "
         "CONTENT=\"3.0\">",
         "3.0", ""},
        {"lines ended by CR alone",
         "<META HTTP-EQUIV=\"version\" CONTENT=\"2.0\">\r<META HTTP-EQUIV=\"url\" "
         "CONTENT=\"http://x/y\">",
         "2.0", "http://x/y"},
        {"binary bytes and NUL",
         QByteArray("\x00\xff\xfe<META HTTP-EQUIV=\"version\" CONTENT=\"2.0\">\x00", 45), "2.0",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.servePage("/page.htm", c.page);
        EXPECT_TRUE(Retrieve(server.url("/page.htm")));
        EXPECT_TRUE(info->Active());
        EXPECT_EQ(info->ProductVersion(), c.version);
        EXPECT_EQ(info->DownloadURL(), c.url);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RetrieveInfoTest, PageNamingARedirectIsReplacedByItsTarget) {
    server.servePage("/old.htm", "<META HTTP-EQUIV=\"redirect\" CONTENT=\"" +
                                     server.url("/new.htm").toLatin1() +
                                     "\">\n<META HTTP-EQUIV=\"version\" CONTENT=\"9.9\">");
    server.servePage("/new.htm", kGoodPage);

    // The redirecting page's own version 9.9 is dropped: results come only from the target, and
    // the server sees both paths in order.
    EXPECT_TRUE(Retrieve(server.url("/old.htm")));

    EXPECT_TRUE(info->Active());
    EXPECT_EQ(info->ProductVersion(), "1.5.01");
    EXPECT_EQ(server.requestTargets(), (QList<QByteArray>{"/old.htm", "/new.htm"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(WaitDialogExists());
}

TEST_F(RetrieveInfoTest, RedirectToAFailingPageFails) {
    server.servePage("/old.htm", "<META HTTP-EQUIV=\"redirect\" CONTENT=\"" +
                                     server.url("/gone.htm").toLatin1() + "\">");
    server.serveStatus("/gone.htm", 404, "Not Found");

    EXPECT_FALSE(Retrieve(server.url("/old.htm")));

    EXPECT_FALSE(info->Active());
    // The reason and the box come from the target's 404 status, not from the redirecting page.
    EXPECT_EQ(info->LastError(), "Not Found");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "404");
}

TEST_F(RetrieveInfoTest, RedirectLoopEndsAfterTenRedirects) {
    server.servePage("/loop.htm", "<META HTTP-EQUIV=\"redirect\" CONTENT=\"" +
                                      server.url("/loop.htm").toLatin1() +
                                      "\">\n<META HTTP-EQUIV=\"version\" CONTENT=\"9.9\">");

    // The page redirects to itself. The first request plus kMaxRedirects followed redirects are
    // made before the fetch stops. This end shows no box, unlike an HTTP failure, and leaves no
    // results, although each page names a version.
    EXPECT_FALSE(Retrieve(server.url("/loop.htm")));

    EXPECT_FALSE(info->Active());
    EXPECT_EQ(info->LastError(), "Too many redirects");
    EXPECT_EQ(info->ProductVersion(), "");
    EXPECT_EQ(server.requestCount("/loop.htm"), 1 + TWebFileInfo::kMaxRedirects);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(WaitDialogExists());
}

// The box shows the status code, and a failure that has none, such as a refused connection or a
// timeout, shows 404. LastError keeps the client's own text, which is "HTTP status 503" when the
// server gave no reason phrase.
TEST_F(RetrieveInfoTest, FailuresShowTheStatusAndKeepTheClientsReason) {
    struct Case {
        const char* name;
        std::function<QString(LoopbackHttpServer&, THttpCli&)> arrange;
        QString box;
        QString reason;
    } const cases[] = {
        {"404 with its reason",
         [](LoopbackHttpServer& s, THttpCli&) {
             s.serveStatus("/missing.htm", 404, "Not Found", kGoodPage);
             return s.url("/missing.htm");
         },
         "404", "Not Found"},
        {"status without a reason",
         [](LoopbackHttpServer& s, THttpCli&) {
             s.serveStatus("/busy.htm", 503, "", kGoodPage);
             return s.url("/busy.htm");
         },
         "503", "HTTP status 503"},
        {"closed port",
         [](LoopbackHttpServer&, THttpCli&) {
             QTcpServer probe;  // a port that was free a moment ago and has no listener now
             // Listening on port 0 lets the system pick a free port, which is closed again before
             // the request is made.
             probe.listen(QHostAddress::LocalHost, 0);
             const quint16 port = probe.serverPort();
             probe.close();
             return QStringLiteral("http://127.0.0.1:%1/freetnv.htm").arg(port);
         },
         "404", "Connection refused"},
        {"accepts and never answers",
         [](LoopbackHttpServer& s, THttpCli& c) {
             HttpAnswer stall;
             stall.mode = HttpAnswer::Mode::Stall;
             s.serve("/stall.htm", stall);
             // The client is shared across cases, so this shortened timeout would carry over
             // without the reset at the top of the loop.
             c.SetTimeoutMs(300);
             return s.url("/stall.htm");
         },
         "404", "Connection timed out"},
        {"drops the connection",
         [](LoopbackHttpServer& s, THttpCli&) {
             HttpAnswer drop;
             drop.mode = HttpAnswer::Mode::DropMidBody;
             drop.body = kGoodPage;
             drop.dropAfter = 60;
             s.serve("/drop.htm", drop);
             return s.url("/drop.htm");
         },
         "404", "Connection closed by the server"},
        {"page larger than the limit",
         [](LoopbackHttpServer& s, THttpCli&) {
             HttpAnswer huge;
             huge.mode = HttpAnswer::Mode::Generated;
             // 3 MiB, three times the 1048576-byte limit named in the reason.
             huge.generatedSize = 3 * 1024 * 1024;
             s.serve("/huge.htm", huge);
             return s.url("/huge.htm");
         },
         "404", "Page larger than 1048576 bytes"},
        {"compressed although not asked for",
         [](LoopbackHttpServer& s, THttpCli&) {
             HttpAnswer bomb;  // unpacks to 64 MiB
             bomb.body = LoopbackHttpServer::DeflatedZeros(64 * 1024 * 1024);
             // The expected reason names the declared encoding, so the body is refused for that
             // header.
             bomb.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
             s.serve("/bomb.htm", bomb);
             return s.url("/bomb.htm");
         },
         "404", "Unsupported content encoding: deflate"},
    };
    server.servePage("/freetnv.htm", kGoodPage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results of an earlier good fetch are cleared by the failure.
        ASSERT_TRUE(Retrieve(server.url("/freetnv.htm")));
        boxes.clear();
        THttpCli& client = WebFileInfoTestAccess::Client(*info);
        // Restores the default timeout, since an earlier case shortened it on the shared client.
        client.SetTimeoutMs(THttpCli::kDefaultTimeoutMs);

        EXPECT_FALSE(Retrieve(c.arrange(server, client)));

        EXPECT_FALSE(info->Active());
        EXPECT_EQ(info->LastError(), c.reason);
        EXPECT_EQ(info->ProductVersion(), "");
        EXPECT_EQ(info->DownloadURL(), "");
        ASSERT_EQ(boxes.size(), 1u);
        // Failure boxes use the application title as caption and no icon, unlike the warning boxes
        // for missing settings.
        EXPECT_EQ(boxes[0].caption, Application::instance().title());
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
        EXPECT_FALSE(WaitDialogExists());
    }
}

// Parts arriving steadily keep each request alive, but the fetch as a whole, with the pages a
// redirect leads to, ends at its deadline.
TEST_F(RetrieveInfoTest, DeadlineCoversTheWholeRedirectChain) {
    const QByteArray redirect =
        "<META HTTP-EQUIV=\"redirect\" CONTENT=\"" + server.url("/new.htm").toLatin1() + "\">\n";
    HttpAnswer first;  // about 0.2 s
    first.mode = HttpAnswer::Mode::Drip;
    first.body = redirect;
    // size / 4 + 1 splits the body into at most four chunks, so the 50 ms pauses between them add
    // up to about 0.2 s. The 24-way split below gives about 1.2 s the same way.
    first.dripChunk = static_cast<int>(redirect.size() / 4 + 1);
    first.dripIntervalMs = 50;
    server.serve("/old.htm", first);
    HttpAnswer second;  // about 1.2 s
    second.mode = HttpAnswer::Mode::Drip;
    second.body = kGoodPage;
    second.dripChunk = static_cast<int>(kGoodPage.size() / 24 + 1);
    second.dripIntervalMs = 50;
    server.serve("/new.htm", second);
    // With parts every 50 ms, the 1000 ms per-request timeout never fires, so only the page
    // deadline can end the second fetch.
    WebFileInfoTestAccess::Client(*info).SetTimeoutMs(1000);

    EXPECT_EQ(info->PageDeadlineMs(), TWebFileInfo::kDefaultPageDeadlineMs);
    // Under the default deadline, the whole chain of about 1.4 s completes.
    EXPECT_TRUE(Retrieve(server.url("/old.htm"))) << info->LastError().toStdString();
    EXPECT_EQ(info->ProductVersion(), "1.5.01");

    // 900 ms falls inside the second page: 0.2 s for the first page plus 1.2 s for the second
    // exceeds it.
    info->SetPageDeadlineMs(900);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Retrieve(server.url("/old.htm")));

    EXPECT_LT(clock.elapsed(), 3000);
    // One request to /new.htm came from the first fetch. A count of 2 shows the second fetch
    // followed the redirect before the deadline ended it.
    EXPECT_EQ(server.requestCount("/new.htm"), 2)
        << "the deadline ended the fetch before the redirect";
    EXPECT_FALSE(info->Active());
    // Passing the deadline reports the same reason as a client timeout.
    EXPECT_EQ(info->LastError(), "Connection timed out");
    EXPECT_EQ(info->ProductVersion(), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "404");
    EXPECT_FALSE(WaitDialogExists());
}

// The user may end the wait: Escape or the close box abort the request.
TEST_F(RetrieveInfoTest, EscapeOrClosingTheWaitAbortsTheFetch) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.serve("/stall.htm", stall);
    // 5000 ms keeps the client's own timeout from ending the wait first. The 3000 ms bound below
    // then shows that the user's action ended it.
    WebFileInfoTestAccess::Client(*info).SetTimeoutMs(5000);
    const struct {
        const char* name;
        std::function<void(QDialog*)> end;
    } cases[] = {
        {"Escape",
         [](QDialog* wait) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(wait, &press);
         }},
        {"close box", [](QDialog* wait) { wait->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        bool ended = false;
        // The timer fires while RetrieveInfo is still waiting, and it acts only on a TWaitDialog
        // that is visible.
        QTimer::singleShot(300, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* wait = qobject_cast<TWaitDialog*>(widget); wait && wait->isVisible()) {
                    c.end(wait);
                    ended = true;
                }
        });
        QElapsedTimer clock;
        clock.start();

        EXPECT_FALSE(Retrieve(server.url("/stall.htm")));

        EXPECT_TRUE(ended) << "no wait to end";
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_FALSE(info->Active());
        EXPECT_EQ(info->LastError(), "Connection aborted on request");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "404");
        EXPECT_FALSE(WaitDialogExists());
        // The abort leaves the shared client idle, ready for the next case.
        EXPECT_FALSE(TWebFileInfo::HttpClient()->Busy());
    }
}

TEST_F(RetrieveInfoTest, MissingAddressOrTagsAreReportedWithoutARequest) {
    // The first call has no home address; the second has one but empty tags. Neither reaches the
    // server or takes the exception hold, and the box texts use \r as their line break.
    EXPECT_FALSE(info->RetrieveInfo());
    info->InfoTags() = TWfiTags{};
    EXPECT_FALSE(Retrieve(server.url("/freetnv.htm")));

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Missing Home URL");
    EXPECT_EQ(boxes[0].text,
              "Can not retrieve version information\rbecause no home url was provided.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[1].caption, "Missing Tag Information");
    EXPECT_EQ(boxes[1].text,
              "Can not retrieve version information\rbecause no tag information was provided.");
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(server.requestTargets().isEmpty());
    EXPECT_EQ(Application::instance().onException().owner, &base);  // no hold taken
}

TEST_F(RetrieveInfoTest, ProxyGetsTheRequestForTheHomeAddress) {
    server.servePage("/freetnv.htm", kGoodPage);
    info->SetProxyHost("127.0.0.1");
    info->SetProxyPort(server.port());

    // With a proxy set, the loopback server acting as proxy receives the full address as the
    // request target.
    EXPECT_TRUE(Retrieve("http://www.brackenfold.example/freetnv.htm"));

    EXPECT_EQ(server.requestTargets(),
              QList<QByteArray>{"http://www.brackenfold.example/freetnv.htm"});
}

// A second request while one runs: the client refuses it with an exception, which reaches the
// component's handler through the application's exception event.
TEST_F(RetrieveInfoTest, ClientExceptionEndsTheWaitWithTheExceptionBoxAndReleasesTheHold) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.serve("/stall.htm", stall);
    WebFileInfoTestAccess::Client(*info).SetTimeoutMs(1000);
    bool secondStarted = false;
    // Fires while the first request waits on the stalled page. dispatch runs the second
    // RetrieveInfo inside an event handler, and the busy client's exception there goes to the
    // component's handler, not the base one.
    QTimer::singleShot(200, [this, &secondStarted] {
        secondStarted = WaitDialogExists();
        Application::dispatch(info, [this] { info->RetrieveInfo(); });
    });

    EXPECT_FALSE(Retrieve(server.url("/stall.htm")));

    EXPECT_TRUE(secondStarted) << "the second request did not come during the wait";
    EXPECT_FALSE(info->Active());
    EXPECT_EQ(info->LastError(), "HTTP component is busy");
    ASSERT_EQ(boxes.size(), 1u);
    // The exception ends the wait, is shown in an Exception box with a warning icon, and hands the
    // handler back to base, which never sees it.
    EXPECT_EQ(boxes[0].caption, "Exception");
    EXPECT_EQ(boxes[0].text,
              "Error retrieving update information.\rException: HTTP component is busy.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Application::instance().onException().owner, &base);
    EXPECT_TRUE(base.seen.empty());

    // Once the first request has ended, the next fetch works and takes the hold again.
    ASSERT_TRUE(WaitUntil([] { return !TWebFileInfo::HttpClient()->Busy(); }));
    server.servePage("/freetnv.htm", kGoodPage);
    EXPECT_TRUE(Retrieve(server.url("/freetnv.htm")));
    EXPECT_EQ(Application::instance().onException().owner, info);
}

TEST_F(RetrieveInfoTest, DateThatDoesNotConvertGoesToTheApplicationsHandlerAndEndsTheWait) {
    server.servePage("/freetnv.htm",
                     "<META HTTP-EQUIV=\"version\" CONTENT=\"1.6\">\n"
                     "<META HTTP-EQUIV=\"url\" CONTENT=\"http://x/setup.exe\">\n"
                     "<META HTTP-EQUIV=\"date\" CONTENT=\"April 31, 2004\">");
    info->SetHomeURL(server.url("/freetnv.htm"));

    // As the update-check dialog runs it: inside an event handler.
    Application::dispatch(info, [this] { info->RetrieveInfo(); });

    // The failed date conversion reaches the saved application handler, which records it, and no
    // box is shown. The version and date text read from the page stay set while ProductDate stays
    // 0, and the hold is kept.
    ASSERT_EQ(base.seen.size(), 1u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(info->Active());
    EXPECT_EQ(info->ProductVersion(), "1.6");
    EXPECT_EQ(info->ProductDateStr(), "April 31, 2004");
    EXPECT_EQ(info->ProductDate(), 0);
    EXPECT_EQ(info->DownloadFileName(), "");  // not worked out for this page
    EXPECT_FALSE(WaitDialogExists());
    EXPECT_EQ(Application::instance().onException().owner, info);  // the hold stays
}

}  // namespace
