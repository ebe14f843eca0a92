/*
 * Tests how settings numbers become text and back. Decimals are written in a general form with the
 * locale's decimal separator and read back only in that same strict form. A reader for stored
 * values accepts either separator, and whole numbers and flags either convert or give a fallback.
 * Most tests are tables run as parameterised suites, so each failing row names its own text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/Exceptions.h"
#include "settings/NumberText.h"

using namespace tenvara;

namespace {

// The two locales differ in their decimal separator, "." against ",", and every table gives the
// expected result under both.
const QLocale enUS("en_US");
const QLocale deDE("de_DE");

struct FormatCase {
    double value;
    const char* enText;
    const char* deText;
};

class FormatDecimalTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDecimalTest, GeneralFormatWithTheLocalesSeparator) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatDecimal(c.value, enUS), QString::fromUtf8(c.enText));
    EXPECT_EQ(formatDecimal(c.value, deDE), QString::fromUtf8(c.deText));
}

// The texts show at most 15 significant digits, with no trailing zeros and no thousands separator.
// Exponent form with "E" is used below 0.0001 and from 1E15 up. So 0.1 + 0.2 gives "0.3",
// 1234567890123456 rounds to "1.23456789012346E15", and 999999999999999.9 rounds up to 1E15 and so
// takes exponent form. -0.0 loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatDecimalTest,
    testing::Values(FormatCase{750, "750", "750"}, FormatCase{7.5, "7.5", "7,5"},
                    FormatCase{150000, "150000", "150000"}, FormatCase{1.5e20, "1.5E20", "1,5E20"},
                    FormatCase{5e-5, "5E-5", "5E-5"}, FormatCase{0.0001, "0.0001", "0,0001"},
                    FormatCase{0.00012345, "0.00012345", "0,00012345"}, FormatCase{0, "0", "0"},
                    FormatCase{-0.0, "0", "0"}, FormatCase{-2.25, "-2.25", "-2,25"},
                    FormatCase{750.125, "750.125", "750,125"},
                    FormatCase{7.12345, "7.12345", "7,12345"}, FormatCase{0.1 + 0.2, "0.3", "0,3"},
                    FormatCase{1.0 / 3, "0.333333333333333", "0,333333333333333"},
                    FormatCase{123456789012345, "123456789012345", "123456789012345"},
                    FormatCase{999999999999999.9, "1E15", "1E15"},
                    FormatCase{1234567890123456, "1.23456789012346E15", "1,23456789012346E15"},
                    FormatCase{1e15, "1E15", "1E15"},
                    FormatCase{-1.25e-10, "-1.25E-10", "-1,25E-10"},
                    FormatCase{9.99999999999999999e-5, "0.0001", "0,0001"},
                    FormatCase{1.7976931348623157e308, "1.79769313486232E308",
                               "1,79769313486232E308"},
                    FormatCase{5e-324, "4.94065645841247E-324", "4,94065645841247E-324"}));

struct ParseCase {
    const char* text;
    std::optional<double> en;  // under en_US
    std::optional<double> de;  // under de_DE
};

class ParseDecimalTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ReadsOnlySignDigitsOneSeparatorAndExponent) {
    const ParseCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(parseDecimal(text, enUS), c.en) << c.text;
    EXPECT_EQ(parseDecimal(text, deDE), c.de) << c.text;
}

// A short name that keeps the table rows readable.
constexpr std::nullopt_t kNo = std::nullopt;

// Under each locale only its own separator is read, and only once. Blanks, group separators, hex,
// inf, nan, a trailing newline and values out of double range give nullopt, including underflow
// such as 1e-400. Texts without a separator, such as "5E-5", read the same under both.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalTest,
    testing::Values(
        ParseCase{"750", 750, 750}, ParseCase{"7.5", 7.5, kNo}, ParseCase{"7,5", kNo, 7.5},
        ParseCase{"-7.5", -7.5, kNo}, ParseCase{"+2", 2, 2}, ParseCase{"007", 7, 7},
        ParseCase{"5.", 5, kNo}, ParseCase{".5", 0.5, kNo}, ParseCase{",5", kNo, 0.5},
        ParseCase{"1.5E20", 1.5e20, kNo}, ParseCase{"1,5E20", kNo, 1.5e20},
        ParseCase{"5E-5", 5e-5, 5e-5}, ParseCase{"1e+3", 1000, 1000},
        ParseCase{"7.12345", 7.12345, kNo}, ParseCase{"", kNo, kNo}, ParseCase{" 7", kNo, kNo},
        ParseCase{"7 ", kNo, kNo}, ParseCase{"1,000.5", kNo, kNo}, ParseCase{"1.000,5", kNo, kNo},
        ParseCase{"1.2.3", kNo, kNo}, ParseCase{"1,2,3", kNo, kNo}, ParseCase{".", kNo, kNo},
        ParseCase{"-", kNo, kNo}, ParseCase{"+-1", kNo, kNo}, ParseCase{"1e", kNo, kNo},
        ParseCase{"1e+", kNo, kNo}, ParseCase{"e5", kNo, kNo}, ParseCase{"1E5E5", kNo, kNo},
        ParseCase{"0x10", kNo, kNo}, ParseCase{"abc", kNo, kNo}, ParseCase{"12abc", kNo, kNo},
        ParseCase{"inf", kNo, kNo}, ParseCase{"nan", kNo, kNo}, ParseCase{"1e400", kNo, kNo},
        ParseCase{"-1e400", kNo, kNo}, ParseCase{"1e-400", kNo, kNo},
        ParseCase{"\xd9\xa1", kNo, kNo} /* an Arabic-Indic digit */, ParseCase{"7.5\n", kNo, kNo}));

