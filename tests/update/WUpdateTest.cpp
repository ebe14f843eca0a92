// The update-check dialog with the program's update component, fetching through a proxy on
// loopback: the three ways a check ends, what each opening sends, and freeing on close.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "tests/support/LoopbackHttpServer.h"
#include "update/ProgramWebFileInfo.h"
#include "update/WUpdate.h"
#include "update/WaitDialog.h"
#include "update/WebFileInfo.h"

using namespace tenvara;
using tenvara::test::LoopbackHttpServer;

namespace {

// The main window's referral tag, and the address the dialog points the component at with it,
// as the proxy receives it.
const QString kReferralTag = "?ref=tnv1500Free";
// Built from kReferralTag with frmUpdate appended, matching the home address the creation test
// checks; each fetching test serves its page under this target.
const QByteArray kPagePath = "/freetnv.htm?ref=tnv1500FreefrmUpdate";

// Builds a small info page with date and url items; a null version leaves the version item out,
// while an empty but non-null one would still write it with an empty value.
QByteArray PageWithVersion(const QByteArray& version) {
    QByteArray page =
        "<HTML><HEAD>\n<META HTTP-EQUIV=\"date\" CONTENT=\"May 2, 2005\">\n"
        "<META HTTP-EQUIV=\"url\" CONTENT=\"http://www.brackenfold.example/tnv.exe\">\n";
    if (!version.isNull()) page += "<META HTTP-EQUIV=\"version\" CONTENT=\"" + version + "\">\n";
    return page + "</HEAD></HTML>\n";
}

// Colours are compared through the WindowText role of each label's palette, so a colour set any
// other way would not be seen here.
QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// The text as the label presents it (to the eye and to a screen reader): with markup rendered
// when the label takes it as rich text.
QString ShownText(QLabel* label) {
    // Goes through the accessibility interface because text() returns the raw string whatever the
    // label's format; only the accessible name shows whether markup was rendered. A missing
    // interface gives an empty string, which fails any comparison with real text.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
    return shown ? shown->text(QAccessible::Name) : QString();
}

class WUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must be listening before its port is handed to the component as the proxy
        // port below.
        ASSERT_TRUE(server.start());
        Application::instance().setTitle("Tenvara");  // as the program entry sets it
        // The application-wide handler, which the component passes every other error on to.
        Application::instance().setOnException(
            {[this](QObject*, const std::exception& e) { otherErrors.push_back(e.what()); },
             &otherErrors});
        // The program's own tags and settings come first; the proxy host and port are set after
        // them so every fetch goes to the loopback server.
        ConfigureProgramWebFileInfo(*info);
        info->SetProxyHost("127.0.0.1");
        info->SetProxyPort(server.port());
    }

    void TearDown() override {
        // info is freed before the handler is removed, and deferred deletions run before the
        // window check, so dialogs that free themselves with deleteLater are gone by then and only
        // a real leftover fails.
        delete info;
        Application::instance().setOnException({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
    }

    // Opens the dialog as its opener does, lets the check run, and closes it with OK.
    void OpenAndCheck() {
        // frmUpdate is assigned as the opener assigns it, and dialog tracks the same form; both
        // must read null once closing has freed it.
        frmUpdate = new TfrmUpdate(*info, kReferralTag, nullptr);
        dialog = frmUpdate;
        // The server's request list grows over every opening in one test, so an opening counts as
        // checked only once the list holds more requests than it did before this opening.
        const int requestsBefore = server.requestTargets().size();
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        // Runs inside the event loop that exec starts below. The check counts as ended once a new
        // request has arrived, no wait dialog is open at top level and the busy cursor is gone;
        // after 10000 ms it gives up and records a timeout instead.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            bool waiting = false;
            for (QWidget* widget : QApplication::topLevelWidgets())
                waiting = waiting || qobject_cast<TWaitDialog*>(widget);
            const bool checked = server.requestTargets().size() > requestsBefore && !waiting &&
                                 !QApplication::overrideCursor();
            if (checked || clock.elapsed() > 10000) {
                poll.stop();
                timedOut = !checked;
                // The labels are read before Close is clicked because closing frees the dialog;
                // the click is also what makes exec return.
                captured = {dialog->lblUpdateStatus->text(),
                            dialog->lblVersion->text(),
                            dialog->lblDate->text(),
                            dialog->btnRetrieveUpdate->isVisibleTo(dialog),
                            TextColour(dialog->lblUpdateStatus),
                            TextColour(dialog->lblVersion),
                            ShownText(dialog->lblVersion),
                            ShownText(dialog->lblDate)};
                dialog->btnClose->click();
            }
        });
        // Polling every 20 ms has to start before exec, which blocks until the dialog closes.
        poll.start(20);
        dialog->exec();
        EXPECT_FALSE(timedOut) << "the check did not end";
        // Running deferred deletions here lets the null checks below show that closing freed the
        // form, whether at once or through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "closing did not free the dialog";
        EXPECT_TRUE(frmUpdate.isNull());
    }

    // What OpenAndCheck records just before closing: raw label texts, whether Retrieve Update
    // would show, two label colours, and the accessible texts that reveal whether markup was
    // rendered.
    struct Shown {
        QString status;
        QString version;
        QString date;
        bool retrieveVisible = false;
        QColor statusColour;
        QColor versionColour;
        QString versionShown;
        QString dateShown;
    };

    LoopbackHttpServer server;
    // Owned by the fixture and deleted in TearDown; each dialog receives it by reference.
    TWebFileInfo* info = new TWebFileInfo;
    std::vector<std::string> otherErrors;  // what reaches the application's handler
    QPointer<TfrmUpdate> dialog;
    Shown captured;
    bool timedOut = false;
    std::vector<MessageBoxRequest> boxes;
    // Answers every message box at once with Ok and records its caption and text, so no box blocks
    // a test and each test can count the boxes that appeared.
    MessageBox::ScopedAnswerer answerer{[this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        return QMessageBox::Ok;
    }};
};

