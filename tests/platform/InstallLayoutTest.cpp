#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/InstallLayout.h"

namespace {

void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The help file of a build folder or portable copy lies beside the program; an installed one
// under share/tenvara/ beside bin/. A copy beside the program wins.
TEST(InstallLayoutTest, HelpFileIsFoundBesideTheProgramOrInTheInstalledShareFolder) {
    const struct {
        bool beside;
        bool installed;
        const char* expected;  // relative to the prefix
    } cases[] = {
        {true, false, "bin/freetnv.hlp"},
        {false, true, "share/tenvara/freetnv.hlp"},
        {true, true, "bin/freetnv.hlp"},
        {false, false, "bin/freetnv.hlp"},
    };
    for (const auto& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
        if (c.beside) touch(prefix.filePath("bin/freetnv.hlp"));
        if (c.installed) touch(prefix.filePath("share/tenvara/freetnv.hlp"));
        EXPECT_EQ(tenvara::locateHelpFile(prefix.filePath("bin") + "/"),
                  prefix.filePath(c.expected))
            << "beside " << c.beside << ", installed " << c.installed;
    }
}

}  // namespace
