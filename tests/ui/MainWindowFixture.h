// A main window over a temporary program folder, with its own single-instance lock, the
// en_US locale and every message box recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/FindControl.h"
#include "tests/support/LocaleGuard.h"
#include "ui/Main.h"

namespace tenvara::test {

// Tests compare this with the recorded box text in full, so the "\n\r" pairs between lines must
// stay as they are, though kGeneralMessage below uses "\r\n".
inline const QString kMathMessage = QStringLiteral(
    "The results of this calculation cannot\n\r"
    "be determined using the values you have entered.\n\r\n\r"
    "Please try again with smaller numbers.");
// This is matched whole against the box the close test records, so the run of spaces before the
// second line end is part of the expected text.
inline const QString kGeneralMessage = QStringLiteral(
    "An unidentified error has occurred.\r\n\r\n"
    "If you wish contact Brackenfold Software    \r\n\r\n"
    "at:  support@brackenfold.example");

// Members are built in declaration order: the locale, the temporary folder, the config-home guard
// that uses it, the box record, then the answerer that fills it. window_ comes last, so it is
// destroyed first, while the answerer and folder still exist.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the temporary folder could not be made, every path below would point nowhere, so the
        // test stops here.
        ASSERT_TRUE(dir_.isValid());
        Application::instance().setTitle("Tenvara");
        // A test closes windows without running an event loop that should end.
        qApp->setQuitOnLastWindowClosed(false);
    }

    void TearDown() override {
        // The window goes before the help viewer is quit. After that the global frmMain is
        // expected to be null.
        window_.reset();
        HelpViewer::quit();
        EXPECT_EQ(frmMain, nullptr);
    }

    // The trailing separator matters, since start-up tests compare ProgramFolder and
    // SettingsFolder against this exact string.
    QString folder() const { return dir_.path() + '/'; }
    QString iniPath() const { return folder() + "FreeTNV.ini"; }

    // Replaces any earlier file with raw bytes, so tests can store values that do not parse.
    void writeIni(const QByteArray& text) const {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString readIni() const {
        QFile file(iniPath());
        // A missing file reads as an empty string, so tests that need to tell absence apart use
        // QFile::exists.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void copyHelpFile() const {
        // QFile::copy fails when the target already exists, so each test calls this at most once.
        ASSERT_TRUE(QFile::copy(TENVARA_HELP_FILE, folder() + "freetnv.hlp"));
    }

    static QString uniqueGuardName() {
        static int count = 0;
        // The process id and a counter give every window its own lock, so separate test processes
        // and successive starts never see each other as a running copy; in process 4321 the second
        // call gives "TenvaraTest-4321-2".
        return QString("TenvaraTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    }

    TfrmMain& start(const QString& programFolder = {}, const QString& guardName = {}) {
        // The new window is built before the assignment destroys any earlier one, so both exist
        // briefly; their different lock names keep the new one from becoming a second copy.
        window_ = std::make_unique<TfrmMain>(programFolder.isEmpty() ? folder() : programFolder,
                                             guardName.isEmpty() ? uniqueGuardName() : guardName);
        return *window_;
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const MessageBoxRequest& box : boxes_) texts << box.text;
        return texts;
    }

    // Declared first, so en_US is in force before the window formats any number and is restored
    // after everything else is gone.
    LocaleGuard locale_{"en_US"};
    QTemporaryDir dir_;
    // Never the tester's own settings, should a test's program folder not take the file.
    EnvironmentGuard configHome_{"XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config"))};
    std::vector<MessageBoxRequest> boxes_;
    // Each box is answered Ok at once, so no modal loop blocks a test.
    MessageBox::ScopedAnswerer answerer_{[this](const MessageBoxRequest& box) {
        boxes_.push_back(box);
        return QMessageBox::Ok;
    }};
    std::unique_ptr<TfrmMain> window_;
};

}  // namespace tenvara::test
