/*
 * Checks that WhatIfSentence turns a what-if row (an input, its searched range and optional flips
 * below and above) into the expected English sentence under the plain format. Rows are built by
 * hand, so each case fixes one wording: no flip, a flip on one side, flips on both sides, a
 * toss-up, and a value where the figures do not compute. A second test renders one row per entry
 * of kWhatIfInputs and needs as many distinct sentences as there are inputs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "calc/WhatIf.h"
#include "report/WhatIfReport.h"

namespace tenvara::cli {
namespace {

// Finds an input by its Name in kWhatIfInputs and returns nullptr for an unknown name, which the
// assertion in the case loop reports together with the name.
const WhatIfInput* InputNamed(std::string_view name) {
    for (const WhatIfInput& input : kWhatIfInputs)
        if (name == input.Name) return &input;
    return nullptr;
}

constexpr Verdict B = Verdict::BuyingSaves;
constexpr Verdict R = Verdict::RentingSaves;
constexpr Verdict T = Verdict::TossUp;
// No flip on that side of the range.
const std::optional<Flip> None;
// A default-constructed Answer, which the cases pair with "the figures do not compute": it is the
// answer of a comparison that fails.
const Answer Fails;

// Builds a flip at value whose answer beyond it is beyond, already wrapped in optional so it drops
// straight into Below or Above.
std::optional<Flip> To(double value, Answer beyond) { return Flip{value, beyond}; }

TEST(WhatIfSentence, SaysWhereTheAnswerChangesInTheInputsOwnTerms) {
    struct Case {
        const char* input;
        Verdict current;
        double low;
        double high;
        std::optional<Flip> below;
        std::optional<Flip> above;
        const char* sentence;
    } const cases[] = {
        {"PropertyTaxRate", B, 0, 20, None, None,
         "The answer does not change for a property tax rate between 0 and 20 %."},
        {"CurrentRent", B, 0, 7500, None, None,
         "The answer does not change for a rent between $0.00 and $7,500.00 a month."},
        {"TermInYears", B, 1, 50, None, None,
         "The answer does not change for a loan term between 1 and 50 years."},
        {"AnnualRentIncrease", R, -20, 60, None, None,
         "The answer does not change for an annual rent increase between -20 and 60 %."},
        {"ClosingCostsPercentage", B, 0, 50, None, None,
         "The answer does not change for closing costs between 0 and 50 %."},
        {"CurrentRent", B, 0, 7500, To(612.4, R), None,
         "Renting becomes cheaper if the rent is $612.40 a month or less."},
        {"PurchasePrice", B, 0, 1500000, None, To(1289540.35, R),
         "Renting becomes cheaper if the purchase price is $1,289,540.35 or more."},
        {"InterestRate", B, 0, 50, None, To(9.125, R),
         "Renting becomes cheaper if the interest rate is 9.125 % or more."},
        {"SellingCostsPercentage", R, 0, 50, To(1.5, B), None,
         "Buying becomes cheaper if the selling costs are 1.5 % or less."},
        {"InterestRate", B, 0, 50, To(2, R), To(9.125, R),
         "Buying stays cheaper unless the interest rate falls to 2 % or rises to 9.125 %."},
        {"UpkeepPercentage", R, 0, 50, To(0.5, B), To(12, B),
         "Renting stays cheaper unless the yearly upkeep falls to 0.5 % or rises to 12 %."},
        {"ClosingCostsPercentage", B, 0, 50, To(0.25, R), To(10, R),
         "Buying stays cheaper unless the closing costs fall to 0.25 % or rise to 10 %."},
        {"TermInYears", B, 1, 50, To(1, R), None,
         "Renting becomes cheaper if the loan term is 1 year or less."},
        {"CurrentRent", B, 0, 7500, To(0, T), None,
         "The benefits are a toss-up if the rent is $0.00 a month."},
        {"TermInYears", B, -5, 50, None, To(0, Fails),
         "The figures do not compute if the loan term is 0 years."},
        {"TermInYears", B, 1, 50, To(3, R), To(49, Fails),
         "Renting becomes cheaper if the loan term is 3 years or less; the figures do not compute "
         "if the loan term is 49 years."},
        {"CurrentRent", T, 0, 7500, To(-0.01, R), To(0.01, B),
         "Renting becomes cheaper if the rent is -$0.01 a month or less; buying becomes cheaper "
         "if the rent is $0.01 a month or more."},
        {"InvestmentReturnPercentage", B, -20, 50, To(-2.5, T), To(15.339, R),
         "The benefits are a toss-up if the return on invested cash is -2.5 %; renting becomes "
         "cheaper if the return on invested cash is 15.339 % or more."},
    };
    // Only the range and the two flips are set, and Value is left at its default, so each case
    // fixes the sentence for that input, those flips and the current verdict.
    for (const Case& c : cases) {
        WhatIfRow row;
        row.Input = InputNamed(c.input);
        // Stops the test on an unknown name before a null input reaches WhatIfSentence.
        ASSERT_TRUE(row.Input) << c.input;
        row.RangeLow = c.low;
        row.RangeHigh = c.high;
        row.Below = c.below;
        row.Above = c.above;
        EXPECT_EQ(WhatIfSentence(row, c.current, PlainWhatIfFormat()), c.sentence);
    }
}

TEST(WhatIfSentence, EveryInputHasItsOwnWording) {
    // A row whose wording is missing would borrow another input's name.
    std::set<std::string> sentences;
    for (const WhatIfInput& input : kWhatIfInputs) {
        WhatIfRow row;
        row.Input = &input;
        // A range of 0 to 1 with no flips asks for the no-change sentence, which names the input,
        // so two inputs sharing a wording collapse into one set entry.
        row.RangeHigh = 1;
        sentences.insert(WhatIfSentence(row, B, PlainWhatIfFormat()));
    }
    EXPECT_EQ(sentences.size(), kWhatIfInputs.size());
}

}  // namespace
}  // namespace tenvara::cli
