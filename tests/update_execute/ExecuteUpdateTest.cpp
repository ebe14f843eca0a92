// The update procedure of TWebFileInfo against a real server on loopback: the download with its
// progress dialog, cancelling and failing downloads, the read-me, and the refusal of updates
// that do not carry a valid signature from the test's own trust root.
#include <sys/stat.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>

#include "platform/ShellOpen.h"
#include "tests/update_execute/UpdateFixture.h"
#include "update/ProgramWebFileInfo.h"
#include "update/WebFileInfo.h"

namespace tenvara {
// Gives the tests two members of TWebFileInfo. StartRefusal returns the stored reason a start was
// refused, which is empty after a start that went ahead. SetBeforeStart stores a hook in
// beforeStart_, and the swap test below uses that hook to change the download.
class WebFileInfoTestAccess {
public:
    static QString StartRefusal(const TWebFileInfo& info) { return info.startRefusal_; }
    static void SetBeforeStart(TWebFileInfo& info, std::function<void()> hook) {
        info.beforeStart_ = std::move(hook);
    }
};
}  // namespace tenvara

using namespace tenvara;
using namespace tenvara::test;

namespace {

// The permission bits of a file or folder.
mode_t Mode(const QString& path) {
    // The mask 07777 keeps the read, write and execute bits of owner, group and others, plus
    // setuid, setgid and sticky, and drops the file-type bits. A private folder therefore compares
    // equal to 0700. A path that stat cannot read gives 0, which never equals 0700.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The folders that updates were copied into for their start, in the temporary folder.
QStringList PrivateCopies() {
    // QDir::Hidden is passed so that names starting with a dot are listed too. Only the top level
    // of the temporary folder is searched.
    return QDir(ShellOpen::tempPath()).entryList({"tenvara-update-*"}, QDir::Dirs | QDir::Hidden);
}

// A component configured as the program's own, pointed at the loopback server and trusting the
// test's root.
class ExecuteUpdateTest : public UpdateFixture {
protected:
    // The base SetUp runs first. ConfigureProgramWebFileInfo runs before the two setters, so the
    // test's trust root and loopback page replace any value the configuration gave them.
    void SetUp() override {
        UpdateFixture::SetUp();
        ConfigureProgramWebFileInfo(*info);
        info->SetCodeSignature(CodeSignature(root.certificatePem(), kSigner));
        info->SetHomeURL(PageAddress());
    }

    void TearDown() override {
        // A request left running would report to the next test's component.
        if (TWebFileInfo::HttpClient())
            WaitUntil([] { return !TWebFileInfo::HttpClient()->Busy(); });
        // However its requests ended, the client holds no stream and no data notification, and
        // the component keeps no stream.
        if (THttpCli* client = TWebFileInfo::HttpClient()) {
            EXPECT_EQ(client->RcvdStream, nullptr);
            EXPECT_FALSE(client->OnDocData);
        }
        if (info) {
            EXPECT_TRUE(info->findChildren<QIODevice*>(Qt::FindDirectChildrenOnly).isEmpty());
        }
        // Deleting the component before the base TearDown and the widget check destroys every
        // widget parented to it. After that, only windows the test itself left open can fail the
        // last check.
        delete info;
        UpdateFixture::TearDown();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a dialog was left behind";
    }

    // Every progress report as the dialog showed it, with the dialog's number (1 for the first).
    struct Shown {
        int dialog;
        QString downloading;
        QString progress;
        int bar;
        // A maximum of 0 is the busy bar of a download without a length, as the case table notes.
        int barMaximum;
    };
    void RecordProgress() {
        // Each report looks up the open progress dialog and copies its two labels and its bar. A
        // dialog pointer other than the last one seen starts a new number, so the update's
        // download is dialog 1 and the signature's download is dialog 2.
        info->OnDownloadProgress = [this](QObject*, qint32, qint32) {
            TWebDlProgress* dialog = OpenProgressDialog();
            // Reports that arrive while no progress dialog is open are dropped rather than
            // recorded with empty texts.
            if (!dialog) return;
            if (dialog != current) {
                current = dialog;
                ++dialogs;
            }
            shown.push_back({dialogs, dialog->lblDownloading->text(), dialog->lblProgress->text(),
                             dialog->pbarProgress->value(), dialog->pbarProgress->maximum()});
        };
    }
    // The QPointer turns null once the first dialog is destroyed. A second dialog then counts as
    // new even if it is built at the freed address.
    QPointer<TWebDlProgress> current;
    int dialogs = 0;

    TWebFileInfo* info = new TWebFileInfo;
    std::vector<Shown> shown;
};

TEST_F(ExecuteUpdateTest, DownloadShowsItsProgressAndSavesTheFileWithItsSignature) {
    // Worked numbers: 25,000,000 × 100 = 2,500,000,000, which is above 2,147,483,647, while
    // 21,474,836 × 100 = 2,147,483,600 still fits. The second case sends no Content-Length, so its
    // text gives only the count and its bar stays busy.
    const struct {
        HttpAnswer::Mode mode;
        qint64 size;
        const char* lastText;
        int lastBar;
        int barMaximum;  // 0: the busy bar of a download without a length
    } cases[] = {
        // Past 21,474,836 bytes the per cent needs more than 32 bits on the way.
        {HttpAnswer::Mode::Generated, 25'000'000, "25,000,000 of 25,000,000 bytes received.", 100,
         100},
        {HttpAnswer::Mode::NoContentLength, 300'000, "300,000 bytes received.", 0, 0},
    };
    ServePage(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastText);
        HttpAnswer answer;
        answer.mode = c.mode;
        answer.generatedSize = c.size;
        // Only the Generated mode makes its bytes on the server. For the other mode the body is
        // built here from the same GeneratedByte sequence, so the size and last-byte checks hold
        // in both cases.
        if (c.mode != HttpAnswer::Mode::Generated)
            for (qint64 i = 0; i < c.size; ++i) answer.body += LoopbackHttpServer::GeneratedByte(i);
        server.serve(kUpdatePath, answer);
        server.servePage(kSignaturePath, "signature bytes");
        QFile::remove(savePath + ".sig");  // else the replace question comes
        // The box list, the recorded reports and the dialog counter are reset for each case,
        // because both cases share one component and one fixture.
        boxes.clear();
        shown.clear();
        dialogs = 0;
        RecordProgress();

        EXPECT_TRUE(info->ExecuteUpdate());

        // Only these two questions appear. The removed signature file spares the replace question,
        // and no error box came.
        EXPECT_EQ(Captions(), QStringList({"Update Available", "Install Update"}));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().downloading, "Downloading Update");
        // The update's own dialog; the signature follows in a second one.
        const Shown last = *std::find_if(shown.rbegin(), shown.rend(),
                                         [](const Shown& s) { return s.dialog == 1; });
        EXPECT_EQ(shown.back().dialog, 2);
        EXPECT_EQ(last.progress, c.lastText);
        EXPECT_EQ(last.barMaximum, c.barMaximum);
        EXPECT_EQ(last.bar, c.lastBar);
        // Within the update's dialog the bar must never move back. The walk stops at the first
        // report of dialog 2, whose bar starts again for the signature.
        int previous = 0;
        for (const Shown& report : shown) {
            if (report.dialog != 1) break;
            EXPECT_GE(report.bar, previous) << "the bar moved back";
            previous = report.bar;
        }
        EXPECT_EQ(info->LocalFileName(), savePath);
        const QByteArray saved = ReadAll(savePath);
        // The ASSERT stops the case on a wrong size. That keeps back() off an empty array and
        // makes index c.size − 1 the last byte.
        ASSERT_EQ(saved.size(), c.size);
        EXPECT_EQ(saved.back(), LoopbackHttpServer::GeneratedByte(c.size - 1));
        EXPECT_EQ(ReadAll(savePath + ".sig"), "signature bytes");
        EXPECT_EQ(info->LastError(), "");
    }

    // There is one save request per case. The front one belongs to the first case and shows what
    // the save dialog is opened with.
    ASSERT_EQ(saveRequests.size(), 2u);
    const SaveFileRequest& request = saveRequests.front();
    // Descriptions and patterns alternate, separated by bars. filterIndex counts entries from 1,
    // as the extension test below shows: 1 gives .EXE and 2 gives .ZIP.
    EXPECT_EQ(request.filter, "Application (*.EXE)|*.EXE|Zipped File|*.ZIP|All Files (*.*)|*.*");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.fileName, "tnv1501.exe");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_EQ(request.caption, "");
    EXPECT_EQ(request.defaultExtension, "");
}

