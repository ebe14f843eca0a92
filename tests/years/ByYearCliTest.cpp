/*
 * Runs the compare program as a separate process with its by-year options and checks its CSV, JSON
 * and text output against ComputeByYear called in this process on the same inputs. Compare starts
 * the program, Split cuts its output into lines and fields, and Number and JsonValue read single
 * fields back so they can be compared exactly with the computed rows. kLowRent and LowRent
 * describe one scenario, once as command-line arguments and once as inputs, so a change to one
 * must be made to the other. The last tests check that failures exit with status 1, where each
 * format reports its error, and how the headings and sentence change once costs are counted.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ByYear.h"
#include "tests/cli/RunProgram.h"

namespace tenvara {
namespace {

using test::ProgramRun;

// The program path comes from the TENVARA_COMPARE_PATH macro.
ProgramRun Compare(const std::vector<std::string>& args) {
    return test::RunProgram(TENVARA_COMPARE_PATH, args);
}

// getline yields no empty piece after a final separator, so output ending in a newline gives one
// part per line, while blank lines inside stay as empty parts; empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

double Number(std::string_view text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must parse; otherwise the test records a failure and the value stays 0 or
    // partial.
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << "not a number: " << text;
    return value;
}

// The value after `"key": ` in a JSON line, up to the next comma or closing brace.
std::string JsonValue(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\": ";
    const auto at = line.find(marker);
    // A missing key gives an empty string, so the comparison that follows fails instead of reading
    // past the line.
    if (at == std::string::npos) return {};
    const auto begin = at + marker.size();
    // String values keep their quotes; with neither character after the value, npos makes substr
    // run to the end of the line.
    return line.substr(begin, line.find_first_of(",}", begin) - begin);
}

const char* VerdictText(Verdict v) {
    // Spelled as the program writes verdicts; anything not BuyingSaves or RentingSaves prints as
    // TossUp.
    return v == Verdict::BuyingSaves    ? "BuyingSaves"
           : v == Verdict::RentingSaves ? "RentingSaves"
                                        : "TossUp";
}

// The low-rent scenario: buying becomes cheaper from year 9 of a 30-year loan.
const std::vector<std::string> kLowRent = {"--rent", "400", "--by-year"};

// Must describe the same scenario as kLowRent so the in-process rows match the program's.
ComparisonInputs LowRent() {
    ComparisonInputs in = DefaultInputs();
    in.CurrentRent = 400;
    return in;
}

TEST(CompareByYear, CsvReadsBackToTheComparisonOfEveryYear) {
    std::vector<std::string> args = kLowRent;
    args.push_back("--csv");
    const ProgramRun run = Compare(args);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    // One heading line and thirty year lines; Split drops the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0],
              "YearsUntilSell,TotalPaidBuy,TotalPaidRent,TotalSavings,RemainingBalance,TotalEquity,"
              "Verdict");
    const std::vector<YearRow> rows = ComputeByYear(LowRent());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        const std::vector<std::string> f = Split(lines[i + 1], ',');
        ASSERT_EQ(f.size(), 7u);
        const ComparisonResults& r = rows[i].Results;
        // Row i is selling after i + 1 years.
        EXPECT_EQ(f[0], std::to_string(i + 1));
        // Shortest round-trip numbers read back as the very same doubles.
        EXPECT_EQ(Number(f[1]), r.TotalPaidBuy);
        EXPECT_EQ(Number(f[2]), r.TotalPaidRent);
        EXPECT_EQ(Number(f[3]), r.TotalSavings);
        EXPECT_EQ(Number(f[4]), r.RemainingBalance);
        EXPECT_EQ(Number(f[5]), r.TotalEquity);
        EXPECT_EQ(f[6], VerdictText(r.Verdict));
    }
}

TEST(CompareByYear, JsonCarriesInputsBreakEvenAndEveryYear) {
    std::vector<std::string> args = kLowRent;
    args.push_back("--json");
    const ProgramRun run = Compare(args);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Top-level keys are indented two spaces and followed by a comma, so these searches also pin
    // the layout.
    EXPECT_NE(run.out.find("  \"CurrentRent\": 400,\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  \"BreakEvenYear\": 9,\n"), std::string::npos);
    EXPECT_NE(
        run.out.find("  \"BreakEven\": \"Buying becomes cheaper if you stay 9 years or more.\",\n"),
        std::string::npos);
    std::vector<std::string> yearLines;
    for (const std::string& line : Split(run.out, '\n'))
        if (line.find("{\"YearsUntilSell\"") != std::string::npos) yearLines.push_back(line);
    const std::vector<YearRow> rows = ComputeByYear(LowRent());
    ASSERT_EQ(yearLines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ComparisonResults& r = rows[i].Results;
        EXPECT_EQ(JsonValue(yearLines[i], "YearsUntilSell"), std::to_string(i + 1));
        EXPECT_EQ(Number(JsonValue(yearLines[i], "TotalPaidBuy")), r.TotalPaidBuy);
        EXPECT_EQ(Number(JsonValue(yearLines[i], "TotalPaidRent")), r.TotalPaidRent);
        EXPECT_EQ(Number(JsonValue(yearLines[i], "TotalEquity")), r.TotalEquity);
        EXPECT_EQ(JsonValue(yearLines[i], "Verdict"),
                  std::string("\"") + VerdictText(r.Verdict) + "\"");
    }
    EXPECT_EQ(run.out.back(), '\n');
    // The output ends by closing the year array and then the object, with a final newline.
    EXPECT_EQ(run.out.substr(run.out.size() - 7), "\n  ]\n}\n");

    // Renting cheaper throughout: no break-even year.
    const ProgramRun never =
        Compare({"--rent", "500", "--rent-increase", "3", "--price", "300000", "--down-payment",
                 "20", "--rate", "9", "--appreciation", "0", "--property-tax", "1.5",
                 "--tax-bracket", "28", "--by-year", "--json"});
    ASSERT_EQ(never.exitStatus, 0) << never.err;
    // null, not 0, marks that no year qualifies.
    EXPECT_NE(never.out.find("  \"BreakEvenYear\": null,\n"), std::string::npos) << never.out;
}

TEST(CompareByYear, TextShowsTheSentenceAndOneLinePerYear) {
    const ProgramRun run = Compare(kLowRent);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    // Sentence, blank line, column heading and thirty year lines.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "Buying becomes cheaper if you stay 9 years or more.");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(lines[2].find("Cost if buying"), std::string::npos);
    // Year 10 is the calculator page's comparison: amounts to the cent.
    const std::string& ten = lines[12];
    // Year lines start with the year number right-aligned in five characters; year 10 is at index
    // 12 because year 1 is at index 3.
    EXPECT_EQ(ten.substr(0, 5), "   10");
    EXPECT_NE(ten.find("buying"), std::string::npos) << ten;
    // Year 1 comes before the break-even year 9, so it favours renting.
    EXPECT_NE(lines[3].find("renting"), std::string::npos) << lines[3];
}

TEST(CompareByYear, FailuresExitWithOne) {
    // The third year's rent increase overflows.
    const ProgramRun overflow = Compare({"--rent-increase", "1e300", "--by-year", "--csv"});
    EXPECT_EQ(overflow.exitStatus, 1);
    // A failed CSV run writes nothing to standard output; the message goes to standard error.
    EXPECT_EQ(overflow.out, "");
    EXPECT_NE(overflow.err.find("the comparison failed"), std::string::npos) << overflow.err;

    const ProgramRun json = Compare({"--rent-increase", "1e300", "--by-year", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    // The JSON format reports the failure inside its own output instead.
    EXPECT_NE(json.out.find("\"Error\": "), std::string::npos) << json.out;

    const ProgramRun tooLong = Compare({"--term", "101", "--by-year"});
    EXPECT_EQ(tooLong.exitStatus, 1);
    // The message names the rejected term.
    EXPECT_NE(tooLong.err.find("101"), std::string::npos) << tooLong.err;

    // A term below a year is an empty table, not a failure.
    const ProgramRun empty = Compare({"--term", "0", "--by-year", "--csv"});
    EXPECT_EQ(empty.exitStatus, 0) << empty.err;
    // Only the heading line remains.
    EXPECT_EQ(Split(empty.out, '\n').size(), 1u);
}

TEST(CompareByYear, CostsCountInEveryYearAndTheHeadingsSaySo) {
    std::vector<std::string> args = kLowRent;
    for (const char* arg : {"--closing-costs", "3", "--upkeep", "1"}) args.push_back(arg);
    AllCostsInputs costs;
    costs.ClosingCostsPercentage = 3;
    costs.UpkeepPercentage = 1;
    // The in-process rows with the same costs the arguments below pass to the program.
    const std::vector<YearRow> rows = ComputeByYear(LowRent(), costs);

    std::vector<std::string> csvArgs = args;
    csvArgs.push_back("--csv");
    const ProgramRun csv = Compare(csvArgs);
    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    const std::vector<std::string> lines = Split(csv.out, '\n');
    ASSERT_EQ(lines.size(), 31u);
    // Columns that change with costs get all-costs names; rent, remaining balance and equity keep
    // theirs.
    EXPECT_EQ(lines[0],
              "YearsUntilSell,TotalPaidBuyAllCosts,TotalPaidRent,TotalSavingsAllCosts,"
              "RemainingBalance,TotalEquity,VerdictAllCosts");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i + 1], ',');
        ASSERT_EQ(f.size(), 7u);
        EXPECT_EQ(Number(f[1]), rows[i].AllCosts.TotalPaidBuyAllCosts);
        EXPECT_EQ(Number(f[2]), rows[i].Results.TotalPaidRent);
        EXPECT_EQ(Number(f[3]), rows[i].AllCosts.TotalSavingsAllCosts);
        EXPECT_EQ(f[6], VerdictText(rows[i].AllCosts.VerdictAllCosts));
    }

    std::vector<std::string> jsonArgs = args;
    jsonArgs.push_back("--json");
    const ProgramRun json = Compare(jsonArgs);
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_NE(json.out.find("  \"UpkeepPercentage\": 1,\n"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("  \"BreakEvenYear\": 22,\n"), std::string::npos);
    EXPECT_NE(json.out.find("\"BreakEven\": \"With all costs, buying becomes cheaper if you stay "
                            "22 years or more.\""),
              std::string::npos);
    EXPECT_NE(json.out.find("\"TotalPaidBuyAllCosts\": "), std::string::npos);
    // With costs counted, the plain TotalPaidBuy key is not written at all.
    EXPECT_EQ(json.out.find("\"TotalPaidBuy\": "), std::string::npos);

    const ProgramRun text = Compare(args);
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    const std::vector<std::string> textLines = Split(text.out, '\n');
    EXPECT_EQ(textLines[0], "With all costs, buying becomes cheaper if you stay 22 years or more.");
    EXPECT_NE(textLines[2].find("Buying, all costs"), std::string::npos) << textLines[2];
    EXPECT_NE(textLines[2].find("Saved, all costs"), std::string::npos) << textLines[2];
}

}  // namespace
}  // namespace tenvara