TEST_F(WUpdateTest, CreationFillsTheInstalledVersionAndPointsTheComponentAtThePage) {
    QWidget over;  // the window the dialog is centred over
    over.setGeometry(300, 200, 800, 600);
    QPointer<TfrmUpdate> form = new TfrmUpdate(*info, kReferralTag, &over);
    // Centred over its parent: an 800 by 600 window at 300,200 and a 411 by 220 dialog give 300 +
    // 194 = 494 and 200 + 190 = 390.
    EXPECT_EQ(form->pos(), QPoint(300 + (800 - 411) / 2, 200 + (600 - 220) / 2));
    EXPECT_EQ(form->windowTitle(), "Checking for a New Version ...");
    // The name is the title SetUp gives the application; version and compile date are the
    // installed program's own.
    EXPECT_EQ(form->lblApplicationName->text(), "Tenvara");
    EXPECT_EQ(form->lblCurrentVersion->text(), "1.5.00");
    EXPECT_EQ(form->lblCurrentCompileDate->text(), "April 9, 2004");
    EXPECT_EQ(form->lblUpdateStatus->text(), "Update Status:  Unknown");
    EXPECT_EQ(form->lblVersion->text(), "Status Unknown");
    EXPECT_EQ(TextColour(form->lblVersion), QColor(0xC0, 0xC0, 0xC0));
    // Every label the dialog shows is wide enough for its whole text, in its own font.
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        // Hidden and empty labels are skipped; sizeHint is the width the text needs in the label's
        // font, so a clipped caption fails here.
        if (label->isVisibleTo(form) && !label->text().isEmpty()) {
            EXPECT_GE(label->width(), label->sizeHint().width())
                << label->objectName().toStdString();
        }
    }
    EXPECT_FALSE(form->btnRetrieveUpdate->isVisibleTo(form));
    EXPECT_FALSE(form->btnCheckForUpdate->isVisibleTo(form));
    EXPECT_TRUE(form->btnClose->isVisibleTo(form));
    // Screen readers hear the captions without their blanks and access-key marks.
    const struct {
        QPushButton* button;
        QString name;
        QString description;
    } buttons[] = {{form->btnCheckForUpdate, "Check for Update", ""},
                   {form->btnRetrieveUpdate, "Retrieve Update", ""},
                   {form->btnClose, "OK", "Close Update Wizard"}};
    for (const auto& b : buttons) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(b.button);
        // Each name is the caption with its blanks trimmed and its & mark removed; only Close
        // carries a description.
        EXPECT_EQ(read->text(QAccessible::Name), b.name);
        EXPECT_EQ(read->text(QAccessible::Description), b.description);
    }
    // Creating the dialog sets the component's home address from the referral tag, but no fetch
    // has completed yet, so Active is still false.
    EXPECT_EQ(info->HomeURL(),
              "http://www.brackenfold.example/freetnv.htm?ref=tnv1500FreefrmUpdate");
    EXPECT_FALSE(info->Active());
    // Deleted explicitly before its parent over leaves scope, so TearDown's window check finds
    // nothing behind.
    delete form;
}

TEST_F(WUpdateTest, NewerVersionOnTheServerOffersTheUpdate) {
    // Each is newer than the installed 1.5.00 when compared part by part as numbers; 1.10 shows
    // the comparison is not textual, since as text it would sort before 1.5.00.
    for (const char* version : {"1.5.01", "1.6", "2", "1.10"}) {
        SCOPED_TRACE(version);
        server.servePage(kPagePath, PageWithVersion(version));
        OpenAndCheck();
        EXPECT_EQ(captured.status, "Update Information");
        EXPECT_EQ(captured.statusColour, QColor(Qt::red));
        EXPECT_EQ(captured.version, version);
        EXPECT_EQ(captured.versionColour, QColor(Qt::blue));
        EXPECT_EQ(captured.date, "May 2, 2005");
        EXPECT_TRUE(captured.retrieveVisible);
    }
    // No message box appears when the check finds an update.
    EXPECT_TRUE(boxes.empty());
    // Every opening fetched the page again.
    EXPECT_EQ(server.requestCount(kPagePath), 4);
}

