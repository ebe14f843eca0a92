// The end of the update procedure in the program itself: a signed update on the loopback server
// is downloaded, checked, started with its parameters, and the program ends without its close
// handling, so the settings file is left as it was.
#include <QUuid>

#include "tests/update_execute/UpdateFixture.h"
#include "ui/Main.h"
#include "update/WebFileInfo.h"

using namespace tenvara;
using namespace tenvara::test;

namespace {

class LaunchUpdateTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        ASSERT_TRUE(WriteAll(iniPath, "[GeneralValues]\nRun=1\n"));  // no first-run help window
        window = new TfrmMain(folder.path() + "/",
                              "tenvara-launch-test-" + QUuid::createUuid().toString());
        window->WebFileInfo->SetCodeSignature(CodeSignature(root.certificatePem(), kSigner));
        window->WebFileInfo->SetHomeURL(PageAddress());
    }

    void TearDown() override {
        delete window.data();
        UpdateFixture::TearDown();
    }

    QString iniPath = folder.filePath("FreeTNV.ini");
    QPointer<TfrmMain> window;
};

TEST_F(LaunchUpdateTest, SignedUpdateStartsWithItsParametersAndTheProgramEndsWithoutSaving) {
    // The update records its arguments, one a line, and then renames the record into place so
    // that the test never reads half of it.
    const QString record = folder.filePath("arguments");
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              record.toUtf8() + ".part' && mv '" + record.toUtf8() + ".part' '" +
                              record.toUtf8() + "'\n";
    ServeSignedUpdate(script, signer, "--silent --lang=en");
    ServePage(false, "--silent --lang=en");
    installAnswer = QMessageBox::Yes;
    const QByteArray settingsBefore = ReadAll(iniPath);
    window->show();

    bool result = false;
    QTimer::singleShot(0, window, [&] { result = window->WebFileInfo->ExecuteUpdate(); });
    QTimer backstop;  // ends the loop if the program does not end by itself
    backstop.setSingleShot(true);
    QObject::connect(&backstop, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    backstop.start(30000);
    const int exitCode = QApplication::exec();
    backstop.stop();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(result);
    EXPECT_TRUE(Application::instance().isTerminated());
    QStringList captions;
    for (const MessageBoxRequest& box : boxes) captions << box.caption;
    EXPECT_EQ(captions, QStringList({"Update Available", "Install Update"}));
    EXPECT_EQ(boxes.back().text,
              "Do you want to install the update now?\rThis will close Tenvara.");

    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); })) << "the update did not run";
    EXPECT_EQ(ReadAll(record), "--silent\n--lang=en\n");

    // The window was not closed, and ending the program wrote nothing.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ReadAll(iniPath), settingsBefore);
    // The check above means something: the window's close does write them.
    window->close();
    EXPECT_NE(ReadAll(iniPath), settingsBefore);
}

}  // namespace
