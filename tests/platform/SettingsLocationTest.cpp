// Where the settings file lives: the rule as a table, the user's folder, and the rule on real
// folders that the user can or cannot write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/SettingsLocation.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/OrdinaryUser.h"

using tenvara::SettingsLocation;
using namespace tenvara::test;

namespace {

using Place = SettingsLocation::Place;

// A file beside the program keeps the settings there if either the file or its folder is writable.
// A file that is writable in neither way sends them to the user's folder. With no file, the
// folder's writability alone decides.
TEST(SettingsLocationRule, FileBesideTheProgramThenTheProgramsFolderThenTheUsers) {
    const struct {
        bool fileExists, fileWritable, folderWritable;
        Place place;
    } cases[] = {
        {true, true, true, Place::ProgramFolder},   // a build folder or portable copy with its file
        {true, true, false, Place::ProgramFolder},  // a file made writable in a read-only folder
        {true, false, true, Place::ProgramFolder},  // the folder takes a new file
        {true, false, false, Place::UserFolder},    // an administrator's read-only defaults
        {false, false, true, Place::ProgramFolder},  // first start in a build folder
        {false, false, false, Place::UserFolder},    // first start of a read-only install
    };
    for (const auto& c : cases) {
        // choose takes its three facts in this order: file exists, file writable, folder writable.
        EXPECT_EQ(SettingsLocation::choose({c.fileExists, c.fileWritable, c.folderWritable}),
                  c.place)
            << c.fileExists << c.fileWritable << c.folderWritable;
    }
}

// XDG_CONFIG_HOME counts only when it is set to an absolute path. A trailing slash on it is not
// doubled. An unset, empty or relative value falls back to $HOME/.config. Every result ends in
// "tenvara/".
TEST(SettingsLocationRule, UserFolderFollowsXdgConfigHome) {
    EnvironmentGuard home("HOME", "/home/someone");
    const struct {
        std::optional<QByteArray> configHome;
        const char* folder;
    } cases[] = {{"/data/config", "/data/config/tenvara/"},
                 {"/data/config/", "/data/config/tenvara/"},
                 {std::nullopt, "/home/someone/.config/tenvara/"},
                 {"", "/home/someone/.config/tenvara/"},
                 {"relative/config", "/home/someone/.config/tenvara/"}};
    for (const auto& c : cases) {
        // A guard for each case, so each case sets its own value and the variable is put back at
        // the end of that pass.
        EnvironmentGuard configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(SettingsLocation::userFolder(), c.folder)
            << c.configHome.value_or("(unset)").constData();
    }
}

// Reading and searching for everyone and writing for no one. kOpenFolder adds writing for the
// owner only.
constexpr QFileDevice::Permissions kReadOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOpenFolder = kReadOnlyFolder | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kReadOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// An unreadable file yields "(missing)", so a failed comparison names the cause instead of showing
// empty contents.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The rule on real folders, checked as an ordinary user (root could write anywhere).
class SettingsLocationOnDisk : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Lets group and others read and enter the temporary folder, which the checks need since
        // they run as another user. The owner keeps writing so the folders inside can be made.
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), kReadOnlyFolder | QFileDevice::WriteOwner));
        program_ = dir_.filePath("program");
        home_ = dir_.filePath("home");
        makeFolders();
    }
    // Puts owner writing back on the program folder, which install may have taken away, so the
    // temporary folder can be removed afterwards.
    void TearDown() override { QFile::setPermissions(program_, kOpenFolder); }

    // An empty program folder and an empty home of the user's.
    void makeFolders() {
        // Writable first, so a program folder left read-only by the previous case can be emptied.
        QFile::setPermissions(program_, kOpenFolder);
        QDir(program_).removeRecursively();
        QDir(home_).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(program_) && QDir().mkdir(home_));
        // The home belongs to the ordinary user, so the code under test may make its configuration
        // folders there.
        ASSERT_TRUE(giveToOrdinaryUser(home_));
    }

    // The program's folder, writable by the user or not, with or without the settings file.
    void install(bool folderWritable, std::optional<bool> fileWritable) {
        const QString file = program_ + "/FreeTNV.ini";
        // No value means no settings file. true gives the file to the ordinary user, and false
        // makes it read-only for everyone.
        if (fileWritable) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("[LastValues]\nCurrentRent=900\n");
            out.close();
            if (*fileWritable)
                ASSERT_TRUE(giveToOrdinaryUser(file));
            else
                ASSERT_TRUE(QFile::setPermissions(file, kReadOnlyFile));
        }
        if (folderWritable) {
            ASSERT_TRUE(giveToOrdinaryUser(program_));
        }
        // Permissions are set last: the file has to be written before the folder may lose its
        // write bit.
        ASSERT_TRUE(
            QFile::setPermissions(program_, folderWritable ? kOpenFolder : kReadOnlyFolder));
    }

    std::string check(const std::function<std::string()>& steps) {
        return runAsOrdinaryUser([&] {
            // Points the user's folder at home_/config/tenvara/ for the duration of the steps. The
            // steps report an empty string on success and otherwise describe what went wrong.
            EnvironmentGuard configHome("XDG_CONFIG_HOME", QFile::encodeName(home_ + "/config"));
            return steps();
        });
    }

    QTemporaryDir dir_;
    QString program_;
    QString home_;
};