TEST_F(ExecuteUpdateTest, QuestionsNameTheVersionsAndTheProgram) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    server.servePage(kSignaturePath, "sig");
    info->ExecuteUpdate();
    ASSERT_EQ(boxes.size(), 2u);
    // Lines inside a box text are separated by a lone carriage return.
    EXPECT_EQ(boxes[0].text,
              "Current version is 1.5.00.\rVersion 1.5.01 is available.\rDownload the update?");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[1].text, "Do you want to install the update now?\rThis will close Tenvara.");
    EXPECT_EQ(boxes[1].icon, QMessageBox::Question);

    // Without leaving the program the question does not mention it; without running, none.
    info->SetOptions({wfioRunUpdate});
    boxes.clear();
    // The signature saved by the previous call is removed, or a replace question would add a third
    // box.
    QFile::remove(savePath + ".sig");
    info->ExecuteUpdate();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Do you want to install the update now?");
    info->SetOptions({});
    boxes.clear();
    QFile::remove(savePath + ".sig");
    // The result is true although no install question followed the first box, since the download
    // went through.
    EXPECT_TRUE(info->ExecuteUpdate());
    EXPECT_EQ(Captions(), QStringList({"Update Available"}));
}

// The questions and the save dialog show the start of an overlong version and file name.
TEST_F(ExecuteUpdateTest, LongPageValuesAreCutInTheQuestionsAndTheSaveDialog) {
    // Worked cut: version.left(255) is "1.5.01." followed by 248 threes, so 7 + 248 = 255
    // characters, and the box adds an ellipsis after them.
    const QByteArray version = "1.5.01." + QByteArray(500'000, '3');
    const QByteArray name = QByteArray(300'000, 'n') + ".exe";
    server.servePage("/freetnv.htm", "<META HTTP-EQUIV=\"version\" CONTENT=\"" + version +
                                         "\">\r\n<META HTTP-EQUIV=\"url\" CONTENT=\"" +
                                         server.url("/files/" + name).toUtf8() + "\">\r\n");
    // The download question is answered Yes so that the save step is reached. The scoped answerer
    // records the request and returns a default result, and the false result of ExecuteUpdate
    // shows that this result was taken as a cancel.
    downloadAnswer = QMessageBox::Yes;
    SaveFileDialog::ScopedAnswerer cancel([&](const SaveFileRequest& request) {
        saveRequests.push_back(request);
        return SaveFileResult{};
    });

    EXPECT_FALSE(info->ExecuteUpdate());

    ASSERT_EQ(Captions(), QStringList({"Update Available"}));
    EXPECT_EQ(boxes[0].text, "Current version is 1.5.00.\rVersion " +
                                 QString::fromLatin1(version.left(255)) +
                                 "\u2026 is available.\rDownload the update?");
    ASSERT_EQ(saveRequests.size(), 1u);
    // The name is cut to its first 255 characters, all of them 'n', so its ".exe" never reaches
    // the save dialog.
    EXPECT_EQ(saveRequests[0].fileName, QString(255, u'n') + u'\u2026');
}

// A read-me is read up to 1 MiB, and at most its first 5000 lines are shown.
TEST_F(ExecuteUpdateTest, ReadMeShowsAtMostItsFirstLines) {
    ServePage(true);
    readMeAnswer = QMessageBox::Yes;
    downloadAnswer = QMessageBox::No;
    QByteArray numbered;
    for (int line = 1; line <= 6000; ++line) numbered += QByteArray::number(line) + "\r\n";
    // Case by case: 1,048,576 line feeds are exactly one mebibyte and show 5000 empty lines. The
    // third text ends with "5000\r\n" and still shows 5000 lines ending in "5000", so a final line
    // break adds no empty line. 1,048,577 bytes are over the limit, and no window opens.
    const struct {
        const char* name;
        QByteArray text;
        int lines;  // -1: no window
        const char* last;
    } cases[] = {
        {"a mebibyte of line feeds", QByteArray(1024 * 1024, '\n'), 5000, ""},
        {"6000 numbered lines", numbered, 5000, "5000"},
        {"just under the limit", numbered.left(numbered.indexOf("5001\r\n")), 5000, "5000"},
        {"larger than a mebibyte", QByteArray(1024 * 1024 + 1, 'x'), -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.servePage(kReadMePath, c.text);
        // This stays −1 when no read-me window appeared during the call, which is what the last
        // case expects.
        int shownLines = -1;
        QString lastLine;
        // The timer is made anew for each case and destroyed at the end of its iteration, so it
        // never clicks during the next case. Every 20 ms it looks for a visible top-level widget
        // holding a plain-text editor, reads it, and presses its button from within the window's
        // modal loop.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* memo = widget->findChild<QPlainTextEdit*>();
                if (!widget->isVisible() || !memo) continue;
                shownLines = memo->blockCount();
                lastLine = memo->document()->lastBlock().text();
                widget->findChild<QPushButton*>()->click();
            }
        });
        closer.start(20);
        boxes.clear();

        EXPECT_FALSE(info->ExecuteUpdate());

        // The first box offers the read-me. The second offers the download and is answered No, so
        // the call ends false in each case.
        EXPECT_EQ(Captions(), QStringList({"Update Available", "Update Available"}));
        EXPECT_EQ(shownLines, c.lines);
        EXPECT_EQ(lastLine, c.last);
    }
}

