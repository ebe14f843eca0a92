/*
 * Runs the tenvara-compare program as a child process and checks its text, JSON and CSV batch
 * output against the calc library's ComputeComparison and ComputeAllCostsComparison. JsonMembers,
 * SplitLines and SplitRow turn the program's output into strings. ResultByName and AllCostsByName
 * map a member name to a struct field, so the name arrays can drive each check. Figures are
 * compared with EXPECT_EQ on parsed doubles, so the program must print each result in a form that
 * parses back to the library's exact double. Usage errors are expected to exit with 2, math errors
 * with 1, and row errors land in a batch row's Error field while the batch goes on.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"
#include "tests/cli/RunProgram.h"

namespace tenvara {
namespace {

using test::ProgramRun;

// Passes the arguments and the text the program reads (empty by default) to RunProgram; the
// executable's path comes from the TENVARA_COMPARE_PATH macro.
ProgramRun Compare(const std::vector<std::string>& args, const std::string& input = {}) {
    return test::RunProgram(TENVARA_COMPARE_PATH, args, input);
}

// from_chars must consume the whole text. A partial parse such as "12x" or a quoted value fails
// the current test without stopping it, and then returns what was parsed (12), or 0 when nothing
// matched.
double ParseDouble(std::string_view text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << "not a number: " << text;
    return value;
}

// The companion's JSON object as key → raw value text (one member a line).
std::map<std::string, std::string> JsonMembers(const std::string& json) {
    std::map<std::string, std::string> members;
    std::istringstream lines(json);
    std::string line;
    while (std::getline(lines, line)) {
        // Member lines are found by the `": ` separator, so lines such as "{" and "}" are skipped.
        // For `  "TermInYears": 30,` the key is TermInYears and the value is 30.
        const auto colon = line.find("\": ");
        if (colon == std::string::npos) continue;
        // The key is taken as the text after the line's first quote, up to the separator.
        const auto open = line.find('"');
        // String values keep their quotes, which is why verdicts are compared as
        // "\"BuyingSaves\"". A trailing comma is dropped so the last member reads like the others.
        // A repeated key keeps its later value.
        std::string value = line.substr(colon + 3);
        if (!value.empty() && value.back() == ',') value.pop_back();
        members[line.substr(open + 1, colon - open - 1)] = value;
    }
    return members;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline strips each '\n', and a final line without one is still kept. Empty text gives no
    // lines, and a trailing newline adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A row of the batch output: 36 number or verdict fields, then Error (which may be quoted).
std::vector<std::string> SplitRow(const std::string& row) {
    // Only the first 36 commas split fields. This keeps the 37th field, Error, whole even when it
    // is quoted and holds commas, such as "1,000". A row with fewer commas yields fewer fields,
    // which ExpectComputedRow's size check catches.
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (int i = 0; i < 36; ++i) {
        const auto comma = row.find(',', pos);
        if (comma == std::string::npos) break;
        fields.push_back(row.substr(pos, comma - pos));
        pos = comma + 1;
    }
    fields.push_back(row.substr(pos));
    return fields;
}

// The order must match the batch columns 14 to 26, because ExpectComputedRow pairs kResultNames[i]
// with field 14 + i.
const char* const kResultNames[] = {
    "AmountBorrowed",    "MonthlyPayment",   "ComparisonYears",    "TotalExpendituresBUYING",
    "AppreciatedValue",  "RemainingBalance", "TotalEquity",        "TaxSavings",
    "AveragePaymentBuy", "TotalPaidBuy",     "AveragePaymentRent", "TotalPaidRent",
    "TotalSavings"};

// Builds the map on each call. at() throws std::out_of_range for a name not listed, so a misspelt
// name fails the test rather than reading 0.
double ResultByName(const ComparisonResults& r, std::string_view name) {
    const std::map<std::string_view, double> values = {
        {"AmountBorrowed", r.AmountBorrowed},
        {"MonthlyPayment", r.MonthlyPayment},
        {"ComparisonYears", r.ComparisonYears},
        {"TotalExpendituresBUYING", r.TotalExpendituresBUYING},
        {"AppreciatedValue", r.AppreciatedValue},
        {"RemainingBalance", r.RemainingBalance},
        {"TotalEquity", r.TotalEquity},
        {"TaxSavings", r.TaxSavings},
        {"AveragePaymentBuy", r.AveragePaymentBuy},
        {"TotalPaidBuy", r.TotalPaidBuy},
        {"AveragePaymentRent", r.AveragePaymentRent},
        {"TotalPaidRent", r.TotalPaidRent},
        {"TotalSavings", r.TotalSavings}};
    return values.at(name);
}

// Holds the same ten values as Example2 below. The JSON check compares the program run with these
// options against the library run on Example2(), so the two must change together.
const std::vector<std::string> kExample2Options = {
    "--rent",         "500", "--rent-increase", "3", "--price", "300000", "--down-payment", "20",
    "--term",         "30",  "--rate",          "9", "--years", "10",     "--appreciation", "0",
    "--property-tax", "1.5", "--tax-bracket",   "28"};

ComparisonInputs Example2() {
    // Aggregate initialisation fills the members in declaration order. It relies on
    // ComparisonInputs starting with CurrentRent, AnnualRentIncrease, PurchasePrice,
    // DownPaymentPercentage, TermInYears, InterestRate, YearsUntilSell,
    // HomeAppreciationPercentage, PropertyTaxRate and IncomeTaxRate.
    ComparisonInputs in{500, 3, 300000, 20, 30, 9, 10, 0, 1.5, 28};
    return in;
}

TEST(CompareJson, GivesTheWorkedExamplesExactly) {
    struct Example {
        std::vector<std::string> options;
        ComparisonInputs inputs;
        std::map<std::string, double> printed;  // the examples' table, six decimals
        const char* verdict;
        const char* caption;
    };
    // The first example passes no options, so the program's own defaults must equal
    // DefaultInputs() for its figures to match.
    const Example examples[] = {
        {{},
         DefaultInputs(),
         {{"AmountBorrowed", 135000.000000},
          {"MonthlyPayment", 943.939587},
          {"ComparisonYears", 10},
          {"TotalExpendituresBUYING", 144697.331885},
          {"AppreciatedValue", 182849.162999},
          {"RemainingBalance", 117173.232607},
          {"TotalEquity", 65675.930392},
          {"TaxSavings", 27967.641123},
          {"AveragePaymentBuy", 425.448003},
          {"TotalPaidBuy", 51053.760370},
          {"AveragePaymentRent", 821.229075},
          {"TotalPaidRent", 98547.488998},
          {"TotalSavings", 47493.728628}},
         "\"BuyingSaves\"",
         "\"Total Saved by BUYING\""},
        {kExample2Options,
         Example2(),
         {{"AmountBorrowed", 240000.000000},
          {"MonthlyPayment", 1931.094281},
          {"ComparisonYears", 10},
          {"TotalExpendituresBUYING", 336731.313680},
          {"AppreciatedValue", 300000.000000},
          {"RemainingBalance", 214631.385047},
          {"TotalEquity", 85368.614953},
          {"TaxSavings", 70381.555644},
          {"AveragePaymentBuy", 1508.176192},
          {"TotalPaidBuy", 180981.143083},
          {"AveragePaymentRent", 573.193966},
          {"TotalPaidRent", 68783.275869},
          {"TotalSavings", 112197.867215}},
         "\"RentingSaves\"",
         "\"Total Saved by RENTING\""},
    };
    for (const Example& example : examples) {
        std::vector<std::string> args = example.options;
        args.push_back("--json");
        const ProgramRun run = Compare(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto members = JsonMembers(run.out);
        // The library's result is the exact reference; the printed table only confirms it to six
        // decimals.
        const ComparisonResults expected = ComputeComparison(example.inputs);
        for (const char* name : kResultNames) {
            ASSERT_TRUE(members.count(name)) << name;
            const double value = ParseDouble(members.at(name));
            // The same double as the library's, and the table's figure to six decimals.
            EXPECT_EQ(value, ResultByName(expected, name)) << name;
            // 5e-7 is half of the sixth decimal, so the figure must round to the table's value.
            EXPECT_NEAR(value, example.printed.at(name), 5e-7) << name;
        }
        EXPECT_EQ(members.at("Verdict"), example.verdict);
        EXPECT_EQ(members.at("Caption"), example.caption);
        EXPECT_EQ(members.at("Headline"), "\"Comparison of Renting vs. Buying After 10 Years\"");
        EXPECT_EQ(ParseDouble(members.at("InterestRate")), example.inputs.InterestRate);
        EXPECT_EQ(members.at("TermInYears"), "30");
        // 38 members: the 10 inputs, the 4 cost percentages, the 13 results, Verdict, Caption and
        // Headline, and the 7 all-costs figures with VerdictAllCosts. A member added or dropped
        // changes this count.
        EXPECT_EQ(members.size(), 10u + 4u + 13u + 3u + 8u);
        EXPECT_EQ(run.out.front(), '{');
        // The object must be the whole output, from its first byte to a closing brace and one
        // newline.
        EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
    }
}

TEST(CompareText, ShowsAmountsToTheCentWithHeadlineAndCaption) {
    // Asking for 40 years with the default 30-year term gives a headline of 30 years, so the
    // headline follows the comparison years rather than the option.
    const ProgramRun run = Compare({"--years", "40"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Comparison of Renting vs. Buying After 30 Years");
    // 943.94 is the default monthly payment, 943.939587, rounded to the cent.
    EXPECT_NE(run.out.find("943.94\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("365112.71\n"), std::string::npos) << run.out;  // rent over 30 years
    EXPECT_NE(run.out.find("Years until selling"), std::string::npos);
    // The remaining balance, a residue near 0, is 0.00 (not -0.00).
    bool balanceShown = false;
    for (const std::string& line : lines) {
        // rfind(prefix, 0) == 0 is a starts-with check, since it only looks for a match at
        // position 0.
        if (line.rfind("Remaining balance", 0) == 0) {
            balanceShown = true;
            // A negative residue printed as "-0.00" would end in "-0.00" and fail this check.
            EXPECT_EQ(line.substr(line.size() - 5), " 0.00") << line;
        }
    }
    EXPECT_TRUE(balanceShown);
    EXPECT_EQ(lines.back().rfind("Total Saved by BUYING", 0), 0u) << lines.back();
    // The caption line ends with the savings amount, preceded by a space.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 10), " 287564.17");
}

TEST(CompareOptions, ValueFormsAndOverrides) {
    const ProgramRun spaced = Compare({"--rate", "9", "--json"});
    const ProgramRun joined = Compare({"--rate=9", "--json"});
    ASSERT_EQ(spaced.exitStatus, 0);
    // The `--rate 9` and `--rate=9` forms must give byte-identical output.
    EXPECT_EQ(spaced.out, joined.out);
    // A whole-valued rate prints as "9", with no ".0" or trailing zeros.
    EXPECT_EQ(JsonMembers(spaced.out).at("InterestRate"), "9");
    // The last of a repeated option counts; a whole number written with a point is a count.
    const ProgramRun repeated = Compare({"--years", "5", "--years", "12.0", "--json"});
    ASSERT_EQ(repeated.exitStatus, 0) << repeated.err;
    EXPECT_EQ(JsonMembers(repeated.out).at("YearsUntilSell"), "12");
}

TEST(CompareOptions, UsageErrorsNameTheOptionAndValue) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // "3000000000" is above the int32 maximum of 2147483647, and "1e400" is above the largest
    // double; both are out of range rather than not numbers. "--bogus=1" is quoted whole,
    // including "=1".
    const Case cases[] = {
        {{"--rate", "abc"}, "--rate: \"abc\" is not a number"},
        {{"--price=12,5"}, "--price: \"12,5\" is not a number"},  // "." is the decimal point
        {{"--rent", "inf"}, "--rent: \"inf\" is not a number"},
        {{"--rent", "nan"}, "--rent: \"nan\" is not a number"},
        {{"--rent", ""}, "--rent: \"\" is not a number"},
        {{"--term", "2.5"}, "--term: \"2.5\" is not a whole number"},
        {{"--years", "3000000000"}, "--years: \"3000000000\" is out of range"},
        {{"--rate", "1e400"}, "--rate: \"1e400\" is out of range"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=1"}, "unknown option \"--bogus=1\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--tax-bracket"}, "option --tax-bracket needs a value"},
        {{"--json", "--csv"}, "--json and --csv cannot be used together"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Compare(c.args);
        // Each usage error exits with 2, writes the message prefixed with the program name to
        // standard error, and writes nothing to standard output.
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_NE(run.err.find("tenvara-compare: " + c.message + "\n"), std::string::npos)
            << "expected: " << c.message << "\ngot: " << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST(CompareOptions, MathErrorExitsWithOne) {
    // A 0-year comparison makes AveragePaymentBuy fail as an invalid operation. In text mode the
    // message goes to standard error and the exit status is 1.
    const ProgramRun text = Compare({"--years", "0"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_NE(text.err.find("invalid operation in AveragePaymentBuy"), std::string::npos)
        << text.err;

    // With --json, a math error still prints an object. The object holds the inputs and an Error
    // member, and omits the results.
    const ProgramRun json = Compare({"--term", "0", "--rent", "800", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    const auto members = JsonMembers(json.out);
    EXPECT_EQ(members.at("Error"), "\"invalid operation in AveragePaymentBuy\"");
    EXPECT_EQ(members.at("CurrentRent"), "800");
    EXPECT_EQ(members.count("TotalPaidBuy"), 0u);

    // 200000000 fits in int32, so it passes option parsing and the failure comes from the
    // computation, which exits with 1.
    EXPECT_EQ(Compare({"--term", "200000000"}).exitStatus, 1);
}

// ---- Batch ----

const std::string kOutputHeader =
    "CurrentRent,AnnualRentIncrease,PurchasePrice,DownPaymentPercentage,TermInYears,"
    "InterestRate,YearsUntilSell,HomeAppreciationPercentage,PropertyTaxRate,IncomeTaxRate,"
    "ClosingCostsPercentage,SellingCostsPercentage,UpkeepPercentage,InvestmentReturnPercentage,"
    "AmountBorrowed,MonthlyPayment,ComparisonYears,TotalExpendituresBUYING,AppreciatedValue,"
    "RemainingBalance,TotalEquity,TaxSavings,AveragePaymentBuy,TotalPaidBuy,AveragePaymentRent,"
    "TotalPaidRent,TotalSavings,Verdict,ClosingCosts,UpkeepTotal,SellingCosts,ForgoneReturn,"
    "TotalPaidBuyAllCosts,AveragePaymentBuyAllCosts,TotalSavingsAllCosts,VerdictAllCosts,Error";

// Any verdict other than the two named prints as TossUp.
const char* VerdictText(Verdict verdict) {
    return verdict == Verdict::BuyingSaves    ? "BuyingSaves"
           : verdict == Verdict::RentingSaves ? "RentingSaves"
                                              : "TossUp";
}

// Checks a computed output row against the library's results for `inputs`.
void ExpectComputedRow(const std::string& row, const ComparisonInputs& inputs,
                       const AllCostsInputs& costs = {}) {
    const std::vector<std::string> f = SplitRow(row);
    // A computed row has 37 fields and ends in an empty Error field.
    ASSERT_EQ(f.size(), 37u) << row;
    const double in[] = {inputs.CurrentRent,
                         inputs.AnnualRentIncrease,
                         inputs.PurchasePrice,
                         inputs.DownPaymentPercentage,
                         double(inputs.TermInYears),
                         inputs.InterestRate,
                         double(inputs.YearsUntilSell),
                         inputs.HomeAppreciationPercentage,
                         inputs.PropertyTaxRate,
                         inputs.IncomeTaxRate};
    // Fields 0 to 9 are the inputs in header order. The integer counts are compared as doubles, so
    // "12" and 12 agree.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ParseDouble(f[i]), in[i]) << "input " << i << ": " << row;
    // Fields 10 to 13 are the cost percentages. When costs are not given they default to 0, which
    // a run without cost options or columns must also print.
    const double fourCosts[] = {costs.ClosingCostsPercentage, costs.SellingCostsPercentage,
                                costs.UpkeepPercentage, costs.InvestmentReturnPercentage};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ParseDouble(f[10 + i]), fourCosts[i]) << "cost " << i << ": " << row;
    // One call gives both the plain comparison and the all-costs figures that the row must hold.
    const AllCostsComparison both = ComputeAllCostsComparison(inputs, costs);
    const ComparisonResults& r = both.Comparison;
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(ParseDouble(f[14 + i]), ResultByName(r, kResultNames[i])) << kResultNames[i];
    }
    EXPECT_EQ(f[27], VerdictText(r.Verdict));
    const AllCostsResults& a = both.AllCosts;
    const double all[] = {a.ClosingCosts,         a.UpkeepTotal,
                          a.SellingCosts,         a.ForgoneReturn,
                          a.TotalPaidBuyAllCosts, a.AveragePaymentBuyAllCosts,
                          a.TotalSavingsAllCosts};
    // Fields 28 to 34 are the seven all-costs figures. Field 35 is their verdict, and field 36 is
    // Error.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ParseDouble(f[28 + i]), all[i]) << "all costs " << i;
    EXPECT_EQ(f[35], VerdictText(a.VerdictAllCosts));
    EXPECT_EQ(f[36], "");
}

ComparisonInputs Defaults(int32_t years, double rent, double rate) {
    // The defaults, as the failing row below prints them, are rent 750, increase 2, price 150000,
    // down payment 10, term 30, rate 7.5, years 10, appreciation 2, property tax 1 and bracket 25.
    ComparisonInputs in = DefaultInputs();
    in.YearsUntilSell = years;
    in.CurrentRent = rent;
    in.InterestRate = rate;
    return in;
}

TEST(CompareCsv, ReorderedAndMissingColumnsGoodAndBadRows) {
    // The header starts with a UTF-8 byte order mark, has blanks around " CurrentRent ", and ends
    // in CRLF. It is still accepted, so all three must be stripped before names are matched.
    const std::string input =
        "\xEF\xBB\xBF"
        "YearsUntilSell, CurrentRent ,InterestRate\r\n"
        "10,750,7.5\r\n"
        "40,\"1,000\",9\n"  // a quoted field: "1,000" is not a number
        "\n"                // blank lines are skipped
        "2.5,750,7.5\n"     // a fractional year count
        "abc,750,7.5\n"
        "12,750\n"          // a field short
        "12,750,7.5,1\n"    // a field too many
        "0,750,7.5\n"       // a month count of 0
        "5,\"900\",6.25\n"  // quoting a number is fine
        "7,\"80\"x,6\n"
        "3,\"80,6\n"
        "-2,1e3,0\n";  // a negative year count completes
    const ProgramRun run = Compare({"--csv"}, input);
    // Row errors give exit status 1 but leave standard error empty, because each one is reported
    // in its row's Error field.
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> rows = SplitLines(run.out);
    // 12 lines are the header plus 11 data rows; the blank line yields no row.
    ASSERT_EQ(rows.size(), 12u) << run.out;
    EXPECT_EQ(rows[0], kOutputHeader);
    ExpectComputedRow(rows[1], Defaults(10, 750, 7.5));
    // 36 commas make 36 empty fields (no inputs, no results) before Error.
    const std::string noInputsNoResults(36, ',');
    // The message holds quotes and a comma, so it is written as a CSV quoted field with its inner
    // quotes doubled. Messages without quotes or commas, as in rows 9 and 10, are written bare.
    EXPECT_EQ(rows[2], noInputsNoResults + "\"CurrentRent: \"\"1,000\"\" is not a number\"");
    EXPECT_EQ(rows[3], noInputsNoResults + "\"YearsUntilSell: \"\"2.5\"\" is not a whole number\"");
    EXPECT_EQ(rows[4], noInputsNoResults + "\"YearsUntilSell: \"\"abc\"\" is not a number\"");
    EXPECT_EQ(rows[5], noInputsNoResults + "\"expected 3 fields, found 2\"");
    EXPECT_EQ(rows[6], noInputsNoResults + "\"expected 3 fields, found 4\"");
    // A row that parses but fails to compute shows its 14 inputs. The 23 commas after them leave
    // the 22 result and verdict fields empty and put the message in Error.
    EXPECT_EQ(rows[7], "750,2,150000,10,30,7.5,0,2,1,25,0,0,0,0" + std::string(23, ',') +
                           "invalid operation in AveragePaymentBuy");
    ExpectComputedRow(rows[8], Defaults(5, 900, 6.25));
    EXPECT_EQ(rows[9], noInputsNoResults + "text after a closing quote");
    EXPECT_EQ(rows[10], noInputsNoResults + "unterminated quote");
    // "1e3" is read as 1000, and a negative year count with a 0 % rate computes without error.
    ExpectComputedRow(rows[11], Defaults(-2, 1000, 0));
}

TEST(CompareCsv, AllRowsComputedExitsWithZero) {
    const ProgramRun run = Compare({"--csv"}, "TermInYears\n15\n30\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> rows = SplitLines(run.out);
    ASSERT_EQ(rows.size(), 3u);
    ComparisonInputs in = DefaultInputs();
    in.TermInYears = 15;
    ExpectComputedRow(rows[1], in);
    // A term of 30 in the second row is the default term, so that row equals DefaultInputs().
    ExpectComputedRow(rows[2], DefaultInputs());
}

TEST(CompareCsv, OptionsSetTheColumnsLeftOut) {
    const ProgramRun run =
        Compare({"--csv", "--rate", "9", "--years", "20"}, "YearsUntilSell\n10\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> rows = SplitLines(run.out);
    ASSERT_EQ(rows.size(), 2u);
    ExpectComputedRow(rows[1], Defaults(10, 750, 9));
}

TEST(CompareCsv, HeaderProblemsAreUsageErrors) {
    struct Case {
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {"CurrentRent,Rent\n1,2\n", "unknown column \"Rent\" in the CSV header"},
        {"currentrent\n1\n", "unknown column \"currentrent\" in the CSV header"},
        {"InterestRate,InterestRate\n1,2\n", "column \"InterestRate\" appears twice"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Compare({"--csv"}, c.input);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_EQ(run.err, "tenvara-compare: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    // No input at all: just the header.
    const ProgramRun empty = Compare({"--csv"}, "");
    // Input with no header at all still prints the output header and exits with 0.
    EXPECT_EQ(empty.exitStatus, 0);
    EXPECT_EQ(empty.out, kOutputHeader + "\n");
}

TEST(CompareCsv, OverlongLineIsARowErrorAndTheBatchGoesOn) {
    // A 200 KiB line becomes a row error written without quotes. The rows after it still compute,
    // and the last row needs no final newline.
    const std::string input = "TermInYears\n" + std::string(200 * 1024, '1') + "\n20\n25";
    const ProgramRun run = Compare({"--csv"}, input);
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> rows = SplitLines(run.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], std::string(36, ',') + "line too long");
    ComparisonInputs in = DefaultInputs();
    in.TermInYears = 20;
    ExpectComputedRow(rows[2], in);
    in.TermInYears = 25;
    ExpectComputedRow(rows[3], in);  // the last line needs no end of line
}

// ---- All costs ----

const char* const kAllCostsNames[] = {"ClosingCosts",         "UpkeepTotal",
                                      "SellingCosts",         "ForgoneReturn",
                                      "TotalPaidBuyAllCosts", "AveragePaymentBuyAllCosts",
                                      "TotalSavingsAllCosts"};

// Like ResultByName, at() throws for a name not in the map.
double AllCostsByName(const AllCostsResults& r, std::string_view name) {
    const std::map<std::string_view, double> values = {
        {"ClosingCosts", r.ClosingCosts},
        {"UpkeepTotal", r.UpkeepTotal},
        {"SellingCosts", r.SellingCosts},
        {"ForgoneReturn", r.ForgoneReturn},
        {"TotalPaidBuyAllCosts", r.TotalPaidBuyAllCosts},
        {"AveragePaymentBuyAllCosts", r.AveragePaymentBuyAllCosts},
        {"TotalSavingsAllCosts", r.TotalSavingsAllCosts}};
    return values.at(name);
}

// The same four values as kTypicalCostOptions, which mixes the spaced and joined option forms.
AllCostsInputs TypicalCosts() {
    AllCostsInputs costs;
    costs.ClosingCostsPercentage = 3;
    costs.SellingCostsPercentage = 6;
    costs.UpkeepPercentage = 1;
    costs.InvestmentReturnPercentage = 4;
    return costs;
}

const std::vector<std::string> kTypicalCostOptions = {
    "--closing-costs", "3", "--selling-costs=6", "--upkeep", "1", "--investment-return", "4"};

TEST(CompareAllCosts, JsonGivesTheEnginesFiguresUnderTheirNames) {
    struct Case {
        std::vector<std::string> options;
        ComparisonInputs inputs;
        AllCostsInputs costs;
        const char* verdict;
    };
    std::vector<std::string> example2WithCosts = kExample2Options;
    example2WithCosts.insert(example2WithCosts.end(), kTypicalCostOptions.begin(),
                             kTypicalCostOptions.end());
    const Case cases[] = {
        {{}, DefaultInputs(), {}, "\"BuyingSaves\""},
        {kTypicalCostOptions, DefaultInputs(), TypicalCosts(), "\"BuyingSaves\""},
        {example2WithCosts, Example2(), TypicalCosts(), "\"RentingSaves\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back("--json");
        const ProgramRun run = Compare(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto members = JsonMembers(run.out);
        // The all-costs figures must match the library exactly, and the plain figures must stay
        // unchanged by the costs.
        const AllCostsComparison expected = ComputeAllCostsComparison(c.inputs, c.costs);
        EXPECT_EQ(ParseDouble(members.at("ClosingCostsPercentage")),
                  c.costs.ClosingCostsPercentage);
        EXPECT_EQ(ParseDouble(members.at("SellingCostsPercentage")),
                  c.costs.SellingCostsPercentage);
        EXPECT_EQ(ParseDouble(members.at("UpkeepPercentage")), c.costs.UpkeepPercentage);
        EXPECT_EQ(ParseDouble(members.at("InvestmentReturnPercentage")),
                  c.costs.InvestmentReturnPercentage);
        for (const char* name : kAllCostsNames) {
            ASSERT_TRUE(members.count(name)) << name;
            EXPECT_EQ(ParseDouble(members.at(name)), AllCostsByName(expected.AllCosts, name))
                << name;
        }
        EXPECT_EQ(members.at("VerdictAllCosts"), c.verdict);
        // The comparison's own figures do not move with the costs.
        EXPECT_EQ(ParseDouble(members.at("TotalPaidBuy")), expected.Comparison.TotalPaidBuy);
    }
    // With no costs the all-costs figures are the comparison's.
    const auto plain = JsonMembers(Compare({"--json"}).out);
    // With every cost at 0, the all-costs members must print byte for byte as the plain ones.
    EXPECT_EQ(plain.at("TotalPaidBuyAllCosts"), plain.at("TotalPaidBuy"));
    EXPECT_EQ(plain.at("AveragePaymentBuyAllCosts"), plain.at("AveragePaymentBuy"));
    EXPECT_EQ(plain.at("TotalSavingsAllCosts"), plain.at("TotalSavings"));
    EXPECT_EQ(plain.at("VerdictAllCosts"), plain.at("Verdict"));
}

TEST(CompareAllCosts, TextShowsTheAllCostsLinesOnlyWhenACostIsSet) {
    const ProgramRun plain = Compare({});
    ASSERT_EQ(plain.exitStatus, 0);
    // With no cost set, no line containing "all costs" appears.
    EXPECT_EQ(plain.out.find("all costs"), std::string::npos) << plain.out;
    // A cost of 0 given on the command line is no cost.
    EXPECT_EQ(Compare({"--upkeep", "0"}).out, plain.out);

    const ProgramRun costs = Compare(kTypicalCostOptions);
    ASSERT_EQ(costs.exitStatus, 0) << costs.err;
    // The comparison's lines come first, unchanged.
    EXPECT_EQ(costs.out.substr(0, plain.out.size()), plain.out);
    const std::vector<std::string> lines = SplitLines(costs.out.substr(plain.out.size()));
    // The figures agree with one another: closing costs are 3 % of 150000, which is 4500.00. The
    // savings are 98547.49 of rent minus 92314.06, which is 6233.43. The average is 92314.06
    // divided by 120 months, about 769.28.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Closing costs (%)", "3"},
        {"Upkeep per year (%)", "1"},
        {"Closing costs", "4500.00"},
        {"Upkeep over 10 years", "16424.58"},
        {"Selling costs", "10970.95"},
        {"Return the cash could earn", "9364.76"},
        {"Total paid buying, all costs", "92314.06"},
        {"Average monthly, all costs", "769.28"},
        {"Total Saved by BUYING", "6233.43"},
    };
    for (const auto& [label, value] : expected) {
        bool found = false;
        for (const std::string& line : lines) {
            // The label, blanks, then the value alone.
            if (line.rfind(label + " ", 0) != 0) continue;
            const std::string rest = line.substr(line.find_first_not_of(' ', label.size()));
            // "Closing costs (%)" also starts with "Closing costs ", but its rest "(%) 3" holds a
            // blank, so it is skipped here and only the line whose rest is a single value counts.
            if (rest.find(' ') != std::string::npos) continue;
            found = true;
            EXPECT_EQ(rest, value) << line;
        }
        EXPECT_TRUE(found) << label << " in\n" << costs.out;
    }
}

TEST(CompareAllCosts, OptionErrorsAndMathErrors) {
    const ProgramRun bad = Compare({"--upkeep", "abc"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("tenvara-compare: --upkeep: \"abc\" is not a number\n"),
              std::string::npos)
        << bad.err;
    const ProgramRun missing = Compare({"--investment-return"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("option --investment-return needs a value"), std::string::npos);

    // Only the all-costs steps fail: the run fails as a whole, naming the step.
    const ProgramRun text = Compare({"--investment-return", "1e300"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_NE(text.err.find("overflow in ForgoneReturn"), std::string::npos) << text.err;
    const ProgramRun json = Compare({"--closing-costs", "1e308", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    const auto members = JsonMembers(json.out);
    EXPECT_EQ(members.at("Error"), "\"overflow in ClosingCosts\"");
    // The percentage is printed as "1e+308", and the results are left out once ClosingCosts
    // overflows.
    EXPECT_EQ(members.at("ClosingCostsPercentage"), "1e+308");
    EXPECT_EQ(members.count("TotalPaidBuy"), 0u);
}

TEST(CompareAllCosts, CsvReadsTheCostColumnsByNameAndOptionsFillTheRest) {
    AllCostsInputs upkeepOnly;
    upkeepOnly.UpkeepPercentage = 1.5;
    AllCostsInputs fromOptionAndColumns = upkeepOnly;
    fromOptionAndColumns.ClosingCostsPercentage = 2;
    fromOptionAndColumns.InvestmentReturnPercentage = 5;
    const std::string input =
        "InvestmentReturnPercentage,YearsUntilSell,ClosingCostsPercentage\n"
        "5,12,2\n"
        "0,10,0\n"
        "1e300,10,0\n"
        "x,10,0\n";
    // --upkeep 1.5 fills the UpkeepPercentage column, which is absent. The explicit zeros in row 2
    // override no option, so that row has only the upkeep cost.
    const ProgramRun run = Compare({"--csv", "--upkeep", "1.5"}, input);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::vector<std::string> rows = SplitLines(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    EXPECT_EQ(rows[0], kOutputHeader);
    ComparisonInputs twelve = DefaultInputs();
    twelve.YearsUntilSell = 12;
    ExpectComputedRow(rows[1], twelve, fromOptionAndColumns);
    ExpectComputedRow(rows[2], DefaultInputs(), upkeepOnly);
    // A row whose all-costs steps fail shows its inputs and no results at all.
    EXPECT_EQ(rows[3], "750,2,150000,10,30,7.5,10,2,1,25,0,0,1.5,1e+300" + std::string(23, ',') +
                           "overflow in ForgoneReturn");
    EXPECT_EQ(rows[4],
              std::string(36, ',') + "\"InvestmentReturnPercentage: \"\"x\"\" is not a number\"");

    // No cost anywhere: every row as before, with zeros in the cost columns.
    const ProgramRun plain = Compare({"--csv"}, "YearsUntilSell\n7\n");
    ASSERT_EQ(plain.exitStatus, 0);
    ComparisonInputs seven = DefaultInputs();
    seven.YearsUntilSell = 7;
    ExpectComputedRow(SplitLines(plain.out).at(1), seven);
    // A repeated cost column is a header error like any other: exit 2 with the message on standard
    // error.
    const ProgramRun twice = Compare({"--csv"}, "UpkeepPercentage,UpkeepPercentage\n1,2\n");
    EXPECT_EQ(twice.exitStatus, 2);
    EXPECT_EQ(twice.err, "tenvara-compare: column \"UpkeepPercentage\" appears twice\n");
}

}  // namespace
}  // namespace tenvara