TEST_F(SettingsLocationOnDisk, WritableProgramFolderKeepsTheSettings) {
    const struct {
        const char* name;
        bool folderWritable;
        std::optional<bool> fileWritable;
    } cases[] = {{"BuildFolder", true, std::nullopt},
                 {"PortableCopyInAReadOnlyFolder", false, true}};
    for (const auto& c : cases) {
        makeFolders();
        install(c.folderWritable, c.fileWritable);
        const std::string outcome = check([&]() -> std::string {
            // folderFor takes the program folder with a trailing slash and answers with a folder
            // ending in one.
            const QString folder = SettingsLocation::folderFor(program_ + '/');
            if (folder != program_ + '/') return "chose " + folder.toStdString();
            // Keeping the settings beside the program must not also create the user's
            // configuration folder.
            if (QFileInfo::exists(home_ + "/config")) return "made the user's folder";
            return {};
        });
        EXPECT_EQ(outcome, "") << c.name;
    }
}

TEST_F(SettingsLocationOnDisk, ReadOnlyInstallUsesAPrivateFolderOfTheUsers) {
    // No file in a read-only folder, the first start of a read-only install in the table above.
    install(false, std::nullopt);
    const std::string outcome = check([&]() -> std::string {
        const QString folder = SettingsLocation::folderFor(program_ + '/');
        if (folder != home_ + "/config/tenvara/") return "chose " + folder.toStdString();
        for (const QString& made : {home_ + "/config", home_ + "/config/tenvara"}) {
            const QFileInfo info(made);
            if (!info.isDir()) return made.toStdString() + " was not made";
            // Any group or other bit fails: both levels must belong to the user alone.
            if (info.permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                 QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther))
                return made.toStdString() + " is open to others";
        }
        // Choosing the folder does not write any settings yet.
        if (QFileInfo::exists(folder + "FreeTNV.ini")) return "a settings file appeared";
        return {};
    });
    EXPECT_EQ(outcome, "");
}

// A read-only FreeTNV.ini beside the program holds an administrator's defaults: the first
// start copies it into the user's folder, where the user's own changes stay.
TEST_F(SettingsLocationOnDisk, ReadOnlyFileBesideTheProgramIsCopiedOnce) {
    install(false, false);
    const std::string outcome = check([&]() -> std::string {
        const QString folder = SettingsLocation::folderFor(program_ + '/');
        const QString copy = home_ + "/config/tenvara/FreeTNV.ini";
        if (folder != home_ + "/config/tenvara/") return "chose " + folder.toStdString();
        if (contents(copy) != "[LastValues]\nCurrentRent=900\n")
            return "copied " + contents(copy).toStdString();
        // The copy must carry owner read and write only.
        if (QFileInfo(copy).permissions() != (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser))
            return "the copy is not the user's alone to read and write";
        QFile mine(copy);
        if (!mine.open(QIODevice::WriteOnly) || mine.write("[LastValues]\nCurrentRent=950\n") < 0)
            return "copy not writable";
        mine.close();
        // A second start must not copy the defaults over the file the user has since changed.
        SettingsLocation::folderFor(program_ + '/');
        if (contents(copy) != "[LastValues]\nCurrentRent=950\n")
            return "the user's file was replaced";
        return {};
    });
    EXPECT_EQ(outcome, "");
}

}  // namespace