TEST_F(ExecuteUpdateTest, ChosenNameGetsTheExtensionOfTheFilterEntry) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    // A bare name gets the extension of the chosen entry. The "All Files" entry adds none, and a
    // name with its own extension keeps it even under entry 2.
    const struct {
        const char* typed;
        int filterIndex;
        const char* saved;
    } cases[] = {
        {"tnv", 1, "tnv.EXE"},
        {"tnv", 2, "tnv.ZIP"},
        {"tnv", 3, "tnv"},
        {"tnv.bin", 2, "tnv.bin"},
    };
    for (const auto& c : cases) {
        // These are set before each call, so the save step reports this name and filter entry as
        // the user's choice.
        savePath = folder.filePath(c.typed);
        saveFilterIndex = c.filterIndex;
        EXPECT_TRUE(info->ExecuteUpdate());
        EXPECT_EQ(info->LocalFileName(), folder.filePath(c.saved))
            << c.typed << " with entry " << c.filterIndex;
        EXPECT_EQ(ReadAll(folder.filePath(c.saved)), "update");
    }
}

TEST_F(ExecuteUpdateTest, CancelInTheMiddleEndsWithTheAbortTextAndKeepsThePartialFile) {
    ServePage(false);
    HttpAnswer answer;
    answer.mode = HttpAnswer::Mode::Drip;
    // 200,000 bytes in chunks of 2000 every 10 ms make 100 chunks over about one second. The
    // cancel after 10,000 bytes therefore lands well before the end.
    answer.body = QByteArray(200'000, 'x');
    answer.dripChunk = 2000;
    answer.dripIntervalMs = 10;
    server.serve(kUpdatePath, answer);
    server.servePage(kSignaturePath, "sig");

    QPointer<TWebDlProgress> cancelled;
    QString textAtCancel;
    info->OnDownloadProgress = [&](QObject*, qint32 received, qint32) {
        // This runs only once. The QPointer is set at the first cancel, and reports under 10,000
        // bytes are ignored.
        if (cancelled || received < 10'000) return;
        cancelled = OpenProgressDialog();
        textAtCancel = cancelled->lblProgress->text();
        // The click is queued rather than made inside the progress handler. With the dialog as
        // context object, Qt drops the queued call if the dialog is destroyed first.
        QTimer::singleShot(0, cancelled, [&] { cancelled->btnCancel->click(); });
    };

    EXPECT_FALSE(info->ExecuteUpdate());

    // Null means the dialog was deleted, not just hidden.
    EXPECT_TRUE(cancelled.isNull()) << "the progress dialog was not closed";
    EXPECT_EQ(OpenProgressDialog(), nullptr);
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Download Error"}));
    const MessageBoxRequest* error = Box("Download Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(
        error->text,
        "Error occurred while downloading update.\rError: \"Connection aborted on request.\"");
    EXPECT_EQ(error->icon, QMessageBox::Warning);
    // The part received before the cancel stays on disk: at least the 10,000 bytes that triggered
    // it, and less than the whole body.
    const qint64 partial = QFile(savePath).size();
    EXPECT_GE(partial, 10'000);
    EXPECT_LT(partial, 200'000);
    // No signature is fetched after a cancelled download.
    EXPECT_EQ(server.requestCount(kSignaturePath), 0);
}

TEST_F(ExecuteUpdateTest, FailedDownloadsShowTheReasonAndAskNothingMore) {
    ServePage(false);
    HttpAnswer notFound;
    notFound.status = 404;
    notFound.reason = "Not Found";
    notFound.body = "<html>gone</html>";
    HttpAnswer dropped;
    dropped.mode = HttpAnswer::Mode::DropMidBody;
    dropped.body = QByteArray(100'000, 'y');
    dropped.dropAfter = 40'000;
    // The body is 64 MiB of zeros compressed with deflate and labelled as such, although the
    // request did not ask for compression. The expected error names the encoding.
    HttpAnswer bomb;  // unpacks to 64 MiB
    bomb.body = LoopbackHttpServer::DeflatedZeros(64 * 1024 * 1024);
    bomb.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
    const struct {
        const char* name;
        HttpAnswer answer;
        const char* text;  // empty: any reason
    } cases[] = {
        {"404", notFound, "Error occurred while downloading update.\rError: \"Not Found.\""},
        {"dropped mid-body", dropped, ""},
        {"compressed although not asked for", bomb,
         "Error occurred while downloading update.\rError: \"Unsupported content encoding: "
         "deflate.\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        server.serve(kUpdatePath, c.answer);
        EXPECT_FALSE(info->ExecuteUpdate());
        EXPECT_EQ(Captions(), QStringList({"Update Available", "Download Error"}));
        const MessageBoxRequest* error = Box("Download Error");
        ASSERT_NE(error, nullptr);
        // An empty expected text accepts any reason. For the dropped body only the fixed start of
        // the message is checked.
        if (*c.text)
            EXPECT_EQ(error->text, c.text);
        else
            EXPECT_TRUE(
                error->text.startsWith("Error occurred while downloading update.\rError: \""))
                << error->text.toStdString();
        // The file created for the download remains after each failure.
        EXPECT_TRUE(QFile::exists(savePath));
    }
    // Across all three failures the signature path is never requested.
    EXPECT_EQ(server.requestCount(kSignaturePath), 0);
}

TEST_F(ExecuteUpdateTest, ClientExceptionDuringTheDownloadIsAFailedDownload) {
    ServePage(false);
    HttpAnswer answer;
    answer.mode = HttpAnswer::Mode::Drip;
    answer.body = QByteArray(100'000, 'z');
    answer.dripChunk = 2000;
    answer.dripIntervalMs = 10;
    server.serve(kUpdatePath, answer);
    bool thrown = false;
    info->OnDownloadProgress = [&](QObject*, qint32 received, qint32) {
        // The exception fires once, after 4000 bytes have arrived, while the rest is still
        // dripping in.
        if (thrown || received < 4000) return;
        thrown = true;
        // As the client's exceptions arrive: through the application's exception event.
        QTimer::singleShot(0, [] {
            Application::instance().handleException(nullptr, EHttpException("HTTP line too long"));
        });
    };

    EXPECT_FALSE(info->ExecuteUpdate());

    // The handler shows its own Exception box first, then the download ends with the Download
    // Error box. Both carry the client's message.
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Exception", "Download Error"}));
    EXPECT_EQ(Box("Exception")->text,
              "Error retrieving update information.\rException: HTTP line too long.");
    EXPECT_EQ(Box("Download Error")->text,
              "Error occurred while downloading update.\rError: \"HTTP line too long.\"");
    EXPECT_TRUE(QFile::exists(savePath));
    // Nothing beyond these boxes reached the fixture's list of other errors.
    EXPECT_TRUE(otherErrors.empty());
}

TEST_F(ExecuteUpdateTest, FileThatCannotBeCreatedGoesToTheApplicationsHandler) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    // The folder in this path does not exist. The fixture's save answer does not check it as the
    // real dialog would, so the file cannot be created.
    savePath = folder.filePath("no such folder/tnv1501.exe");
    // Unlike a failed download, this failure leaves ExecuteUpdate as an Exception for the caller
    // to handle.
    EXPECT_THROW(info->ExecuteUpdate(), Exception);
    // No request was made, which shows the file is created before the download starts.
    EXPECT_EQ(server.requestCount(kUpdatePath), 0);
}

// The save dialog itself refuses a file in a folder that does not exist, and stays open for
// another choice.
TEST_F(ExecuteUpdateTest, SaveDialogRefusesAFolderThatDoesNotExist) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    server.servePage(kSignaturePath, "sig");
    // Answerer() is wrapped here in place of the fixture's answer, and the timer below finds a
    // real QFileDialog as the active modal widget.
    SaveFileDialog::ScopedAnswerer realDialog{SaveFileDialog::Answerer()};
    const QString missingFolder = folder.filePath("no such folder");
    bool stayedOpen = false;
    int step = 0;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        // Ticks when no visible file dialog is modal do nothing, so step counts only the ticks
        // that found the dialog.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // "fileNameEdit" is the object name of the name field in Qt's own file dialog. An ASSERT
        // inside this lambda returns from the lambda only, not from the test.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        if (step == 0) {
            name->setText(missingFolder + "/tnv1501.exe");
            // accept is invoked so that the dialog runs its own check of the typed path.
            // stayedOpen then records whether that check kept it on screen.
            QMetaObject::invokeMethod(dialog, "accept");
            stayedOpen = dialog->isVisible();
        } else if (step == 1) {
            name->setText(savePath);
            QMetaObject::invokeMethod(dialog, "accept");
        }
        ++step;
    });
    chooser.start(20);

    EXPECT_TRUE(info->ExecuteUpdate());

    EXPECT_TRUE(stayedOpen);
    // Exactly two ticks found the dialog: one for the refused path and one for the accepted path.
    EXPECT_EQ(step, 2);
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Save As", "Install Update"}));
    const MessageBoxRequest* refusal = Box("Save As");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text,
              missingFolder + "\rThe folder does not exist.\rCheck the path and try again.");
    EXPECT_EQ(refusal->icon, QMessageBox::Warning);
    // The refusal creates no folder.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_EQ(ReadAll(savePath), "update");
}

// The signature is saved beside the update: a file already there is replaced only after the
// question the dialog asks for the update itself, and a symbolic link is never written through.
TEST_F(ExecuteUpdateTest, ExistingSignatureFileIsReplacedOnlyAfterTheQuestion) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    server.servePage(kSignaturePath, "new signature");
    const QString signature = savePath + ".sig";
    // A file outside the signature's name. It shows whether anything was written through a link
    // pointing to it.
    const QString victim = folder.filePath("victim.txt");
    const struct {
        const char* name;
        bool link;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"file, No", false, QMessageBox::No},
        {"file, Yes", false, QMessageBox::Yes},
        {"link, No", true, QMessageBox::No},
        {"link, Yes", true, QMessageBox::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(signature);
        QFile::remove(savePath);
        ASSERT_TRUE(WriteAll(victim, "keep me"));
        // The signature's name is either a symbolic link to the victim or a plain file with old
        // content.
        if (c.link)
            ASSERT_TRUE(QFile::link(victim, signature));
        else
            ASSERT_TRUE(WriteAll(signature, "old signature"));
        const QByteArray before = ReadAll(signature);
        replaceAnswer = c.answer;
        boxes.clear();
        // After No the dialog comes back, as for the update itself; the user then cancels.
        int chooserCalls = 0;
        SaveFileDialog::ScopedAnswerer chooser([&](const SaveFileRequest& request) {
            ++chooserCalls;
            // The second call, made after No, must offer the same path again; its empty result
            // cancels.
            if (chooserCalls > 1) {
                EXPECT_EQ(request.fileName, savePath);
                return SaveFileResult{};
            }
            // First choice: the save path with filter entry 1.
            return SaveFileResult{true, savePath, 1};
        });

        const bool updated = info->ExecuteUpdate();

        // In all four cases the link's target keeps its content.
        EXPECT_EQ(ReadAll(victim), "keep me");
        const MessageBoxRequest* question = Box("Save As");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text, "tnv1501.exe.sig already exists.\rDo you want to replace it?");
        EXPECT_EQ(question->icon, QMessageBox::Warning);
        EXPECT_EQ(question->buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default button.
        EXPECT_EQ(question->defaultButton, QMessageBox::No);
        // After No, the call returns false, the save dialog came twice, the existing file or link
        // is untouched, and the update was not written. After Yes, a link is replaced by a plain
        // file holding the new signature.
        if (c.answer == QMessageBox::No) {
            EXPECT_FALSE(updated);
            EXPECT_EQ(chooserCalls, 2);
            EXPECT_EQ(QFileInfo(signature).isSymLink(), c.link);
            EXPECT_EQ(ReadAll(signature), before);
            EXPECT_FALSE(QFile::exists(savePath));
        } else {
            EXPECT_TRUE(updated);
            EXPECT_EQ(chooserCalls, 1);
            EXPECT_FALSE(QFileInfo(signature).isSymLink());
            EXPECT_EQ(ReadAll(signature), "new signature");
            EXPECT_EQ(ReadAll(savePath), "update");
        }
    }
}

