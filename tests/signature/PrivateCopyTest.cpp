// The copy an update is started from: read through one descriptor into a folder of its own, with
// the digest of exactly what was copied, and nothing left behind when it cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/PrivateCopy.h"

namespace tenvara {
namespace {

void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t Mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class PrivateCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(downloads.isValid());
        ASSERT_TRUE(temporary.isValid());
    }
    QStringList CopyFolders() const {
        return QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir downloads;  // the folder the user chose
    QTemporaryDir temporary;  // where the copies go
};

TEST_F(PrivateCopyTest, CopiesWhatItHashesIntoAFolderOfItsOwn) {
    const QString source = downloads.filePath("tnv1501.exe");
    QByteArray content(700'000, Qt::Uninitialized);  // more than one read
    for (qsizetype i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 13);
    WriteAll(source, content);
    const mode_t oldMask = ::umask(0177);  // would take the owner's right to run it

    PrivateCopy copy(source, content.size(), temporary.path());
    ::umask(oldMask);

    ASSERT_TRUE(copy.isValid()) << copy.error().toStdString();
    EXPECT_EQ(copy.size(), content.size());
    EXPECT_EQ(copy.sha256(), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    const QFileInfo copied(copy.path());
    EXPECT_EQ(copied.fileName(), "tnv1501.exe");
    EXPECT_EQ(QFileInfo(copied.absolutePath()).absolutePath(),
              QFileInfo(temporary.path()).absoluteFilePath());
    EXPECT_EQ(Mode(copied.absolutePath()), 0700);
    EXPECT_EQ(Mode(copy.path()), 0700);
    EXPECT_EQ(ReadAll(copy.path()), content);

    // What happens to the download afterwards does not reach the copy.
    WriteAll(source, "#!/bin/sh\necho swapped\n");
    EXPECT_EQ(ReadAll(copy.path()), content);

    copy.discard();
    EXPECT_FALSE(QFileInfo::exists(copied.filePath()));
    EXPECT_TRUE(CopyFolders().isEmpty());
}

TEST_F(PrivateCopyTest, RefusesWhatIsNotAPlainFileOfAtMostTheSize) {
    const QString target = downloads.filePath("real.exe");
    WriteAll(target, "program");
    const QString link = downloads.filePath("link.exe");
    ASSERT_TRUE(QFile::link(target, link));
    const QString pipe = downloads.filePath("pipe.exe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* name;
        QString source;
        qint64 maxSize;
        const char* why;
    } cases[] = {
        {"symbolic link", link, 100, "symbolic link"},
        {"pipe, which must not stall the opening", pipe, 100, "not a regular file"},
        {"folder", downloads.path(), 100, "not a regular file"},
        {"missing", downloads.filePath("missing.exe"), 100, "No such file"},
        {"larger than allowed", target, 6, "larger than 6 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateCopy copy(c.source, c.maxSize, temporary.path());
        EXPECT_FALSE(copy.isValid());
        EXPECT_TRUE(copy.error().contains(QLatin1StringView(c.why))) << copy.error().toStdString();
        EXPECT_TRUE(copy.path().isEmpty());
        EXPECT_TRUE(CopyFolders().isEmpty()) << "a folder was left behind";
    }
    PrivateCopy exact(target, 7, temporary.path());
    EXPECT_TRUE(exact.isValid()) << exact.error().toStdString();
}

// A temporary folder mounted "noexec" is passed over for one that lets the update start. The
// noexec folder is a real mount that in_noexec_mount.sh makes.
TEST_F(PrivateCopyTest, CopiesGoWhereProgramsMayBeStarted) {
    const QString noExec = qEnvironmentVariable("TENVARA_NOEXEC_FOLDER");
    EXPECT_EQ(PrivateCopy::runnableFolder({temporary.path(), downloads.path()}), temporary.path());
    if (noExec.isEmpty()) GTEST_SKIP() << "run by in_noexec_mount.sh for the noexec mount";
    EXPECT_EQ(PrivateCopy::runnableFolder({noExec, temporary.path()}), temporary.path());
    EXPECT_EQ(PrivateCopy::runnableFolder({noExec}), noExec) << "the first when none will do";
}

}  // namespace
}  // namespace tenvara
