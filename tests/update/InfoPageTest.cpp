// The pure rules of the product information page: line splitting, the date text and the
// version comparison.
#include <gtest/gtest.h>

#include <QDate>

#include "calc/Exceptions.h"
#include "update/InfoPage.h"
#include "update/ProductDate.h"
#include "update/VersionCompare.h"

using namespace tenvara;

namespace {

// SplitPageLines treats CR, LF and a CR LF pair each as one line end. A final line end adds no
// empty line, so "b\n" gives "b" alone. "\n\r" gives two empty lines because an LF followed by a
// CR is not a pair. The explicit byte count of 5 keeps the NUL inside the first line.
TEST(SplitPageLines, EndsLinesAtCrLfAndCrLf) {
    EXPECT_EQ(SplitPageLines("a\rb\nc\r\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitPageLines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitPageLines("\n\r"), (QStringList{"", ""}));
    EXPECT_TRUE(SplitPageLines("").isEmpty());
    EXPECT_EQ(SplitPageLines(QByteArray("x\0y\nz", 5)),
              (QStringList{QString::fromUtf8("x\0y", 3), "z"}));
}

// The result is the text after the last slash. It is empty when the address ends in a slash, and
// it is the whole text when there is no slash.
TEST(TextAfterLastSlash, TakesTheFileNameOfAnAddress) {
    EXPECT_EQ(TextAfterLastSlash("http://www.brackenfold.example/files/setup.exe"), "setup.exe");
    EXPECT_EQ(TextAfterLastSlash("http://www.brackenfold.example/files/"), "");
    EXPECT_EQ(TextAfterLastSlash("setup.exe"), "setup.exe");
    EXPECT_EQ(TextAfterLastSlash(""), "");
}

// Counts days from 30 December 1899, so Days(1899, 12, 31) is 1 and Days(2004, 4, 9) is 38086.
// This is the scale ReadDfsDate returns.
double Days(int year, int month, int day) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// The month may be its full name or its three-letter short form, in any capitalisation. The day
// may carry a leading zero, and the blank after the comma is optional. The first two rows tie the
// literal 38086 to the Days scale.
TEST(ReadDfsDate, ReadsMonthNameDayAndYear) {
    struct Case {
        const char* text;
        double expected;
    } const cases[] = {
        {"April 9, 2004", 38086},  // the compile date of this version
        {"April 9, 2004", Days(2004, 4, 9)},
        {"Apr 09, 2004", Days(2004, 4, 9)},
        {"aPRIL 9, 2004", Days(2004, 4, 9)},
        {"January 1, 1900", Days(1900, 1, 1)},
        {"December 31, 1899", 1},
        {"Feb 29, 2004", Days(2004, 2, 29)},
        {"Sep 30,2011", Days(2011, 9, 30)},
        {"Dec 25, 9999", Days(9999, 12, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDfsDate(c.text), c.expected);
    }
}

// Each text must throw EConvertError instead of returning a number. The cases cover impossible
// days, an unknown month, a missing comma, a letter among the digits, a missing year, year 0, a
// negative year, and day 0 or 32.
TEST(ReadDfsDate, TextsThatAreNoDateRaiseTheConversionError) {
    const char* const cases[] = {
        "April 31, 2004",  // no such day
        "Feb 29, 2003",    // not a leap year
        "Xyz 9, 2004",     // no month
        "April 9 2004",    // no comma: no day
        "April x9, 2004",
        "April 9, 20O4",
        "April 9, ",  // unterminated: no year
        "April 9,",
        ",",
        "",
        "Jan 1, 0000",
        "Jan 0, 2004",
        "Jan 32, 2004",
        "Jan 1, -999",
        "Jan 9 , 2004",  // blank after the day
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadDfsDate(QString::fromUtf8(text)), EConvertError);
    }
    // The explicit length of 11 keeps the NUL inside the month name; a plain C string would end at
    // "Ma".
    EXPECT_THROW(ReadDfsDate(QString::fromUtf8("Ma\0 9, 2004", 11)), EConvertError);
}

TEST(IsNewerBuildNumber, ComparesDottedSegmentsAsNumbers) {
    // 203 segments, the last two hundred of them "7". The cases show long versions are compared to
    // the end: only a final "8" makes the product newer.
    const QString many = QStringLiteral("1.5.00") + QStringLiteral(".7").repeated(200);
    struct Case {
        QString current;
        QString product;
        bool newer;
    } const cases[] = {
        {"1.5.00", "1.5.01", true},
        {"1.5.00", "1.6", true},
        {"1.5.00", "2", true},
        {"1.5.00", "1.10", true},
        {"1.5.00", "1.5.00", false},
        {"1.5.00", "1.5", false},
        {"1.5.00", "1.4.99", false},
        {"1.5.00", "1.5.00.1", false},  // beyond the current version's segments
        {"1.5.00", "abc", false},
        {"1.5.00", "", false},
        {"1.5.00", "1.5.x1", false},  // not a number: 0
        {"1.5.00", "1.5.0000000000000000000000001", true},
        {"1.5.00", "1.99999999999999999999999", true},  // past every integer type
        {"4294967295", "4294967296", true},
        {"4294967297", "1", false},
        {"1.5.00", "1.-1", false},
        {"1.-1", "1.0", true},
        {"1.5.00", many, false},
        {many, "1.5.00" + QStringLiteral(".7").repeated(199) + ".8", true},
        {many, many, false},
        {"", "1", true},
        {"", "", false},
        {"...", "0.0.0.1", true},
    };
    for (const Case& c : cases) {
        // Both texts are cut to 20 characters so the trace for the 203-segment cases stays short.
        SCOPED_TRACE((c.current.left(20) + " / " + c.product.left(20)).toStdString());
        EXPECT_EQ(IsNewerBuildNumber(c.current, c.product), c.newer);
    }
}

// The texts are compared character by character by code, and a longer text that continues the
// shorter one counts as newer. "version" is newer than "Version" because 'v' is 118 and 'V' is 86.
TEST(IsNewerSimpleString, ComparesCharacterCodes) {
    EXPECT_TRUE(IsNewerSimpleString("1.5.00", "1.5.01"));
    EXPECT_TRUE(IsNewerSimpleString("1.5.00", "1.5.00a"));  // continues the shorter text
    EXPECT_FALSE(IsNewerSimpleString("1.5.00", "1.5.0"));
    EXPECT_FALSE(IsNewerSimpleString("1.5.00", "1.5.00"));
    EXPECT_FALSE(
        IsNewerSimpleString("1.5.00", "1.10"));  // unlike the dotted rule: "1" sorts before "5"
    EXPECT_TRUE(IsNewerSimpleString("Version", "version"));  // case matters
    EXPECT_FALSE(IsNewerSimpleString("1.5.00", ""));
}

}  // namespace