// A link put at the signature's name after the choice is refused, not followed.
TEST_F(ExecuteUpdateTest, SignatureIsNeverWrittenThroughALink) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    server.servePage(kSignaturePath, "new signature");
    const QString victim = folder.filePath("victim.txt");
    ASSERT_TRUE(WriteAll(victim, "keep me"));
    // The link is made before calling DownloadUpdate itself, so no save dialog or replace question
    // comes between the link and the write.
    ASSERT_TRUE(QFile::link(victim, savePath + ".sig"));

    // True: the update's download counts even though its signature was not written.
    EXPECT_TRUE(info->DownloadUpdate(savePath));

    EXPECT_EQ(ReadAll(savePath), "update");
    EXPECT_EQ(ReadAll(victim), "keep me");
    // The link is left in place, not replaced.
    EXPECT_TRUE(QFileInfo(savePath + ".sig").isSymLink());
}

// A signature is a few kilobytes: a larger answer is cut off and not saved.
TEST_F(ExecuteUpdateTest, OversizedSignatureIsNotSaved) {
    ServePage(false);
    server.servePage(kUpdatePath, "update");
    HttpAnswer huge;
    huge.mode = HttpAnswer::Mode::Generated;
    // Three times kMaxSignatureSize, so the answer is well past the cut.
    huge.generatedSize = 3 * CodeSignature::kMaxSignatureSize;
    server.serve(kSignaturePath, huge);
    installAnswer = QMessageBox::Yes;

    EXPECT_TRUE(info->ExecuteUpdate());

    // The install is answered Yes. With no signature saved, the start ends in an Error box and the
    // application is not terminated.
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Install Update", "Error"}));
    EXPECT_EQ(ReadAll(savePath), "update");
    EXPECT_FALSE(QFileInfo::exists(savePath + ".sig"));
    EXPECT_FALSE(Application::instance().isTerminated());
}