// A stored number takes "." or "," as its decimal separator under either locale: the program
// writes no thousands separator, so a lone comma can only be a decimal one.
TEST(ParseStoredDecimal, EitherSeparatorButOnlyOne) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"7.5", 7.5},       {"7,5", 7.5},     {"-2,25", -2.25}, {"1,5E20", 1.5e20},
                 {"1.5E20", 1.5e20}, {",5", 0.5},      {"5.", 5},        {"150,000", 150},
                 {"750", 750},       {"1,000.5", kNo}, {"1.000,5", kNo}, {"1,2,3", kNo},
                 {"1.2.3", kNo},     {"", kNo},        {".", kNo},       {"7,5%", kNo}};
    // Each row is checked under both locales, so the result must not depend on the locale.
    // "150,000" reads as 150 because the lone comma is taken as the decimal separator.
    for (const auto& c : cases) {
        EXPECT_EQ(parseStoredDecimal(QString::fromUtf8(c.text), enUS), c.value) << c.text;
        EXPECT_EQ(parseStoredDecimal(QString::fromUtf8(c.text), deDE), c.value) << c.text;
    }
}

TEST(DecimalFromText, ThrowsTheConversionErrorWithTheText) {
    // The message quotes the text as given, even when empty. "7,5" fails under en_US but converts
    // under de_DE, as the last line checks.
    for (const char* text : {"abc", "", "7,5"}) {
        try {
            decimalFromText(QString::fromUtf8(text), enUS);
            ADD_FAILURE() << text << " converted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
    EXPECT_EQ(decimalFromText("7,5", deDE), 7.5);
}

// formatDecimal keeps 15 significant digits, so the text cannot always give back the exact double.
// EXPECT_DOUBLE_EQ therefore allows a few units of difference in the last place. ASSERT_TRUE ends
// the test before an empty result could be dereferenced.
TEST(DecimalRoundTrip, WhatIsWrittenReadsBackUnderTheSameLocale) {
    for (const QLocale& locale : {enUS, deDE}) {
        for (double value : {750.0, 7.5, 150000.0, 1.5e20, 5e-5, -0.125, 7.12345, 750.125,
                             123456789012345.0, 1e-300, 1e308, 5e-324}) {
            const std::optional<double> back = parseDecimal(formatDecimal(value, locale), locale);
            ASSERT_TRUE(back.has_value()) << value;
            EXPECT_DOUBLE_EQ(*back, value) << formatDecimal(value, locale).toStdString();
        }
    }
}

struct WholeCase {
    const char* text;
    qint32 expected;  // with the fallback 30
};

class WholeNumberTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberTest, ConvertsOrGivesTheFallback) {
    EXPECT_EQ(wholeNumberFromText(QString::fromUtf8(GetParam().text), 30), GetParam().expected)
        << GetParam().text;
}

// Accepted forms are an optional sign with decimal digits, or "0x" or "0X" with hex digits but not
// after a minus, within qint32. So "0x7FFFFFFF" gives 2147483647, while "0x80000000", one past it,
// falls back to 30. Blanks, decimals, exponents and empty text fall back as well.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    testing::Values(WholeCase{"15", 15}, WholeCase{"-5", -5}, WholeCase{"+7", 7}, WholeCase{"0", 0},
                    WholeCase{"0x1F", 31}, WholeCase{"0XfF", 255},
                    WholeCase{"0x7FFFFFFF", 2147483647}, WholeCase{"2147483647", 2147483647},
                    WholeCase{"-2147483648", std::numeric_limits<qint32>::min()},
                    WholeCase{"2147483648", 30}, WholeCase{"-2147483649", 30},
                    WholeCase{"0x80000000", 30}, WholeCase{"99999999999999999999999", 30},
                    WholeCase{"0x", 30}, WholeCase{"0xg", 30}, WholeCase{"-0x10", 30},
                    WholeCase{"abc", 30}, WholeCase{"", 30}, WholeCase{"-", 30},
                    WholeCase{" 5", 30}, WholeCase{"5 ", 30}, WholeCase{"5.0", 30},
                    WholeCase{"1e3", 30}));

// A flag is written as "1" or "0". On reading, any whole number, hex included, is true unless it
// is zero. Text that is no number gives the fallback, so "yes" and "" return whatever was passed.
TEST(Flags, AnyWholeNumberButZeroIsTrue) {
    EXPECT_EQ(formatFlag(true), "1");
    EXPECT_EQ(formatFlag(false), "0");
    EXPECT_TRUE(flagFromText("1", false));
    EXPECT_TRUE(flagFromText("2", false));
    EXPECT_TRUE(flagFromText("-1", false));
    EXPECT_FALSE(flagFromText("0", true));
    EXPECT_FALSE(flagFromText("0x0", true));
    EXPECT_FALSE(flagFromText("yes", false));
    EXPECT_TRUE(flagFromText("yes", true));
    EXPECT_FALSE(flagFromText("", false));
}

}  // namespace
