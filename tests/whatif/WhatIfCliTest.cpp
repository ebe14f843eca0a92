/*
 * Runs the comparison program built at TENVARA_COMPARE_PATH with --what-if and checks what it
 * writes against the engine's own ComputeWhatIf for the same scenario: the text form, the JSON
 * form row by row, and the usage errors and failures. Helpers split the output into lines, cut one
 * value out of a JSON line, read it strictly as a number and write a verdict the way the JSON
 * spells it. Each test starts its own process, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/WhatIf.h"
#include "tests/cli/RunProgram.h"

namespace tenvara {
namespace {

using test::ProgramRun;

ProgramRun Compare(const std::vector<std::string>& args) {
    return test::RunProgram(TENVARA_COMPARE_PATH, args);
}

// std::getline drops each newline, and a last line without one is still kept; empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The value after `"key": ` in a JSON line, up to the next comma or closing brace.
std::string JsonValue(const std::string& line, const std::string& key) {
    // The marker starts with the opening quote, so key "Below" does not match inside
    // `"VerdictBelow": `.
    const std::string marker = "\"" + key + "\": ";
    const auto at = line.find(marker);
    if (at == std::string::npos) return "(missing)";
    const auto begin = at + marker.size();
    // With no comma or brace after the value, find_first_of gives npos and substr takes the rest
    // of the line; for `"Value": 388.54, ...` the result is "388.54".
    return line.substr(begin, line.find_first_of(",}", begin) - begin);
}

double Number(const std::string& text) {
    double value = 0;
    // The whole text must be consumed, so "null" or "1.5 " fails the check; the failure is
    // recorded and the test goes on with 0.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << "not a number: " << text;
    return value;
}

std::string Quoted(Answer answer) {
    // An empty Answer stands for a scenario that does not compute.
    if (!answer) return "\"DoesNotCompute\"";
    switch (*answer) {
        case Verdict::BuyingSaves:
            return "\"BuyingSaves\"";
        case Verdict::RentingSaves:
            return "\"RentingSaves\"";
        case Verdict::TossUp:
            return "\"TossUp\"";
    }
    return {};
}

TEST(CompareWhatIf, TextIsOneSentencePerInput) {
    const ProgramRun run = Compare({"--what-if"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), kWhatIfInputs.size());
    // The default scenario's rent flip, as the engine finds it.
    ASSERT_EQ(ComputeWhatIf({DefaultInputs(), {}}).Rows[0].Below->Value, 388.54);
    EXPECT_EQ(lines[0], "Renting becomes cheaper if the rent is $388.54 a month or less.");
    EXPECT_EQ(lines[5], "The answer does not change for a down payment between 0 and 100 %.");
}

// The JSON answers the search of the engine for the same scenario, costs included, and in the
// table's order.
TEST(CompareWhatIf, JsonCarriesEveryInputsFlips) {
    const ProgramRun run = Compare({"--what-if", "--json", "--rent", "1000", "--upkeep", "1.5",
                                    "--term=-5", "--investment-return", "4"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The scenario below repeats the options given to the program one by one: rent, term and
    // upkeep, investment return.
    Scenario s{DefaultInputs(), {}};
    s.Inputs.CurrentRent = 1000;
    s.Inputs.TermInYears = -5;
    s.Costs.UpkeepPercentage = 1.5;
    s.Costs.InvestmentReturnPercentage = 4;
    const WhatIfResult expected = ComputeWhatIf(s);

    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), kWhatIfInputs.size() + 5) << run.out;
    EXPECT_EQ(lines[1], "  \"Verdict\": " + Quoted(expected.Current) + ",");
    EXPECT_EQ(lines[2], "  \"WhatIf\": [");
    int flips = 0;
    for (std::size_t i = 0; i < kWhatIfInputs.size(); ++i) {
        const std::string& line = lines[3 + i];
        const WhatIfRow& row = expected.Rows[i];
        SCOPED_TRACE(line);
        EXPECT_EQ(JsonValue(line, "Input"), "\"" + std::string(row.Input->Name) + "\"");
        EXPECT_EQ(Number(JsonValue(line, "Value")), row.Value);
        EXPECT_EQ(Number(JsonValue(line, "RangeLow")), row.RangeLow);
        EXPECT_EQ(Number(JsonValue(line, "RangeHigh")), row.RangeHigh);
        // A side with a flip must give its value and the verdict beyond it; a side without one
        // must give null for both.
        for (const auto& [side, flip] : {std::pair{"Below", row.Below}, {"Above", row.Above}}) {
            if (flip) {
                ++flips;
                EXPECT_EQ(Number(JsonValue(line, side)), flip->Value);
                EXPECT_EQ(JsonValue(line, std::string("Verdict") + side), Quoted(flip->Beyond));
            } else {
                EXPECT_EQ(JsonValue(line, side), "null");
                EXPECT_EQ(JsonValue(line, std::string("Verdict") + side), "null");
            }
        }
    }
    // More than two flips keeps the loop from passing on a table with hardly any flips.
    EXPECT_GT(flips, 2);
    // A flip into a scenario that does not compute is written as the "DoesNotCompute" string, not
    // as null.
    EXPECT_NE(run.out.find("\"Above\": 0, \"VerdictBelow\": null, \"VerdictAbove\": "
                           "\"DoesNotCompute\""),
              std::string::npos);
}

TEST(CompareWhatIf, UsageErrorsAndFailures) {
    // --what-if cannot go with --csv in either order, nor with --by-year: exit status 2, nothing
    // on standard output.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--what-if", "--csv"},
                                                 {"--csv", "--what-if"},
                                                 {"--what-if", "--by-year"}}) {
        const ProgramRun run = Compare(args);
        EXPECT_EQ(run.exitStatus, 2) << args[0] << " " << args[1];
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("cannot be used together"), std::string::npos) << run.err;
    }

    // A scenario that does not compute has no answer to change.
    const ProgramRun text = Compare({"--what-if", "--years", "0"});
    // A failed comparison gives exit status 1; the text form writes only to standard error, while
    // the JSON form writes an "Error" member to standard output.
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_TRUE(text.out.empty());
    EXPECT_NE(text.err.find("the comparison failed"), std::string::npos) << text.err;
    const ProgramRun json = Compare({"--what-if", "--years", "0", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    EXPECT_NE(json.out.find("\"Error\""), std::string::npos) << json.out;
}

}  // namespace
}  // namespace tenvara