TEST_F(ExecuteUpdateTest, NoToDownloadingAfterTheReadMeEndsWithoutSaveDialog) {
    ServePage(true);
    // The text mixes a CRLF, a lone CR and a trailing LF.
    server.servePage(kReadMePath, "Tenvara 1.5.01\r\nWhat is new:\r- clearer charts\n");
    readMeAnswer = QMessageBox::Yes;
    downloadAnswer = QMessageBox::No;
    QString readMeText;
    QString readMeTitle;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* memo = widget->findChild<QPlainTextEdit*>();
            if (!widget->isVisible() || !memo) continue;
            readMeTitle = widget->windowTitle();
            readMeText = memo->toPlainText();
            widget->findChild<QPushButton*>()->click();
        }
    });
    closer.start(20);

    EXPECT_FALSE(info->ExecuteUpdate());

    EXPECT_EQ(Captions(), QStringList({"Update Available", "Update Available"}));
    EXPECT_EQ(boxes[0].text,
              "Current version is 1.5.00.\rVersion 1.5.01 is available.\rWould you like to view "
              "the ReadMe file?");
    EXPECT_EQ(readMeTitle, "Read Me");
    // Each of the three breaks becomes a line feed, and the trailing one adds no empty line.
    EXPECT_EQ(readMeText, "Tenvara 1.5.01\nWhat is new:\n- clearer charts");
    // The download question was answered No, so neither the save dialog nor a request for the
    // update follows.
    EXPECT_TRUE(saveRequests.empty());
    EXPECT_EQ(server.requestCount(kUpdatePath), 0);
}

