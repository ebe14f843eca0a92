#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/SingleInstance.h"
#include "tests/support/EnvironmentGuard.h"

using tenvara::SingleInstance;
using tenvara::test::EnvironmentGuard;

namespace {

// A title of its own for each test, so that tests never meet each other or a running program.
QString uniqueTitle() { return "TenvaraTest" + QUuid::createUuid().toString(QUuid::Id128); }

const char* const kChildTitleVariable = "TENVARA_SINGLE_INSTANCE_CHILD_TITLE";

TEST(SingleInstanceTest, SecondCopyLearnsToEndAndTheFirstComesForward) {
    const QString title = uniqueTitle();
    SingleInstance first(title);
    ASSERT_TRUE(first.isFirst());

    QWidget window;
    window.show();
    window.showMinimized();
    first.setWindow(&window);
    QSignalSpy requested(&first, &SingleInstance::bringForwardRequested);

    {
        SingleInstance second(title);
        EXPECT_FALSE(second.isFirst());
    }
    EXPECT_TRUE(requested.wait(5000));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(window.isMinimized()) << "a minimized first copy is restored";
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleInstanceTest, NameIsFreeAgainWhenTheFirstCopyEnds) {
    const QString title = uniqueTitle();
    {
        SingleInstance first(title);
        ASSERT_TRUE(first.isFirst());
    }
    SingleInstance next(title);
    EXPECT_TRUE(next.isFirst());
}

TEST(SingleInstanceTest, SocketLeftByACrashedCopyDoesNotBlockTheNextStart) {
    const QString title = uniqueTitle();
    // The file a crashed copy leaves behind under the name: nobody listens on it.
    const QString path = SingleInstance::serverName(title);
    {
        QFile leftover(path);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    {
        SingleInstance copy(title);
        EXPECT_TRUE(copy.isFirst());
    }
    QFile::remove(path);
}

TEST(SingleInstanceTest, DifferentTitlesDoNotMeet) {
    SingleInstance a(uniqueTitle());
    SingleInstance b(uniqueTitle());
    EXPECT_TRUE(a.isFirst());
    EXPECT_TRUE(b.isFirst());
    EXPECT_NE(SingleInstance::serverName("Tenvara"), SingleInstance::serverName("Other"));
    EXPECT_FALSE(QFileInfo(SingleInstance::serverName("Ten/va ra")).fileName().contains(' '));
    EXPECT_EQ(QFileInfo(SingleInstance::serverName("Ten/va ra")).path(),
              SingleInstance::runtimeFolder());
}

// One copy per user and display: the lock lies in the user's runtime folder and is named
// after the display, whatever its screen number.
TEST(SingleInstanceTest, OneCopyPerDisplayInTheUsersRuntimeFolder) {
    QTemporaryDir runtime;  // made for its owner alone, as a session's runtime folder is
    ASSERT_TRUE(runtime.isValid());
    EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    const QString title = uniqueTitle();

    EnvironmentGuard display("DISPLAY", ":7");
    EXPECT_TRUE(SingleInstance::serverName(title).startsWith(runtime.path() + '/'));
    SingleInstance onSeven(title);
    EXPECT_TRUE(onSeven.isFirst());
    EXPECT_TRUE(onSeven.holdsLock());

    qputenv("DISPLAY", ":8");
    SingleInstance onEight(title);
    EXPECT_TRUE(onEight.isFirst()) << "another display gets a copy of its own";

    qputenv("DISPLAY", ":7.0");
    SingleInstance againOnSeven(title);
    EXPECT_FALSE(againOnSeven.isFirst());
}

// Where the lock goes when the session gives no usable runtime folder: a private folder of the
// user's in the temporary folder, or in /tmp when that will not do.
TEST(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderOfTheUsersHoldsTheLock) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString own = "tenvara-" + QString::number(::geteuid());
    const QString openToOthers = scratch.filePath("open");
    ASSERT_TRUE(QDir().mkdir(openToOthers));
    ASSERT_TRUE(QFile::setPermissions(
        openToOthers, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A name planted in the temporary folder that leads elsewhere.
    const QString planted = scratch.filePath("planted");
    ASSERT_TRUE(QDir().mkdir(planted));
    ASSERT_TRUE(QFile::link(scratch.path(), planted + '/' + own));

    const struct {
        const char* name;
        std::optional<QByteArray> runtime;
        QByteArray temporary;
        QString folder;
    } cases[] = {
        {"NoRuntimeFolder", std::nullopt, QFile::encodeName(scratch.path()), scratch.filePath(own)},
        {"RuntimeFolderOpenToOthers", QFile::encodeName(openToOthers),
         QFile::encodeName(scratch.path()), scratch.filePath(own)},
        {"RelativeRuntimeFolder", "run", QFile::encodeName(scratch.path()), scratch.filePath(own)},
        {"MissingTemporaryFolder", std::nullopt, QFile::encodeName(scratch.filePath("gone")),
         "/tmp/" + own},
        {"LinkInTheTemporaryFolder", std::nullopt, QFile::encodeName(planted), "/tmp/" + own},
    };
    for (const auto& c : cases) {
        EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", c.runtime);
        EnvironmentGuard temporary("TMPDIR", c.temporary);
        EXPECT_EQ(SingleInstance::runtimeFolder(), c.folder) << c.name;
        const QFileInfo folder(c.folder);
        EXPECT_TRUE(folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::geteuid())
            << c.name;
        const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
        EXPECT_EQ(folder.permissions() & ownerGroupOther,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            << c.name;

        const QString title = uniqueTitle();
        SingleInstance first(title);
        EXPECT_TRUE(first.isFirst() && first.holdsLock()) << c.name;
        SingleInstance second(title);
        EXPECT_FALSE(second.isFirst()) << c.name;
    }
}

// A lock that cannot be made at all (here: a socket path longer than the system allows) must
// not keep the program from starting.
TEST(SingleInstanceTest, WithoutAnyLockTheProgramStillStarts) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString deep = runtime.path() + '/' + QString(120, u'x');
    ASSERT_TRUE(QDir().mkdir(deep));
    ASSERT_TRUE(QFile::setPermissions(
        deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(deep));

    const QString title = uniqueTitle();
    SingleInstance first(title);
    EXPECT_TRUE(first.isFirst());
    EXPECT_FALSE(first.holdsLock());
    SingleInstance second(title);
    EXPECT_TRUE(second.isFirst());
}

// Run by the test below in a second process of this program.
TEST(SingleInstanceChild, RunsAsSecondCopy) {
    const QString title = qEnvironmentVariable(kChildTitleVariable);
    if (title.isEmpty()) GTEST_SKIP() << "runs only as the second process of the two-process test";
    SingleInstance copy(title);
    EXPECT_FALSE(copy.isFirst());
}

TEST(SingleInstanceTest, SecondProcessEndsAndBringsTheFirstForward) {
    const QString title = uniqueTitle();
    SingleInstance first(title);
    ASSERT_TRUE(first.isFirst());
    QSignalSpy requested(&first, &SingleInstance::bringForwardRequested);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildTitleVariable, title);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.*"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    EXPECT_TRUE(requested.count() == 1 || requested.wait(5000));
}

}  // namespace
