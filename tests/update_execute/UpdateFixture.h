// What the update-procedure tests share: the loopback server with the product page, the update
// and its signature, a trust root of the test's own, and the boxes and the save dialog answered
// as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSigning.h"
#include "update/WebDlProgress.h"

namespace tenvara::test {

inline const QByteArray kUpdatePath = "/files/tnv1501.exe";
inline const QByteArray kSignaturePath = "/files/tnv1501.exe.sig";
inline const QByteArray kReadMePath = "/readme.txt";
inline const char* const kSigner = "Test Code Signer";

inline TWebDlProgress* OpenProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TWebDlProgress*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs the event loop until `done` holds, for at most `limitMs`.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The boxes and the save dialog, answered as a user would; every box is recorded.
class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(temporaryFolder.isValid());
        Application::instance().setTitle("Tenvara");
        Application::instance().setOnException(
            {[this](QObject*, const std::exception& e) { otherErrors.push_back(e.what()); },
             &otherErrors});

        watchdog.start(30000);
    }

    void TearDown() override {
        watchdog.stop();
        Application::instance().setOnException({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(watchdog.fired()) << "a wait did not end by itself";
    }

    // The product information page: a newer version, the update on this server, and optionally
    // a read-me and run parameters.
    void ServePage(bool withReadMe, const QByteArray& runParams = {}) {
        QByteArray page =
            "<HTML><HEAD>\r\n"
            "<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.01\">\r\n"
            "<META HTTP-EQUIV=\"date\" CONTENT=\"May 2, 2005\">\r\n"
            "<META HTTP-EQUIV=\"url\" CONTENT=\"" +
            server.url(kUpdatePath).toUtf8() + "\">\r\n";
        if (withReadMe)
            page += "<META HTTP-EQUIV=\"readme\" CONTENT=\"" + server.url(kReadMePath).toUtf8() +
                    "\">\r\n";
        if (!runParams.isEmpty())
            page += "<META HTTP-EQUIV=\"runparams\" CONTENT=\"" + runParams + "\">\r\n";
        server.servePage("/freetnv.htm", page + "</HEAD></HTML>\r\n");
    }

    QString PageAddress() const { return server.url("/freetnv.htm"); }

    // An update served with a signature by `updateSigner` over its manifest: the update as it
    // is, the page's version unless another is given, and `runParams`.
    void ServeSignedUpdate(const QByteArray& body, const TestIdentity& updateSigner,
                           const QString& runParams = {}, const QString& version = "1.5.01") {
        ServeSignedManifest(body, TestManifest::For(body, version, runParams), updateSigner);
    }

    // An update served with a signature over the given manifest, made with the named digest.
    void ServeSignedManifest(const QByteArray& body, const TestManifest& manifest,
                             const TestIdentity& updateSigner, const char* digest = "SHA256") {
        const QByteArray signature =
            TestSigning::signContent(manifest.text(), updateSigner, digest);
        ASSERT_FALSE(signature.isEmpty());
        server.servePage(kUpdatePath, body);
        server.servePage(kSignaturePath, signature);
    }

    const MessageBoxRequest* Box(const QString& caption) const {
        for (const MessageBoxRequest& box : boxes)
            if (box.caption == caption) return &box;
        return nullptr;
    }

    QStringList Captions() const {
        QStringList captions;
        for (const MessageBoxRequest& box : boxes) captions << box.caption;
        return captions;
    }

    LoopbackHttpServer server;
    QTemporaryDir folder;
    // The temporary folder, where updates are copied for their start, is the test's own.
    QTemporaryDir temporaryFolder;
    EnvironmentGuard temporaryFolderGuard{"TMPDIR", QFile::encodeName(temporaryFolder.path())};
    TestIdentity root = TestSigning::makeRoot("Test Root");
    TestIdentity signer = TestSigning::makeSigner(root, kSigner);

    // Answers: Yes to downloading and to replacing a signature file, No to the read-me and to
    // installing, unless a test says so.
    QMessageBox::StandardButton readMeAnswer = QMessageBox::No;
    QMessageBox::StandardButton downloadAnswer = QMessageBox::Yes;
    QMessageBox::StandardButton replaceAnswer = QMessageBox::Yes;
    QMessageBox::StandardButton installAnswer = QMessageBox::No;
    std::vector<MessageBoxRequest> boxes;
    MessageBox::ScopedAnswerer answerer{[this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        if (box.text.endsWith("Would you like to view the ReadMe file?")) return readMeAnswer;
        if (box.text.endsWith("Download the update?")) return downloadAnswer;
        if (box.text.endsWith("Do you want to replace it?")) return replaceAnswer;
        if (box.caption == "Install Update") return installAnswer;
        return QMessageBox::Ok;
    }};

    // The save dialog: the chosen path and filter entry.
    QString savePath = folder.filePath("tnv1501.exe");
    int saveFilterIndex = 1;
    std::vector<SaveFileRequest> saveRequests;
    SaveFileDialog::ScopedAnswerer saveAnswerer{[this](const SaveFileRequest& request) {
        saveRequests.push_back(request);
        return SaveFileResult{true, savePath, saveFilterIndex};
    }};

    std::vector<std::string> otherErrors;  // what reaches the application's handler
    test::DialogWatchdog watchdog;         // ends a wait that outlives its test
};

}  // namespace tenvara::test