TEST_F(ExecuteUpdateTest, ExternalReadMeIsSavedInTheTemporaryFolderAndOpenedAsADocument) {
    // TMPDIR points at the test folder so that the saved read-me lands where the test can look. It
    // is restored at the end, and unset again when qgetenv returned a null array because it was
    // not set.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.path().toUtf8());
    // The page below uses "readmeext" as its tag name, and this sets the component to look for
    // that name.
    info->InfoTags().ReadMeExtTag = "readmeext";
    std::vector<QUrl> opened;
    // The opener records the URL and reports success without opening anything.
    ShellOpen::ScopedOpener opener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    readMeAnswer = QMessageBox::Yes;
    const struct {
        const char* path;
        const char* savedAs;  // empty: refused
    } cases[] = {
        {"/docs/notes.txt", "notes.txt"},
        {"/docs/..", ""},
        {"/docs/notes.desktop", ""},  // a desktop entry would be run, not shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.servePage("/freetnv.htm",
                         "<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.01\">\r\n"
                         "<META HTTP-EQUIV=\"readmeext\" CONTENT=\"" +
                             server.url(c.path).toUtf8() + "\">\r\n");
        // The served read-me is a shell script, so it matters that the saved copy is checked below
        // for not being executable.
        server.servePage(c.path, "#!/bin/sh\necho read me\n");
        info->SetHomeURL(PageAddress());
        boxes.clear();
        opened.clear();
        // ShowReadMe is called directly, so the only box is the read-me question.
        const bool readMeShown = info->ShowReadMe(true);
        if (*c.savedAs) {
            EXPECT_TRUE(readMeShown);
            const QString saved = folder.filePath(c.savedAs);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], QUrl::fromLocalFile(saved));
            EXPECT_EQ(ReadAll(saved), "#!/bin/sh\necho read me\n");
            EXPECT_FALSE(QFileInfo(saved).isExecutable());
            EXPECT_EQ(Captions(), QStringList({"Update Available"}));
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(Captions(), QStringList({"Update Available", "Error"}));
            // A refused name ends in the start error, with nothing opened.
            EXPECT_EQ(boxes.back().text, "Can not start program.");
        }
    }
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

TEST_F(ExecuteUpdateTest, ReadMeThatCannotBeFetchedShowsNothing) {
    ServePage(true);
    server.serveStatus(kReadMePath, 404, "Not Found");
    readMeAnswer = QMessageBox::Yes;
    downloadAnswer = QMessageBox::No;
    EXPECT_FALSE(info->ExecuteUpdate());
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Update Available"}));
    // Exactly one request reached the read-me path, so the failure was not retried.
    EXPECT_EQ(server.requestCount(kReadMePath), 1);
}

