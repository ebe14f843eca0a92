#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/SingleInstance.h"
#include "tests/support/EnvironmentGuard.h"

using tenvara::SingleInstance;
using tenvara::test::EnvironmentGuard;

namespace {

// A title of its own for each test, so that tests never meet each other or a running program.
QString uniqueTitle() { return "TenvaraTest" + QUuid::createUuid().toString(QUuid::Id128); }

const char* const kChildTitleVariable = "TENVARA_SINGLE_INSTANCE_CHILD_TITLE";
const char* const kRacerTitleVariable = "TENVARA_SINGLE_INSTANCE_RACER_TITLE";

sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    EXPECT_LT(std::size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    return address;
}

// A socket file at `path` that is not a copy of the program: listening (without ever
// accepting) with the given queue, or, without one, left behind as a crashed copy leaves it.
// Returns the descriptor, closed already when nobody listens.
int socketFileAt(const QString& path, std::optional<int> backlog) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (backlog) {
        EXPECT_EQ(::listen(fd, *backlog), 0);
        return fd;
    }
    ::close(fd);
    return -1;
}

// A connection to the socket at `path`, as any program of the user's could make one.
int connectTo(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

int openDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    int count = 0;
    while (::readdir(folder) != nullptr) ++count;
    ::closedir(folder);
    return count;
}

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
    // What a crashed copy leaves behind under the name: nobody listens on it.
    const struct {
        const char* name;
        bool socket;
    } cases[] = {{"PlainFile", false}, {"SocketNobodyListensOn", true}};
    for (const auto& c : cases) {
        const QString title = uniqueTitle();
        const QString path = SingleInstance::serverName(title);
        if (c.socket) {
            socketFileAt(path, std::nullopt);
        } else {
            QFile leftover(path);
            ASSERT_TRUE(leftover.open(QIODevice::WriteOnly)) << c.name;
        }
        {
            SingleInstance copy(title);
            EXPECT_TRUE(copy.isFirst() && copy.holdsLock()) << c.name;
            SingleInstance next(title);
            EXPECT_FALSE(next.isFirst()) << c.name << ": the name is really taken";
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        QFile::remove(path);
    }
}

TEST(SingleInstanceTest, SocketFileIsForTheUserAlone) {
    const QString title = uniqueTitle();
    SingleInstance first(title);
    ASSERT_TRUE(first.holdsLock());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(SingleInstance::serverName(title)).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A copy that ends removes its socket file, but not one that has taken the name's place since.
TEST(SingleInstanceTest, AnEndingCopyRemovesOnlyItsOwnSocketFile) {
    const QString title = uniqueTitle();
    const QString path = SingleInstance::serverName(title);
    auto first = std::make_unique<SingleInstance>(title);
    ASSERT_TRUE(first->holdsLock());
    ASSERT_TRUE(QFile::remove(path));
    const int other = socketFileAt(path, 1);
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(path)) << "another program's socket file was removed";
    ::close(other);
    QFile::remove(path);
}

// A socket that listens under the name but never accepts holds a starting copy up for a
// bounded time only; the copy then runs unguarded and leaves the other socket alone.
TEST(SingleInstanceTest, AListenerThatNeverAcceptsDoesNotHoldTheStartUp) {
    const QString title = uniqueTitle();
    const QString path = SingleInstance::serverName(title);
    const int stuck = socketFileAt(path, 0);
    const int queued = connectTo(path);  // fills the queue

    SingleInstance copy(title);
    EXPECT_TRUE(copy.isFirst());
    EXPECT_FALSE(copy.holdsLock());
    EXPECT_TRUE(QFileInfo::exists(path));
    ::close(queued);
    ::close(stuck);
    QFile::remove(path);
}