TEST_F(WUpdateTest, SameOrOlderVersionSaysNoUpdate) {
    const QByteArray versions[] = {"1.5.00", "1.5", "1.4.99", "1.5.00.1", QByteArray()};
    for (const QByteArray& version : versions) {
        SCOPED_TRACE(version.isNull() ? "no version item" : version.constData());
        server.servePage(kPagePath, PageWithVersion(version));
        OpenAndCheck();
        EXPECT_EQ(captured.status, "No Update Available");
        EXPECT_EQ(captured.statusColour, QColor(Qt::red));
        EXPECT_EQ(captured.version, QString::fromLatin1(version));
        EXPECT_FALSE(captured.retrieveVisible);
    }
    EXPECT_TRUE(boxes.empty());
}

// Markup in the page is shown as typed, never rendered (no colours, no local pictures).
TEST_F(WUpdateTest, PageValuesAreShownAsPlainText) {
    // versionShown and dateShown come from accessible names, so they equal the typed markup only
    // while the labels keep plain-text format.
    const QByteArray version = "<font color=red>1.6</font>";
    const QByteArray date =
        "May<img src=/usr/share/pixmaps/debian-logo.png> 2, 2005";  // still a date
    server.servePage(kPagePath, "<META HTTP-EQUIV=\"version\" CONTENT=\"" + version +
                                    "\">\n"
                                    "<META HTTP-EQUIV=\"date\" CONTENT=\"" +
                                    date + "\">\n");
    OpenAndCheck();

    EXPECT_EQ(captured.version, version);
    EXPECT_EQ(captured.versionShown, version);
    EXPECT_EQ(captured.date, date);
    EXPECT_EQ(captured.dateShown, date);
}

// A page may hold values of any length up to its size limit; the labels show the start of each.
TEST_F(WUpdateTest, LongPageValuesAreCutForShowing) {
    // Both values are far longer than the 255 characters the labels keep: each shows its first 255
    // followed by an ellipsis, and the check still ends as an update offer.
    const QByteArray version = "1.6." + QByteArray(700'000, '7');
    const QByteArray date = "May 2, " + QByteArray(300'000, ' ') + "2005";  // still a date
    server.servePage(kPagePath, "<META HTTP-EQUIV=\"version\" CONTENT=\"" + version +
                                    "\">\n<META HTTP-EQUIV=\"date\" CONTENT=\"" + date + "\">\n");
    OpenAndCheck();

    EXPECT_EQ(captured.version, QString::fromLatin1(version.left(255)) + u'\u2026');
    EXPECT_EQ(captured.date, QString::fromLatin1(date.left(255)) + u'\u2026');
    EXPECT_EQ(captured.versionShown, captured.version);
    EXPECT_EQ(captured.status, "Update Information");
    EXPECT_TRUE(captured.retrieveVisible);
}

TEST_F(WUpdateTest, FailedCheckShowsTheStatusThenTheReasonAndKeepsStatusUnknown) {
    // A 404 ends the check as a failure: the labels keep their starting Unknown texts, and two
    // boxes follow in order, the status code and then the reason phrase.
    server.serveStatus(kPagePath, 404, "Not Found");
    OpenAndCheck();

    EXPECT_EQ(captured.status, "Update Status:  Unknown");
    EXPECT_EQ(captured.version, "Status Unknown");
    EXPECT_EQ(captured.date, "Status Unknown");
    EXPECT_FALSE(captured.retrieveVisible);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Tenvara");
    EXPECT_EQ(boxes[0].text, "404");
    EXPECT_EQ(boxes[1].caption, "Tenvara");
    EXPECT_EQ(boxes[1].text, "Update Information Could Not Be Retrieved due to:\r\nNot Found");
}

TEST_F(WUpdateTest, DateThatDoesNotConvertReachesTheApplicationsErrorHandler) {
    // Smarch is not a month, so the date fails to convert; that error goes to the application's
    // handler rather than a message box, and the labels stay Unknown.
    server.servePage(kPagePath,
                     "<META HTTP-EQUIV=\"version\" CONTENT=\"1.6\">\n"
                     "<META HTTP-EQUIV=\"date\" CONTENT=\"Smarch 9, 2004\">\n");
    OpenAndCheck();

    EXPECT_EQ(captured.status, "Update Status:  Unknown");
    EXPECT_EQ(captured.version, "Status Unknown");
    EXPECT_FALSE(captured.retrieveVisible);
    EXPECT_EQ(otherErrors.size(), 1u);
    EXPECT_TRUE(boxes.empty());
    // The busy cursor has to be restored even though the check ended in an exception.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