TEST_F(ExecuteUpdateTest, NoUpdateAndNoConnectionEndBeforeAnyQuestion) {
    // The page offers 1.5.00, the version running, so no question is asked.
    server.servePage("/freetnv.htm", "<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.00\">\r\n");
    EXPECT_FALSE(info->ExecuteUpdate());
    EXPECT_EQ(Captions(), QStringList({"No Update Found"}));
    EXPECT_EQ(boxes[0].text, "There is no update available.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);

    boxes.clear();
    server.serveStatus("/gone.htm", 404, "Not Found");
    info->SetHomeURL(server.url("/gone.htm"));
    EXPECT_FALSE(info->ExecuteUpdate());
    // The "Tenvara" box from the failing fetch comes before the Connection Error box.
    ASSERT_EQ(Captions(),
              QStringList({"Tenvara", "Connection Error"}));  // the status box of the fetch first
    EXPECT_EQ(boxes[1].text,
              "Could not retrieve version information from the Internet.\rError: \"Not Found.\"");
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
}

// The update is a small script of the test's own that would record that it ran.
class SignatureRefusalTest : public ExecuteUpdateTest {
protected:
    // ranMarker is declared before script, so it is set first; the base class's folder is ready
    // before both.
    const QString ranMarker = folder.filePath("ran");
    const QByteArray script = "#!/bin/sh\ntouch '" + ranMarker.toUtf8() + "'\n";
};

// A signer under the test's root with the right name, made as `change` says.
TestIdentity SignerWith(const TestIdentity& root, void (*change)(TestSignerProfile&)) {
    TestSignerProfile profile;
    change(profile);
    return TestSigning::makeSigner(root, kSigner, profile);
}

TEST_F(SignatureRefusalTest, UpdateWithoutTheMakersValidManifestIsNotStarted) {
    const TestIdentity otherRoot = TestSigning::makeRoot("Other Root");
    const TestManifest manifest = TestManifest::For(script, "1.5.01", "--silent");
    // Copies the base manifest and applies one change to the copy, leaving manifest intact for the
    // other cases.
    const auto changed = [&](void (*change)(TestManifest&)) {
        TestManifest m = manifest;
        change(m);
        return m;
    };
    // The page offers 1.5.01 with "--silent" and the program runs 1.5.00. Signed versions 1.4.07
    // and 1.5.00 are therefore not newer, 1.6 is not the page's version, and a signed "--lang=en"
    // differs from the page's parameters.
    const struct {
        const char* name;
        std::function<void()> serve;
        const char* why;  // part of the reason the update was not started
    } cases[] = {
        {"unsigned",
         [&] {
             server.servePage(kUpdatePath, script);
             server.serveStatus(kSignaturePath, 404, "Not Found");
         },
         "malformed"},
        {"tampered, same length",
         [&] {
             ServeSignedUpdate(script, signer, "--silent");
             // "touch" and "rm -f" are both five characters, so the size still matches and only
             // the digest differs from the signed one.
             server.servePage(kUpdatePath, QByteArray(script).replace("touch", "rm -f"));
         },
         "not the one the manifest names"},
        {"tampered, longer",
         [&] {
             ServeSignedUpdate(script, signer, "--silent");
             // The appended line makes the body larger than the size the manifest names.
             server.servePage(kUpdatePath, script + "rm -rf \"$HOME\"\n");
         },
         "larger than"},
        {"wrong signer name",
         [&] {
             ServeSignedUpdate(script, TestSigning::makeSigner(root, "Someone Else"), "--silent");
         },
         "Someone Else"},
        {"signer of another root",
         [&] {
             ServeSignedUpdate(script, TestSigning::makeSigner(otherRoot, kSigner), "--silent");
         },
         "does not verify"},
        {"self-signed",
         [&] { ServeSignedUpdate(script, TestSigning::makeSelfSigned(kSigner), "--silent"); },
         "does not verify"},
        {"expired signer",
         [&] {
             ServeSignedUpdate(script,
                               TestSigning::makeSigner(root, kSigner, TestValidity::Expired()),
                               "--silent");
         },
         "expired"},
        {"malformed signature",
         [&] {
             server.servePage(kUpdatePath, script);
             server.servePage(kSignaturePath, "not a signature");
         },
         "malformed"},
        // The manifest does not vouch for what the page offers.
        {"another product",
         [&] {
             ServeSignedManifest(
                 script, changed([](TestManifest& m) { m.product = "Brackenfold Atlas"; }), signer);
         },
         "another product"},
        {"older signed installer replayed as new",
         [&] { ServeSignedUpdate(script, signer, "--silent", "1.4.07"); }, "not newer"},
        {"the running version", [&] { ServeSignedUpdate(script, signer, "--silent", "1.5.00"); },
         "not newer"},
        {"newer version than the page's",
         [&] { ServeSignedUpdate(script, signer, "--silent", "1.6"); },
         "not the one the page offers"},
        {"parameters chosen by the page", [&] { ServeSignedUpdate(script, signer, "--lang=en"); },
         "parameters"},
        {"size differs",
         [&] { ServeSignedManifest(script, changed([](TestManifest& m) { ++m.size; }), signer); },
         "not the one the manifest names"},
        {"digest differs",
         [&] {
             ServeSignedManifest(script, changed([](TestManifest& m) {
                                     // This is the digest of the one-byte body "x": the size stays
                                     // that of the script, but the digest no longer matches.
                                     m.sha256 = TestManifest::For("x", "1").sha256;
                                 }),
                                 signer);
         },
         "not the one the manifest names"},
        {"malformed manifest",
         [&] {
             server.servePage(kUpdatePath, script);
             // The manifest text gains a line with a key the parser does not know, while the
             // signature over it stays genuine.
             server.servePage(kSignaturePath,
                              TestSigning::signContent(manifest.text() + "Url: x\n", signer));
         },
         "unknown key"},
        // The signer is not meant for code signing, or is weak.
        {"web server certificate",
         [&] {
             ServeSignedUpdate(
                 script,
                 SignerWith(root, [](TestSignerProfile& p) { p.extendedKeyUsage = "serverAuth"; }),
                 "--silent");
         },
         "not meant for code signing"},
        {"certificate without the digital-signature usage",
         [&] {
             ServeSignedUpdate(
                 script,
                 SignerWith(root,
                            [](TestSignerProfile& p) { p.keyUsage = "critical,keyEncipherment"; }),
                 "--silent");
         },
         "not meant for digital signatures"},
        {"SHA-1 digest", [&] { ServeSignedManifest(script, manifest, signer, "SHA1"); },
         "weak digest"},
        {"MD5 digest",
         [&] {
             ServeSignedManifest(
                 script, manifest,
                 SignerWith(root, [](TestSignerProfile& p) { p.key = TestKey::Rsa2048; }), "MD5");
         },
         "weak digest"},
        {"RSA key of 1024 bits",
         [&] {
             ServeSignedUpdate(
                 script, SignerWith(root, [](TestSignerProfile& p) { p.key = TestKey::Rsa1024; }),
                 "--silent");
         },
         "key too weak"},
        {"EC key of 192 bits",
         [&] {
             ServeSignedUpdate(
                 script, SignerWith(root, [](TestSignerProfile& p) { p.key = TestKey::EcP192; }),
                 "--silent");
         },
         "key too weak"},
    };
    // One page serves all cases and offers the parameters "--silent". Each case then replaces the
    // update and its signature on the server.
    ServePage(false, "--silent");
    installAnswer = QMessageBox::Yes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        // A signature file left from the previous case would bring the replace question.
        QFile::remove(savePath + ".sig");
        boxes.clear();
        // True: the download succeeded and only its start is refused.
        EXPECT_TRUE(info->ExecuteUpdate());
        EXPECT_EQ(Captions(), QStringList({"Update Available", "Install Update", "Error"}));
        const MessageBoxRequest* error = Box("Error");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text, "Can not start program.");
        EXPECT_EQ(error->icon, QMessageBox::Warning);
        const QString refusal = WebFileInfoTestAccess::StartRefusal(*info);
        // The reason the component stored must contain the case's phrase.
        EXPECT_TRUE(refusal.contains(QLatin1StringView(c.why))) << refusal.toStdString();
        EXPECT_TRUE(QFile::exists(savePath)) << "the download stays";
        EXPECT_FALSE(QFileInfo(savePath).isExecutable()) << "nothing was made runnable";
        EXPECT_FALSE(Application::instance().isTerminated());
    }
    // Long enough for a wrongly started script to have run.
    WaitUntil([&] { return QFile::exists(ranMarker); }, 500);
    // The marker would exist had any refused script run.
    EXPECT_FALSE(QFile::exists(ranMarker));
    EXPECT_TRUE(PrivateCopies().isEmpty()) << "a refused copy was left behind";
}

