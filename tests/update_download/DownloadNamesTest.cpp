// Names of the files a download writes: the update's extension and the external read-me.
#include <gtest/gtest.h>

#include "update/ReadMeFileName.h"
#include "update/UpdateFileName.h"

namespace tenvara {
namespace {

// Entry 1 adds .EXE and entry 2 adds .ZIP, only when the file name has no extension of its own;
// entry 3 and indexes outside 1 to 3 leave the path alone. Only the last path part is examined, a
// trailing dot counts as an extension, and a name starting with a dot such as .setup is left as it
// is.
TEST(UpdateFileName, ExtensionFollowsTheChosenFilterEntry) {
    const struct {
        const char* path;
        int filterIndex;
        const char* result;
    } cases[] = {
        {"/home/me/setup", 1, "/home/me/setup.EXE"},
        {"/home/me/setup", 2, "/home/me/setup.ZIP"},
        {"/home/me/setup", 3, "/home/me/setup"},
        {"/home/me/setup.exe", 1, "/home/me/setup.exe"},
        {"/home/me/setup.exe", 2, "/home/me/setup.exe"},
        {"/home/me/setup.tar.gz", 1, "/home/me/setup.tar.gz"},
        {"/home/me.d/setup", 1, "/home/me.d/setup.EXE"},  // a dot in a folder is no extension
        {"/home/me/setup.", 1, "/home/me/setup."},        // "." alone is an extension
        {"/home/me/.setup", 2, "/home/me/.setup"},
        {"setup", 2, "setup.ZIP"},
        {"/home/me/setup", 0, "/home/me/setup"},
        {"/home/me/setup", 4, "/home/me/setup"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithUpdateExtension(QString::fromUtf8(c.path), c.filterIndex),
                  QString::fromUtf8(c.result))
            << c.path << " with entry " << c.filterIndex;
}

// The name is the last part after a slash or a backslash, query text included; an empty part, . or
// .. gives no name. ReadMeTarget joins the folder and that name, or returns an empty string when
// there is no name.
TEST(ReadMeFileName, PlainNameInsideTheTemporaryFolder) {
    const struct {
        const char* address;
        const char* name;  // "" when the address gives no usable name
    } cases[] = {
        {"http://www.brackenfold.example/tnv/readme.rtf", "readme.rtf"},
        {"readme.txt", "readme.txt"},
        {"http://www.brackenfold.example/get?file=notes.txt", "get?file=notes.txt"},
        {"http://www.brackenfold.example/tnv/", ""},
        {"http://www.brackenfold.example/tnv/..", ""},
        {"http://www.brackenfold.example/tnv/.", ""},
        {"http://www.brackenfold.example/a\\..\\..\\.bashrc", ".bashrc"},
        {"http://www.brackenfold.example/a\\..", ""},
        {"..", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ReadMeFileName(QString::fromUtf8(c.address)), QString::fromUtf8(c.name));
        const QString target = ReadMeTarget(QStringLiteral("/tmp/"), QString::fromUtf8(c.address));
        EXPECT_EQ(target,
                  *c.name ? QStringLiteral("/tmp/") + QString::fromUtf8(c.name) : QString());
    }
}

}  // namespace
}  // namespace tenvara