// Connections from programs that are not copies: whatever they send, the first copy neither
// hangs nor comes forward, closes each connection when its peer has gone (or at once, when a
// line runs on too long to be a request), and still answers a real copy afterwards.
TEST(SingleInstanceTest, PeersThatAreNotCopiesAreClosedAndIgnored) {
    const QString title = uniqueTitle();
    SingleInstance first(title);
    ASSERT_TRUE(first.holdsLock());
    QSignalSpy requested(&first, &SingleInstance::bringForwardRequested);
    const QString path = SingleInstance::serverName(title);

    const struct {
        const char* name;
        QByteArray sent;
        bool droppedAtOnce;
    } cases[] = {
        {"Nothing", "", false},
        {"UnfinishedLine", "forw", false},
        {"RequestWithoutLineEnd", "forward", false},
        {"OtherLine", "backward\n", false},
        {"RequestWithCarriageReturn", "forward\r\n", false},
        {"RequestEndingALongLine", QByteArray(100, 'f') + "forward\n", false},
        {"Binary", QByteArray("\0\xff\n\0", 4), false},
        {"LineWithoutEnd", QByteArray(1000, 'x'), true},
        {"RequestAfterALineWithoutEnd", QByteArray(1000, 'x') + "\nforward\n", true},
    };
    for (const auto& c : cases) {
        const int before = openDescriptors();
        const int peer = connectTo(path);
        EXPECT_EQ(::send(peer, c.sent.constData(), std::size_t(c.sent.size()), MSG_NOSIGNAL),
                  c.sent.size())
            << c.name;
        // The first copy never writes: a readable end means it has closed the connection.
        const auto droppedByTheFirst = [peer] {
            char byte = 0;
            return ::recv(peer, &byte, 1, MSG_DONTWAIT) == 0;
        };
        // Otherwise both ends are open in this process while the first copy holds it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return c.droppedAtOnce ? droppedByTheFirst() : openDescriptors() == before + 2; },
            5000))
            << c.name << ": the first copy did not " << (c.droppedAtOnce ? "drop" : "take")
            << " the connection";
        ::close(peer);
        EXPECT_TRUE(QTest::qWaitFor([&] { return openDescriptors() == before; }, 5000))
            << c.name << ": the connection was not closed";
        EXPECT_EQ(requested.count(), 0) << c.name;
    }

    SingleInstance second(title);
    EXPECT_FALSE(second.isFirst());
    EXPECT_TRUE(requested.wait(5000)) << "the first copy no longer answers";
}

// A socket path that does not fit in a socket address is not cut short into another name:
// here the cut would land on the name of a running copy.
TEST(SingleInstanceTest, APathTooLongForASocketIsNotCutShortIntoAnotherName) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvironmentGuard display("DISPLAY", ":7");

    // The longest path a socket address holds, with its end mark.
    const qsizetype longest = qsizetype(sizeof sockaddr_un{}.sun_path) - 1;
    const QString start = uniqueTitle();
    const qsizetype fill = longest - QFile::encodeName(SingleInstance::serverName(start)).size();
    ASSERT_GT(fill, 0) << "the temporary folder's path is too long for this test";
    const QString fitting = start + QString(fill, u'x');
    const QString fittingPath = SingleInstance::serverName(fitting);
    ASSERT_EQ(QFile::encodeName(fittingPath).size(), longest);
    SingleInstance running(fitting);
    ASSERT_TRUE(running.holdsLock());
    QSignalSpy requested(&running, &SingleInstance::bringForwardRequested);

    const QString tooLong = fitting + "-_7";
    ASSERT_TRUE(SingleInstance::serverName(tooLong).startsWith(fittingPath));
    SingleInstance copy(tooLong);
    EXPECT_TRUE(copy.isFirst());
    EXPECT_FALSE(copy.holdsLock());
    EXPECT_FALSE(requested.wait(200));
    EXPECT_EQ(
        QDir(runtime.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QFileInfo(fittingPath).fileName()});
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

// Run by the test below in several processes at once: tells which copy it is, then keeps its
// place until its input ends.
TEST(SingleInstanceChild, RacesTheOtherCopies) {
    const QString title = qEnvironmentVariable(kRacerTitleVariable);
    if (title.isEmpty()) GTEST_SKIP() << "runs only as one of the copies of the start-up race";
    std::string go;
    std::getline(std::cin, go);
    SingleInstance copy(title);
    std::printf("copy: %s\n", copy.isFirst() && copy.holdsLock() ? "first" : "second");
    std::fflush(stdout);
    while (std::cin.get() != EOF) {
    }
}

TEST(SingleInstanceTest, CopiesStartingTogetherEndWithOneFirst) {
    constexpr int kCopies = 6;
    for (const bool afterCrash : {false, true}) {
        const QString title = uniqueTitle();
        if (afterCrash) socketFileAt(SingleInstance::serverName(title), std::nullopt);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < kCopies; ++i) {
            auto copy = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kRacerTitleVariable, title);
            copy->setProcessEnvironment(env);
            copy->start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=SingleInstanceChild.RacesTheOtherCopies"});
            ASSERT_TRUE(copy->waitForStarted());
            copies.push_back(std::move(copy));
        }
        // All wait at the start line, then go at once.
        for (auto& copy : copies) copy->write("go\n");
        std::vector<QByteArray> outputs(kCopies);
        const bool told = QTest::qWaitFor(
            [&] {
                bool all = true;
                for (int i = 0; i < kCopies; ++i) {
                    outputs[i] += copies[i]->readAllStandardOutput();
                    all = all && outputs[i].contains("copy: ");
                }
                return all;
            },
            30000);
        EXPECT_TRUE(told) << "after a crash: " << afterCrash;
        int firsts = 0;
        for (int i = 0; i < kCopies; ++i) {
            if (outputs[i].contains("copy: first")) ++firsts;
            copies[i]->closeWriteChannel();
        }
        for (auto& copy : copies) EXPECT_TRUE(copy->waitForFinished(30000));
        EXPECT_EQ(firsts, 1) << "after a crash: " << afterCrash;
    }
}

}  // namespace