// The genuine update runs as the copy that was checked, from a folder only this user may enter,
// with the signed parameters; replacing the download after the check changes nothing.
TEST_F(SignatureRefusalTest, SignedUpdateStartsTheCopyThatWasCheckedEvenWhenTheDownloadIsSwapped) {
    const QString record = folder.filePath("record");
    const QString swappedMarker = folder.filePath("swapped ran");
    // Records where it ran from and its arguments, then puts the record in place whole.
    const QByteArray genuine =
        "#!/bin/sh\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf "
        "'%s\\n' \"$a\"; done; } > '" +
        record.toUtf8() + ".part' && mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n";
    // The signed manifest and the page carry the same two parameters.
    ServeSignedUpdate(genuine, signer, "--silent --lang=en");
    ServePage(false, "--silent --lang=en");
    info->SetOptions({wfioRunUpdate});  // the program keeps running, so this test can go on
    installAnswer = QMessageBox::Yes;
    // Between the check and the start, someone who may write to the chosen folder puts another
    // program in the download's place.
    bool swapped = false;
    // The hook renames another executable script over the download, so the checked file's name now
    // holds a different program.
    WebFileInfoTestAccess::SetBeforeStart(*info, [&] {
        const QString other = folder.filePath("other");
        ASSERT_TRUE(WriteAll(other, "#!/bin/sh\ntouch '" + swappedMarker.toUtf8() + "'\n"));
        QFile::setPermissions(other, QFile::permissions(other) | QFile::ExeOwner);
        ASSERT_EQ(
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(savePath).constData()),
            0);
        swapped = true;
    });

    EXPECT_TRUE(info->ExecuteUpdate());

    EXPECT_TRUE(swapped);
    EXPECT_EQ(Captions(), QStringList({"Update Available", "Install Update"}));
    EXPECT_EQ(WebFileInfoTestAccess::StartRefusal(*info), "");
    // The record appears whole or not at all, because the script moves it into place.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); })) << "the update did not run";
    const QStringList lines = QString::fromUtf8(ReadAll(record)).split(u'\n');
    // Four lines: the path the script ran from, the two arguments, and an empty string after the
    // last line feed.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.mid(1), QStringList({"--silent", "--lang=en", ""}));
    const QFileInfo ranFrom(lines[0]);
    EXPECT_EQ(ranFrom.fileName(), "tnv1501.exe");
    // The copy ran from outside the download folder, and both its folder and the file have mode
    // 0700.
    EXPECT_NE(ranFrom.absolutePath(), folder.path());
    EXPECT_EQ(Mode(ranFrom.filePath()), 0700);
    EXPECT_EQ(Mode(ranFrom.absolutePath()), 0700);
    // The copy that ran holds the genuine script, not the swapped one.
    EXPECT_EQ(ReadAll(ranFrom.filePath()), genuine);
    WaitUntil([&] { return QFile::exists(swappedMarker); }, 500);
    EXPECT_FALSE(QFile::exists(swappedMarker)) << "the swapped-in program ran";
    // The private copy and its folder are removed so that later checks of PrivateCopies find none.
    QFile::remove(ranFrom.filePath());
    QDir().rmdir(ranFrom.absolutePath());
}

}  // namespace
