// TWebFileInfo: defaults, setter rules and the page reader as the component applies it.
#include <gtest/gtest.h>

#include <QWidget>

#include "calc/Exceptions.h"
#include "update/ProgramWebFileInfo.h"
#include "update/WebFileInfo.h"

namespace tenvara {
// Wraps ReadInfoPage, RedirectURL and active_ for the tests below, so they can feed a raw page and
// set Active without a fetch.
class WebFileInfoTestAccess {
public:
    static void ReadInfoPage(TWebFileInfo& info, const QByteArray& page) {
        info.ReadInfoPage(page);
    }
    static QString RedirectURL(const TWebFileInfo& info) { return info.RedirectURL; }
    // Stands for a successful fetch, which only RetrieveInfo can bring about.
    static void MarkActive(TWebFileInfo& info) { info.active_ = true; }
};
}  // namespace tenvara

using namespace tenvara;

namespace {

TEST(WebFileInfo, StartsWithItsDefaults) {
    TWebFileInfo info;
    EXPECT_FALSE(info.Active());
    EXPECT_EQ(info.Options(),
              (TWfiOptions{wfioDisplayUI, wfioDisplayReadMe, wfioRunUpdate, wfioExitDuringUpdate}));
    // The same four options seen as bits: 0b11110 has bit 0 off and bits 1 to 4 on.
    EXPECT_EQ(info.Options().bits(), 0b11110);
    EXPECT_EQ(info.ProxyPort(), 80);
    EXPECT_TRUE(info.ProxyHost().isEmpty());
    EXPECT_TRUE(info.UIOwnerFont());
    EXPECT_EQ(info.VersionFormat(), wfivBuildNumber);
    EXPECT_EQ(info.DateFormat(), wfidDFSDate);
    EXPECT_TRUE(info.InfoTags().allEmpty());
    EXPECT_TRUE(info.HomeURL().isEmpty());
    // ProductDate stays 0 until a date converts, as the failed-date test below also shows.
    EXPECT_EQ(info.ProductDate(), 0);
    EXPECT_FALSE(info.OnDownloadProgress);
}

TEST(WebFileInfo, HomeUrlTakesOnlyHttpAddresses) {
    struct Case {
        const char* text;
        bool accepted;
    } const cases[] = {
        {"http://www.brackenfold.example/tnv.html", true},
        {"HTTP://WWW.BRACKENFOLD.EXAMPLE/TNV.HTML", true},  // kept in capitals
        {"hTtP://x", true},
        {"http://", true},
        {"https://www.brackenfold.example/tnv.html", false},
        {"www.brackenfold.example/tnv.html", false},
        {"http:/", false},
        {"http:", false},
        {" http://www.brackenfold.example/", false},
        {"ftp://www.brackenfold.example/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TWebFileInfo info;
        info.SetHomeURL("http://old.example/");
        info.SetHomeURL(c.text);
        EXPECT_EQ(info.HomeURL(), c.accepted ? QString(c.text) : QString("http://old.example/"));
    }
}

TEST(WebFileInfo, EveryAcceptedHomeUrlClearsActive) {
    TWebFileInfo info;
    const QString home = "http://www.brackenfold.example/tnv.html";
    info.SetHomeURL(home);
    WebFileInfoTestAccess::MarkActive(info);

    info.SetHomeURL("https://www.brackenfold.example/tnv.html");
    EXPECT_TRUE(info.Active()) << "a refused address changes nothing";
    info.SetHomeURL(home);
    EXPECT_FALSE(info.Active()) << "even the same address forces a new fetch";
}

TEST(WebFileInfo, ActiveCanOnlyBeCleared) {
    TWebFileInfo info;
    // SetActive(true) on an inactive object is ignored; only clearing takes effect, and setting
    // true on an active one just leaves it active.
    info.SetActive(true);
    EXPECT_FALSE(info.Active());
    WebFileInfoTestAccess::MarkActive(info);
    info.SetActive(true);
    EXPECT_TRUE(info.Active());
    info.SetActive(false);
    EXPECT_FALSE(info.Active());
}

TEST(WebFileInfo, OptionsAlwaysKeepDisplayUI) {
    TWebFileInfo info;
    // An empty set still comes back holding wfioDisplayUI; the other options are kept exactly as
    // given, so ones absent from the new set, such as wfioExitDuringUpdate, are dropped.
    info.SetOptions({});
    EXPECT_EQ(info.Options(), TWfiOptions{wfioDisplayUI});
    info.SetOptions({wfioAlwaysOverwrite, wfioRunUpdate});
    EXPECT_EQ(info.Options(), (TWfiOptions{wfioAlwaysOverwrite, wfioDisplayUI, wfioRunUpdate}));
    EXPECT_FALSE(info.Options().contains(wfioExitDuringUpdate));
}

TEST(WebFileInfo, UIFontFollowsTheOwnerUntilOneIsWritten) {
    QWidget form;
    QFont ownerFont("Liberation Sans");
    ownerFont.setPixelSize(17);
    form.setFont(ownerFont);
    // Parented to form, which frees it. Its UI font follows the form's 17-pixel font until
    // SetUIFont stores a font of its own, which also clears UIOwnerFont; turning UIOwnerFont back
    // on returns to the owner's font rather than the stored one.
    auto* info = new TWebFileInfo(&form);

    EXPECT_EQ(info->UIFont().pixelSize(), 17);
    QFont arial("Arial");
    arial.setPixelSize(12);
    info->SetUIFont(arial);
    EXPECT_FALSE(info->UIOwnerFont());
    EXPECT_EQ(info->UIFont().pixelSize(), 12);
    info->SetUIOwnerFont(true);
    EXPECT_EQ(info->UIFont().pixelSize(), 17);
}

// Results in the order of TWfiTags::Members, for comparing whole pages at once.
struct Results {
    QString author, email, date, url, name, readme, readmeExt, redirect, runparams, version;
    bool operator==(const Results&) const = default;
};

// Lets gtest print a Results when a comparison fails, one bracketed field per member in
// declaration order.
void PrintTo(const Results& r, std::ostream* os) {
    for (const QString* s : {&r.author, &r.email, &r.date, &r.url, &r.name, &r.readme, &r.readmeExt,
                             &r.redirect, &r.runparams, &r.version})
        *os << '[' << s->toStdString() << ']';
}

// Gathers every parsed item, the redirect address through the access helper, in the order of the
// Results fields.
Results ResultsOf(const TWebFileInfo& info) {
    return {info.ProductAuthor(),    info.ProductAuthorEMail(),
            info.ProductDateStr(),   info.DownloadURL(),
            info.ProductName(),      info.ProductReadMe(),
            info.ProductReadMeExt(), WebFileInfoTestAccess::RedirectURL(info),
            info.RunParams(),        info.ProductVersion()};
}

// Expected result for a page whose only item is the version; every other field stays empty.
Results Version(const QString& v) {
    Results r;
    r.version = v;
    return r;
}

// The cases fix the reader's rules: the marker is found in all capitals or all small letters, the
// item name and CONTENT= must match exactly, only the first item on a line is read, a later line
// overwrites an earlier one, values are kept without trimming or entity decoding, and a name or
// value whose closing quote is missing on the line yields nothing.
TEST(WebFileInfo, ParseInfoPageFollowsTheTagAndCaseRules) {
    // \000 is a single NUL byte, so the value between the quotes is three bytes: 1, NUL, 2. The
    // length passed to fromUtf8 below keeps everything after the NUL.
    static const char kNulLine[] = "<META HTTP-EQUIV=\"version\" CONTENT=\"1\0002\">";
    struct Case {
        const char* what;
        QStringList lines;
        Results expected;
    } const cases[] = {
        {"plain item", {R"(<META HTTP-EQUIV="version" CONTENT="1.5.01">)"}, Version("1.5.01")},
        {"small letters in META HTTP-EQUIV",
         {R"(<meta http-equiv="version" CONTENT="1.5.01">)"},
         Version("1.5.01")},
        {"name with other capitals",
         {R"(<META HTTP-EQUIV="Version" CONTENT="1.5.01">)"},
         Version("")},
        {"content= in small letters",
         {R"(<META HTTP-EQUIV="version" content="1.5.01">)"},
         Version("")},
        {"no CONTENT=", {R"(<META HTTP-EQUIV="version">)"}, Version("")},
        {"two items on one line: the first name, the first value",
         {R"(<META HTTP-EQUIV="version" CONTENT="1.6"><META HTTP-EQUIV="name" CONTENT="Other">)"},
         Version("1.6")},
        {"same name on two lines: the last wins",
         {R"(<META HTTP-EQUIV="version" CONTENT="1.6">)", "<p>",
          R"(<META HTTP-EQUIV="version" CONTENT="1.7">)"},
         Version("1.7")},
        {"value taken unchanged",
         {R"(<META HTTP-EQUIV="version" CONTENT=" 1 &amp; 2 ">)"},
         Version(" 1 &amp; 2 ")},
        {"other attributes between",
         {R"(<META HTTP-EQUIV="version" lang="en" CONTENT="2.0">)"},
         Version("2.0")},
        {"no items", {"<html>", "<body>Nothing here</body>", "</html>"}, Version("")},
        {"name runs to the end of the line",
         {R"(<META HTTP-EQUIV="version CONTENT=)"},
         Version("")},
        {"value runs to the end of the line",
         {R"(<META HTTP-EQUIV="version" CONTENT="1.6)"},
         Version("")},
        {"line ends inside the marker", {"<META HTTP-EQUIV"}, Version("")},
        {"line ends right after the marker", {"META HTTP-EQUIV=\""}, Version("")},
        {"lines without quotes", {"META HTTP-EQUIV=version CONTENT=1.6", "CONTENT="}, Version("")},
        {"wide letters before the marker keep the offsets",
         {QString::fromUtf8("ßß<META HTTP-EQUIV=\"version\" CONTENT=\"3\">")},
         Version("3")},
        {"NUL bytes inside the value",
         {QString::fromUtf8(kNulLine, sizeof kNulLine - 1)},
         Version(QString::fromUtf8("1\0002", 3))},
        {"binary noise around an item",
         {QString::fromLatin1("\x01\xff\xfe<META HTTP-EQUIV=\"version\" CONTENT=\"9\">\x7f")},
         Version("9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object per case, set up with the program's tag names, so no value carries over
        // from one case to the next.
        TWebFileInfo info;
        ConfigureProgramWebFileInfo(info);
        info.ParseInfoPage(c.lines);
        EXPECT_EQ(ResultsOf(info), c.expected);
    }
}

TEST(WebFileInfo, ReadsAWholePage) {
    const QByteArray page =
        "<html><head>\r\n"
        "<META HTTP-EQUIV=\"name\" CONTENT=\"Tenvara\">\r\n"
        "<META HTTP-EQUIV=\"version\" CONTENT=\"1.5.01\">\n"
        "<META HTTP-EQUIV=\"date\" CONTENT=\"May 3, 2004\">\r"
        "<META HTTP-EQUIV=\"url\" CONTENT=\"http://www.brackenfold.example/files/tnv1501.exe\">\r\n"
        "<META HTTP-EQUIV=\"readme\" "
        "CONTENT=\"http://www.brackenfold.example/files/readme.txt\">\r\n"
        "<META HTTP-EQUIV=\"runparams\" CONTENT=\"/silent\">\r\n"
        "<META HTTP-EQUIV=\"author\" CONTENT=\"Brackenfold Software\">\r\n"
        "<META HTTP-EQUIV=\"email\" CONTENT=\"support@brackenfold.example\">\r\n"
        "</head></html>";
    TWebFileInfo info;
    ConfigureProgramWebFileInfo(info);
    // The page mixes \r\n, \n and a bare \r as line ends, and every item is still read, so all
    // three end a line.
    WebFileInfoTestAccess::ReadInfoPage(info, page);

    const Results expected{"Brackenfold Software",
                           "support@brackenfold.example",
                           "May 3, 2004",
                           "http://www.brackenfold.example/files/tnv1501.exe",
                           "Tenvara",
                           "http://www.brackenfold.example/files/readme.txt",
                           "",
                           "",
                           "/silent",
                           "1.5.01"};
    EXPECT_EQ(ResultsOf(info), expected);
    EXPECT_EQ(info.ProductDate(), 38110);
    // The download file name is taken from the end of the url item.
    EXPECT_EQ(info.DownloadFileName(), "tnv1501.exe");
}

TEST(WebFileInfo, EqualTagNamesBothReceiveTheValue) {
    TWebFileInfo info;
    info.InfoTags().ReadMeTag = "readme";
    info.InfoTags().ReadMeExtTag = "readme";
    // Both tags carry the name readme, so the single matching line fills ProductReadMe and
    // ProductReadMeExt alike.
    info.ParseInfoPage({R"(<META HTTP-EQUIV="readme" CONTENT="http://h.example/r.txt">)"});
    EXPECT_EQ(info.ProductReadMe(), "http://h.example/r.txt");
    EXPECT_EQ(info.ProductReadMeExt(), "http://h.example/r.txt");
}

// The name is the text after the last slash: empty when the address ends with one, the whole text
// when it has none.
TEST(WebFileInfo, DownloadFileNameIsTheLastPartOfTheAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.brackenfold.example/files/setup.exe", "setup.exe"},
        {"http://www.brackenfold.example/files/", ""},
        {"setup.exe", "setup.exe"},
    };
    for (const auto& [url, name] : cases) {
        SCOPED_TRACE(url);
        TWebFileInfo info;
        ConfigureProgramWebFileInfo(info);
        WebFileInfoTestAccess::ReadInfoPage(
            info, QByteArray(R"(<META HTTP-EQUIV="url" CONTENT=")") + url + "\">");
        EXPECT_EQ(info.DownloadFileName(), name);
    }
}

// The date is converted after the other items are stored: the exception leaves version, url and
// date text in place, keeps ProductDate at 0, and skips the file-name step, so the name from the
// earlier page remains.
TEST(WebFileInfo, DateThatDoesNotConvertKeepsTheOtherItems) {
    TWebFileInfo info;
    ConfigureProgramWebFileInfo(info);
    WebFileInfoTestAccess::ReadInfoPage(
        info, R"(<META HTTP-EQUIV="url" CONTENT="http://h.example/old.exe">)");
    ASSERT_EQ(info.DownloadFileName(), "old.exe");

    const QByteArray page =
        "<META HTTP-EQUIV=\"version\" CONTENT=\"1.6\">\n"
        "<META HTTP-EQUIV=\"url\" CONTENT=\"http://h.example/new.exe\">\n"
        "<META HTTP-EQUIV=\"date\" CONTENT=\"April 31, 2004\">\n";
    EXPECT_THROW(WebFileInfoTestAccess::ReadInfoPage(info, page), EConvertError);
    EXPECT_EQ(info.ProductVersion(), "1.6");
    EXPECT_EQ(info.ProductDateStr(), "April 31, 2004");
    EXPECT_EQ(info.ProductDate(), 0);
    EXPECT_EQ(info.DownloadFileName(), "old.exe") << "not recomputed after the failed date";
}

// With wfidNone the date text is stored as it stands and no conversion is tried, so nonsense text
// neither throws nor sets ProductDate.
TEST(WebFileInfo, DateFormatNoneLeavesTheDateAtZero) {
    TWebFileInfo info;
    ConfigureProgramWebFileInfo(info);
    info.SetDateFormat(wfidNone);
    info.ParseInfoPage({R"(<META HTTP-EQUIV="date" CONTENT="not a date">)"});
    EXPECT_EQ(info.ProductDateStr(), "not a date");
    EXPECT_EQ(info.ProductDate(), 0);
}

// 1.10 against 1.5.00: by build number 10 is greater than 5, so it is newer; as a simple string
// 1.10 sorts before 1.5.00, so it is not.
TEST(WebFileInfo, IsNewVersionUsesTheChosenFormat) {
    TWebFileInfo info;
    ConfigureProgramWebFileInfo(info);
    info.SetCurrentVersion("1.5.00");
    info.ParseInfoPage({R"(<META HTTP-EQUIV="version" CONTENT="1.10">)"});
    EXPECT_TRUE(info.IsNewVersion());
    info.SetVersionFormat(wfivSimpleString);
    EXPECT_FALSE(info.IsNewVersion());
}

}  // namespace
