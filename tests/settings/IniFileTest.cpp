/*
 * Tests how IniFile reads and writes files in a fresh temporary folder. Each test writes exact
 * bytes with writeBytes, builds an IniFile on the path, and then checks either value lookups or
 * the bytes left on disk with readBytes. The reading tests cover line ends, comments, duplicate
 * sections and keys, trimming, long lines and damaged input. A parameterised suite checks that
 * writeString rewrites only the key's own line or appends at a fixed place. The last tests check
 * that a failed write throws IniWriteError with "Unable to write to " plus the path and leaves the
 * folder as it was.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "settings/IniFile.h"
#include "tests/settings/TestFiles.h"
#include "tests/support/OrdinaryUser.h"

using namespace tenvara;
using namespace tenvara::test;

namespace {

// Gives each test its own empty folder, which is removed with everything in it when dir is
// destroyed after the test.
class IniFileTest : public testing::Test {
protected:
    // If the folder could not be made, every later path would be meaningless, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath("test.ini"); }

    QTemporaryDir dir;
};

// Comments, blank lines, a key before any section, duplicate sections and keys, odd spacing.
QByteArray readingFixture(const QByteArray& eol, bool finalLineEnd) {
    // "Late=2" ends the text, and finalLineEnd decides whether an eol follows it, so the parser
    // sees a last line both with and without its terminator.
    QByteArray text = "; written by hand" + eol + eol + "Orphan=before any section" + eol +
                      "[lastvalues]" + eol + "  CurrentRent =  750.5  " + eol + "Formula=a=b" +
                      eol + "Empty=" + eol + "Blanks=  \t " + eol + ";Commented=1" + eol +
                      "NoEquals" + eol + "[ Other ] trailing" + eol + "CurrentRent=1" + eol +
                      "[LASTVALUES]" + eol + "CurrentRent=999" + eol + "Late=2";
    return finalLineEnd ? text + eol : text;
}

TEST_F(IniFileTest, ReadsValuesWhateverTheLineEnds) {
    // expected is nullopt where the key must be absent, which is a different result from a present
    // empty value "".
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    };
    // "[ Other ] trailing" is found as "Other", so blanks inside the brackets and text after "]"
    // do not count. "Formula=a=b" splits at the first "=". Orphan comes before every header, so no
    // section finds it.
    const Case cases[] = {
        {"LastValues", "CurrentRent", "750.5"},  // first of the duplicate sections, blanks trimmed
        {"LASTVALUES", "currentrent", "750.5"},
        {"LastValues", "Formula", "a=b"},
        {"LastValues", "Empty", ""},
        {"LastValues", "Blanks", ""},
        {"LastValues", "Late", "2"},  // only in the second section of that name
        {"LastValues", "Commented", std::nullopt},
        {"LastValues", "NoEquals", std::nullopt},
        {"LastValues", "Orphan", std::nullopt},
        {"", "Orphan", std::nullopt},
        {"Other", "CurrentRent", "1"},
        {"Missing", "CurrentRent", std::nullopt},
    };
    // There are four passes: LF and CRLF, each with and without a final line end. The file is
    // rewritten and a new IniFile is built each pass, so nothing read in one pass carries into the
    // next.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        for (bool finalLineEnd : {true, false}) {
            writeBytes(path(), readingFixture(eol, finalLineEnd));
            const IniFile ini(path());
            for (const Case& c : cases) {
                // The streamed tail names the failing row: section, key, line-end kind, and 1 or 0
                // for finalLineEnd.
                EXPECT_EQ(ini.value(c.section, c.key), c.expected)
                    << c.section << "/" << c.key << (eol.size() == 2 ? " CRLF" : " LF")
                    << finalLineEnd;
            }
        }
    }
}

TEST_F(IniFileTest, ByteOrderMarkDoesNotHideTheFirstSection) {
    // The three bytes sit on the same line as the first header, so the header is found only if
    // they are passed over.
    writeBytes(path(), "\xEF\xBB\xBF[LastValues]\nCurrentRent=700\n");
    EXPECT_EQ(IniFile(path()).value("LastValues", "CurrentRent"), "700");
}

TEST_F(IniFileTest, LongValuesAreCutAt2047Characters) {
    const QByteArray longValue(5000, 'x');
    // Two blanks stand on each side of the 5000 x's. The expected 2047 x's show the blanks are
    // trimmed before the cut. Finding Next=1 shows the rest of the long line is skipped, not taken
    // as new lines.
    writeBytes(path(), "[S]\nK=  " + longValue + "  \nNext=1\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.value("S", "K"), QString(2047, u'x'));
    EXPECT_EQ(ini.value("S", "Next"), "1");
}

TEST_F(IniFileTest, MissingUnreadableOrBrokenFilesGiveNoValues) {
    // No file exists yet, so lookup must give nullopt, readString its fallback, and neither may
    // create the file.
    const IniFile missing(path());
    EXPECT_EQ(missing.value("S", "K"), std::nullopt);
    EXPECT_EQ(missing.readString("S", "K", "fallback"), "fallback");
    EXPECT_FALSE(QFile::exists(path())) << "reading created the file";

    // A folder with an .ini name exists but cannot be read as a file; it must give no values
    // instead of failing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(IniFile(dir.filePath("folder.ini")).value("S", "K"), std::nullopt);

    writeBytes(path(), "[S]\nK=75");  // truncated mid-line
    EXPECT_EQ(IniFile(path()).value("S", "K"), "75");
    // An unclosed header opens no section, so K is not found under S.
    writeBytes(path(), "[S");
    EXPECT_EQ(IniFile(path()).value("S", "K"), std::nullopt);
    // The explicit length 10 keeps the NUL byte a C string would stop at. The expected value keeps
    // it too, read as Latin-1.
    writeBytes(path(), QByteArray("[S]\nK=a\0b\n", 10));
    EXPECT_EQ(IniFile(path()).value("S", "K"), QString::fromLatin1("a\0b", 3));

    // The 64 KiB of random bytes come from a seeded generator, so every run sees the same garbage.
    // The section after it must still be found.
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator random(42);
    for (char& c : garbage) c = char(random.bounded(256));
    writeBytes(path(), garbage + "\n[S]\nK=after garbage\n");
    EXPECT_EQ(IniFile(path()).value("S", "K"), "after garbage");
}

// before is a null QByteArray when the case starts with no file; after is the exact byte content
// the file must hold.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

class IniFileWriteTest : public IniFileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(IniFileWriteTest, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    // A null before leaves the path absent, so the NewFile case checks that writeString creates
    // the file.
    if (!c.before.isNull()) writeBytes(path(), c.before);
    IniFile ini(path());
    ini.writeString(c.section, c.key, c.value);
    EXPECT_EQ(readBytes(path()), c.after);
    // The value is read back as one line: each CR and LF becomes a blank and the ends are trimmed,
    // so "x\ny\r\nz" reads as "x y  z".
    EXPECT_EQ(ini.value(c.section, c.key),
              QString(c.value).replace('\r', ' ').replace('\n', ' ').trimmed());
    // The folder must hold only the target, so any temporary file used during the write must be
    // gone.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"test.ini"})
        << "a temporary file was left behind";
}

// Uses CRLF throughout, with blanks around "=" and after the value, an indented comment and a
// second section, so the cases can check what is kept byte for byte.
const QByteArray kHandEdited =
    "; my settings\r\n"
    "\r\n"
    "[LastValues]\r\n"
    "CurrentRent = 700   \r\n"
    "  ; a note\r\n"
    "TermInYears=15\r\n"
    "\r\n"
    "[Mine]\r\n"
    "x=1\r\n";

// Section and key lookup ignores case. A replaced line keeps its key spelling and text through "="
// but loses trailing blanks. A new key goes after the section's last key line, or right after the
// header if it has none. A new section goes at the end after one blank line. A last line lacking
// its end, or ending in a lone CR, gets "\n" before any addition. A key above every header belongs
// to no section.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileWriteTest,
    testing::Values(
        WriteCase{"NewFile", QByteArray(), "LastValues", "CurrentRent", "750",
                  "[LastValues]\nCurrentRent=750\n"},
        WriteCase{"ReplaceInPlace", kHandEdited, "lastvalues", "currentrent", "750",
                  "; my settings\r\n\r\n[LastValues]\r\nCurrentRent = 750\r\n  ; a "
                  "note\r\nTermInYears=15\r\n"
                  "\r\n[Mine]\r\nx=1\r\n"},
        WriteCase{"AddKeyAtEndOfSection", kHandEdited, "LastValues", "InterestRate", "7.5",
                  "; my settings\r\n\r\n[LastValues]\r\nCurrentRent = 700   \r\n  ; a "
                  "note\r\nTermInYears=15\r\n"
                  "InterestRate=7.5\r\n\r\n[Mine]\r\nx=1\r\n"},
        WriteCase{"AddSectionAtEnd", kHandEdited, "GeneralValues", "Run", "1",
                  kHandEdited + "\r\n[GeneralValues]\r\nRun=1\r\n"},
        WriteCase{"AddKeyAfterLastLineWithoutLineEnd", "[S]\nA=1", "S", "B", "2",
                  "[S]\nA=1\nB=2\n"},
        WriteCase{"AddSectionAfterLastLineWithoutLineEnd", "[S]\nA=1", "T", "B", "2",
                  "[S]\nA=1\n\n[T]\nB=2\n"},
        WriteCase{"AddKeyAfterLoneCarriageReturnAtEnd", "[S]\nA=1\r", "S", "B", "2",
                  "[S]\nA=1\r\nB=2\n"},
        WriteCase{"AddSectionAfterLoneCarriageReturnAtEnd", "[S]\nA=1\r", "T", "B", "2",
                  "[S]\nA=1\r\n\n[T]\nB=2\n"},
        WriteCase{"ReplaceOnLastLineWithoutLineEnd", "[S]\nA=1", "S", "A", "22", "[S]\nA=22"},
        WriteCase{"ReplaceEmptyValue", "[S]\nA=\nB=2\n", "S", "A", "1", "[S]\nA=1\nB=2\n"},
        WriteCase{"FirstOfDuplicateKeys", "[S]\nA=1\nA=2\n[s]\nA=3\n", "S", "A", "9",
                  "[S]\nA=9\nA=2\n[s]\nA=3\n"},
        WriteCase{"AddToFirstOfDuplicateSections", "[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "C", "3",
                  "[S]\nA=1\nC=3\n[T]\n[S]\nB=2\n"},
        WriteCase{"KeyFoundInLaterDuplicateSection", "[S]\nA=1\n[S]\nB=2\n", "S", "B", "3",
                  "[S]\nA=1\n[S]\nB=3\n"},
        WriteCase{"KeyBeforeAnySectionIsNotOurs", "Run=5\n", "GeneralValues", "Run", "1",
                  "Run=5\n\n[GeneralValues]\nRun=1\n"},
        WriteCase{"EmptySectionGetsTheKeyAfterItsHeader", "[S]\n; c\n\n[T]\n", "S", "A", "1",
                  "[S]\nA=1\n; c\n\n[T]\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "2",
                  "\xEF\xBB\xBF[S]\nA=2\n"},
        WriteCase{"BinaryBytesKept", QByteArray("\xFF\0\x01\n[S]\nA=1\n", 12), "S", "A", "2",
                  QByteArray("\xFF\0\x01\n[S]\nA=2\n", 12)},
        WriteCase{"LineBreaksInValueStayOnOneLine", "[S]\nA=1\nB=2\n", "S", "A", "x\ny\r\nz",
                  "[S]\nA=x y  z\nB=2\n"}),
    [](const testing::TestParamInfo<WriteCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(IniFileTest, UnwritablePlacesGiveTheErrorAndChangeNothing) {
    // A folder where the file should be: it cannot be read, so it must not be replaced.
    const QString folderInTheWay = dir.filePath("inTheWay.ini");
    // The folder is given content, so it is a real folder that must survive the failed write.
    ASSERT_TRUE(QDir(dir.path()).mkpath("inTheWay.ini/inside"));
    // A folder that does not exist.
    const QString noFolder = dir.filePath("missing/test.ini");
    // A file where the folder should be.
    writeBytes(dir.filePath("plain"), "keep");
    const QString fileInTheWay = dir.filePath("plain/test.ini");

    // Each target must throw IniWriteError naming its path; a write that returns normally is
    // reported as a failure.
    for (const QString& target : {folderInTheWay, noFolder, fileInTheWay}) {
        IniFile ini(target);
        try {
            ini.writeString("S", "K", "1");
            ADD_FAILURE() << "wrote " << target.toStdString();
        } catch (const IniWriteError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "Unable to write to " + target);
        }
    }
    // Afterwards nothing has changed: the folder and its content remain, no "missing" folder
    // exists, "plain" still holds "keep", and no stray file sits beside them.
    EXPECT_TRUE(QFileInfo(dir.filePath("inTheWay.ini/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_EQ(readBytes(dir.filePath("plain")), "keep");
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"inTheWay.ini", "plain"}));
}

// A folder the user cannot write, holding a file the user can: the temporary file cannot be
// made there, so the key is written in place, and a write that fails there is still reported.
TEST_F(IniFileTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const QString folder = dir.filePath("program");
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    const QString file = folder + "/test.ini";
    writeBytes(file, "; mine\n[S]\nA=1\n");
    ASSERT_TRUE(giveToOrdinaryUser(file));
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), open));  // the ordinary user may pass through
    // The folder loses owner write, so no new entry such as a temporary file can be made beside
    // test.ini, while the file itself stays writable for the ordinary user.
    ASSERT_TRUE(QFile::setPermissions(folder, open & ~QFileDevice::WriteOwner));

    // The lambda reports through its result, empty text on success and a description otherwise,
    // and that text is checked below.
    const std::string outcome = runAsOrdinaryUser([&]() -> std::string {
        IniFile ini(file);
        try {
            ini.writeString("S", "A", "2");
            ini.writeString("T", "B", "3");
        } catch (const IniWriteError& error) {
            return error.what();
        }
        // Both writes land in place: A's line is rewritten, and T is appended after one blank
        // line, as in the write cases above.
        if (readBytes(file) != "; mine\n[S]\nA=2\n\n[T]\nB=3\n")
            return "the file holds " + readBytes(file).toStdString();
        // The file already holds 24 bytes, far past the 4 allowed, and "A=22" makes it one byte
        // longer, so this write must fail with the usual message.
        FileSizeLimit full(4);
        try {
            ini.writeString("S", "A", "22");
        } catch (const IniWriteError& error) {
            return error.what() == "Unable to write to " + file.toStdString() ? "" : error.what();
        }
        return "a write beyond the room on the disk was not reported";
    });
    // Owner write is restored before the checks, since QTemporaryDir cannot delete test.ini from a
    // folder without it.
    QFile::setPermissions(folder, open);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(folderEntries(folder), QStringList{"test.ini"});
}

}  // namespace
