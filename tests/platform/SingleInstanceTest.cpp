#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

#include <memory>

#include "SingleInstance.h"

using tenvara::SingleInstance;

namespace {

// A title of its own for each test, so that tests never meet each other or a running program.
QString uniqueTitle() {
    return "TenvaraTest" + QUuid::createUuid().toString(QUuid::Id128);
}

const char* const ChildTitleVariable = "TENVARA_SINGLE_INSTANCE_CHILD_TITLE";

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
    const QString path = QDir::tempPath() + '/' + SingleInstance::serverName(title);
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
    EXPECT_FALSE(SingleInstance::serverName("Ten/va ra").contains('/'));
}

// Run by the test below in a second process of this program.
TEST(SingleInstanceChild, RunsAsSecondCopy) {
    const QString title = qEnvironmentVariable(ChildTitleVariable);
    if (title.isEmpty())
        GTEST_SKIP() << "runs only as the second process of the two-process test";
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
    env.insert(ChildTitleVariable, title);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.*"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    EXPECT_TRUE(requested.count() == 1 || requested.wait(5000));
}

}  // namespace
