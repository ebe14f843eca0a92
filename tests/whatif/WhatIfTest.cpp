#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "calc/Exceptions.h"
#include "calc/WhatIf.h"

namespace tenvara {
namespace {

Scenario Defaults() { return {DefaultInputs(), {}}; }

Scenario WithCosts() {
    Scenario s = Defaults();
    s.Costs = {3, 6, 1, 5};
    return s;
}

// Home appreciation matters both ways here: far enough down the property tax falls with the
// value and buying wins again.
Scenario TwoFlipsBelow() {
    return {{1800, 1.7, 380000, 33.5, 21, 2.2, 21, 7.7, 2.4, 36.4}, {3.4, 7.3, 2.1, 0.9}};
}

const WhatIfInput& InputNamed(std::string_view name) {
    for (const WhatIfInput& input : kWhatIfInputs)
        if (name == input.Name) return input;
    throw std::logic_error("no input " + std::string(name));
}

// A copy: callers often take it from a result they do not keep.
WhatIfRow RowOf(const WhatIfResult& result, std::string_view name) {
    for (const WhatIfRow& row : result.Rows)
        if (name == row.Input->Name) return row;
    throw std::logic_error("no row " + std::string(name));
}

Answer AnswerWith(Scenario s, const WhatIfInput& input, double value) {
    SetInputValue(input, s, value);
    return AnswerAt(s);
}

// The rule itself: a flip is a candidate of the input's range whose answer is not the current
// one, while its neighbour one step back toward the current value (or the current value, when
// that lies nearer) keeps the current answer.
void ExpectFlipKeepsTheRule(const Scenario& s, const WhatIfRow& row, const Flip& flip, int toward,
                            Verdict current) {
    const WhatIfInput& input = *row.Input;
    SCOPED_TRACE(std::string(input.Name) + (toward > 0 ? " below" : " above"));
    const double scale = std::pow(10.0, input.Decimals);
    const double k = std::round(flip.Value * scale);
    EXPECT_EQ(flip.Value, k / scale) << "not a multiple of the step";
    EXPECT_GE(flip.Value, row.RangeLow);
    EXPECT_LE(flip.Value, row.RangeHigh);
    EXPECT_EQ(AnswerWith(s, input, flip.Value), flip.Beyond);
    EXPECT_NE(flip.Beyond, Answer(current));
    double neighbour = (k + toward) / scale;
    if ((neighbour - row.Value) * toward > 0) neighbour = row.Value;
    EXPECT_EQ(AnswerWith(s, input, neighbour), Answer(current)) << "at " << neighbour;
}

void ExpectEveryFlipKeepsTheRule(const Scenario& s) {
    const WhatIfResult result = ComputeWhatIf(s);
    EXPECT_EQ(result.Current,
              ComputeAllCostsComparison(s.Inputs, s.Costs).AllCosts.VerdictAllCosts);
    ASSERT_EQ(result.Rows.size(), kWhatIfInputs.size());
    for (std::size_t i = 0; i < kWhatIfInputs.size(); ++i) {
        const WhatIfRow& row = result.Rows[i];
        EXPECT_EQ(row.Input, &kWhatIfInputs[i]);
        EXPECT_EQ(row.Value, InputValue(*row.Input, s));
        EXPECT_LE(row.RangeLow, row.Value);
        EXPECT_GE(row.RangeHigh, row.Value);
        if (row.Below) ExpectFlipKeepsTheRule(s, row, *row.Below, +1, result.Current);
        if (row.Above) ExpectFlipKeepsTheRule(s, row, *row.Above, -1, result.Current);
    }
}

TEST(WhatIf, EveryReportedFlipKeepsTheRule) {
    ComparisonInputs lowRent = DefaultInputs();
    lowRent.CurrentRent = 400;
    ComparisonInputs fortyYears = DefaultInputs();
    fortyYears.YearsUntilSell = 40;
    ComparisonInputs example2{500, 3, 300000, 20, 30, 9, 10, 0, 1.5, 28};
    ComparisonInputs offStep = DefaultInputs();
    offStep.CurrentRent = 612.405;  // between two cents, as a settings file may hold it
    offStep.InterestRate = 7.5004;
    const Scenario scenarios[] = {
        Defaults(),     WithCosts(),     {lowRent, {}}, {fortyYears, {2, 6, 1, 4}},
        {example2, {}}, TwoFlipsBelow(), {offStep, {}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.Inputs.CurrentRent);
        ExpectEveryFlipKeepsTheRule(s);
    }
}

// Where the answer moves one way only, the flip is the nearest candidate with the other answer:
// every candidate between it and the current value keeps the current answer.
TEST(WhatIf, MonotonicInputsFlipAtTheNearestCandidate) {
    const Scenario s = Defaults();
    const WhatIfResult result = ComputeWhatIf(s);
    EXPECT_EQ(result.Current, Verdict::BuyingSaves);

    const WhatIfRow rent = RowOf(result, "CurrentRent");
    ASSERT_TRUE(rent.Below);
    EXPECT_FALSE(rent.Above);
    EXPECT_EQ(rent.Below->Beyond, Answer(Verdict::RentingSaves));
    for (long cents = std::lround(rent.Below->Value * 100) + 1; cents <= 75000; ++cents)
        ASSERT_EQ(AnswerWith(s, *rent.Input, cents / 100.0), Answer(Verdict::BuyingSaves)) << cents;

    const WhatIfRow rate = RowOf(result, "InterestRate");
    ASSERT_TRUE(rate.Above);
    EXPECT_FALSE(rate.Below);
    for (long k = 7500; k < std::lround(rate.Above->Value * 1000); ++k)
        ASSERT_EQ(AnswerWith(s, *rate.Input, k / 1000.0), Answer(Verdict::BuyingSaves)) << k;
}

TEST(WhatIf, NoFlipLeavesBothSidesEmpty) {
    const WhatIfResult result = ComputeWhatIf(Defaults());
    for (const char* name : {"DownPaymentPercentage", "IncomeTaxRate", "TermInYears"}) {
        SCOPED_TRACE(name);
        const WhatIfRow row = RowOf(result, name);
        EXPECT_FALSE(row.Below);
        EXPECT_FALSE(row.Above);
    }
    const WhatIfRow down = RowOf(result, "DownPaymentPercentage");
    EXPECT_EQ(down.RangeLow, 0);
    EXPECT_EQ(down.RangeHigh, 100);
}

// The ranges: fixed ones, ten times the larger of the value and a floor for amounts, and
// widened to take in a current value outside them.
TEST(WhatIf, RangesFollowTheValueAndTakeItIn) {
    struct Case {
        const char* input;
        double value;
        double low;
        double high;
    } const cases[] = {
        {"CurrentRent", 750, 0, 7500},
        {"CurrentRent", 300, 0, 7500},
        {"CurrentRent", 2000, 0, 20000},
        {"CurrentRent", -100, -100, 7500},
        {"PurchasePrice", 150000, 0, 1500000},
        {"PurchasePrice", 400000, 0, 4000000},
        {"AnnualRentIncrease", 2, -20, 50},
        {"AnnualRentIncrease", 60, -20, 60},
        {"HomeAppreciationPercentage", -25, -25, 50},
        {"InterestRate", 55.5, 0, 55.5},
        {"PropertyTaxRate", 1, 0, 20},
        {"IncomeTaxRate", 25, 0, 100},
        {"UpkeepPercentage", 0, 0, 50},
        {"TermInYears", 30, 1, 50},
        {"TermInYears", 60, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.value));
        Scenario s = Defaults();
        SetInputValue(InputNamed(c.input), s, c.value);
        const WhatIfRow row = RowOf(ComputeWhatIf(s), c.input);
        EXPECT_EQ(row.Value, c.value);
        EXPECT_EQ(row.RangeLow, c.low);
        EXPECT_EQ(row.RangeHigh, c.high);
    }
}

TEST(WhatIf, OutsideTheRangeTheSearchStillFindsTheFlip) {
    // A rent increase of 60 % a year lies beyond the usual 50; renting loses there and wins
    // further down.
    Scenario s = Defaults();
    s.Inputs.AnnualRentIncrease = 60;
    const WhatIfResult result = ComputeWhatIf(s);
    const WhatIfRow row = RowOf(result, "AnnualRentIncrease");
    EXPECT_EQ(row.RangeHigh, 60);
    EXPECT_FALSE(row.Above);
    ASSERT_TRUE(row.Below);
    EXPECT_EQ(row.Below->Value,
              RowOf(ComputeWhatIf(Defaults()), "AnnualRentIncrease").Below->Value);
    ExpectEveryFlipKeepsTheRule(s);
}

TEST(WhatIf, OfTwoFlipsOneWayTheNearerIsReported) {
    // The loan term: every candidate is tried, so the answer can be checked year by year.
    Scenario s = WithCosts();
    s.Inputs.TermInYears = 50;
    const WhatIfInput& term = InputNamed("TermInYears");
    const Answer current = AnswerAt(s);
    int changes = 0;
    int nearest = 0;
    for (int year = 49; year >= 1; --year) {
        if (AnswerWith(s, term, year) != AnswerWith(s, term, year + 1)) {
            ++changes;
            if (nearest == 0) nearest = year;
        }
    }
    ASSERT_GE(changes, 2) << "the scenario no longer has two flips below";
    const WhatIfRow row = RowOf(ComputeWhatIf(s), "TermInYears");
    ASSERT_TRUE(row.Below);
    EXPECT_EQ(row.Below->Value, nearest);
    EXPECT_NE(row.Below->Beyond, current);
    EXPECT_FALSE(row.Above);

    // Home appreciation, searched on the grid: renting wins a little below -6 %, buying again
    // below about -15 %.
    const Scenario two = TwoFlipsBelow();
    const WhatIfRow appreciation = RowOf(ComputeWhatIf(two), "HomeAppreciationPercentage");
    ASSERT_TRUE(appreciation.Below);
    EXPECT_EQ(appreciation.Below->Beyond, Answer(Verdict::RentingSaves));
    EXPECT_GT(appreciation.Below->Value, -10);
    EXPECT_LT(appreciation.Below->Value, -5);
    const WhatIfInput& input = *appreciation.Input;
    EXPECT_EQ(AnswerWith(two, input, -19), Answer(Verdict::BuyingSaves));
}

TEST(WhatIf, TheLoanTermIsSearchedYearByYear) {
    const Scenario s = WithCosts();  // renting wins below 4 years and from 49
    const WhatIfRow row = RowOf(ComputeWhatIf(s), "TermInYears");
    ASSERT_TRUE(row.Below);
    ASSERT_TRUE(row.Above);
    const WhatIfInput& term = *row.Input;
    for (int year = static_cast<int>(row.Below->Value) + 1; year < row.Above->Value; ++year)
        EXPECT_EQ(AnswerWith(s, term, year), Answer(Verdict::BuyingSaves)) << year;
    EXPECT_EQ(row.Below->Value, 3);
    EXPECT_EQ(row.Below->Beyond, Answer(Verdict::RentingSaves));
    EXPECT_EQ(row.Above->Value, 49);
    EXPECT_EQ(row.Above->Beyond, Answer(Verdict::RentingSaves));
}

TEST(WhatIf, AFailingComparisonEndsTheSearchThere) {
    // A negative term computes (negative months), a term of 0 divides by no months at all.
    Scenario s = Defaults();
    s.Inputs.TermInYears = -5;
    const WhatIfRow row = RowOf(ComputeWhatIf(s), "TermInYears");
    EXPECT_EQ(row.RangeLow, -5);
    EXPECT_FALSE(row.Below);
    ASSERT_TRUE(row.Above);
    EXPECT_EQ(row.Above->Value, 0);
    EXPECT_EQ(row.Above->Beyond, std::nullopt);
    ExpectEveryFlipKeepsTheRule(s);
}

TEST(WhatIf, ATossUpCountsAsAChange) {
    // Without a price buying costs nothing, so any rent makes it the cheaper course and a rent
    // of 0 makes the two equal.
    Scenario s = Defaults();
    s.Inputs.PurchasePrice = 0;
    s.Inputs.CurrentRent = 5;
    const WhatIfRow rent = RowOf(ComputeWhatIf(s), "CurrentRent");
    ASSERT_TRUE(rent.Below);
    EXPECT_EQ(rent.Below->Value, 0);
    EXPECT_EQ(rent.Below->Beyond, Answer(Verdict::TossUp));

    // And from a toss-up, the first cent either way changes it.
    s.Inputs.CurrentRent = 0;
    const WhatIfResult result = ComputeWhatIf(s);
    EXPECT_EQ(result.Current, Verdict::TossUp);
    const WhatIfRow fromTie = RowOf(result, "CurrentRent");
    ASSERT_TRUE(fromTie.Above);
    EXPECT_EQ(fromTie.Above->Value, 0.01);
    EXPECT_EQ(fromTie.Above->Beyond, Answer(Verdict::BuyingSaves));
}

TEST(WhatIf, AScenarioThatDoesNotComputeFails) {
    Scenario s = Defaults();
    s.Inputs.YearsUntilSell = 0;
    EXPECT_THROW(ComputeWhatIf(s), EMathError);
    EXPECT_THROW(ComputeSensitivity(s), EMathError);
}

// Values far out of the ordinary stay within what the search can reach, without overflow.
TEST(WhatIf, ExtremeValuesAreSearchedWithinReach) {
    for (double rent : {-1e300, 1e300, -1e18, 1e-300}) {
        SCOPED_TRACE(rent);
        Scenario s = Defaults();
        s.Inputs.CurrentRent = rent;
        ExpectEveryFlipKeepsTheRule(s);
    }
    Scenario price = Defaults();
    price.Inputs.PurchasePrice = 1e20;
    ExpectEveryFlipKeepsTheRule(price);
}

// Every comparison takes time in proportion to its years: a term and a stay both beyond the
// limit are refused at once, while either alone is searched.
TEST(WhatIf, ComparisonsOfMoreThanAHundredYearsAreRefused) {
    struct Case {
        int32_t term;
        int32_t years;
        bool refused;
    } const cases[] = {
        {150, 150, true}, {101, 1000000, true}, {100, 1000000, false},
        {150, 10, false}, {30, 150, false},     {1000000, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.term) + " " + std::to_string(c.years));
        Scenario s = Defaults();
        s.Inputs.TermInYears = c.term;
        s.Inputs.YearsUntilSell = c.years;
        if (c.refused) {
            EXPECT_THROW(ComputeWhatIf(s), ETermTooLong);
            EXPECT_THROW(ComputeSensitivity(s), ETermTooLong);
        } else {
            EXPECT_NO_THROW(ComputeWhatIf(s));
            EXPECT_NO_THROW(ComputeSensitivity(s));
        }
    }
}

TEST(Sensitivity, BarsAreTheSavingsOfTheNudgedScenarios) {
    Scenario s = WithCosts();
    s.Inputs.DownPaymentPercentage = 100;  // cannot be raised further
    s.Inputs.TermInYears = 3;              // cannot go 5 years lower
    const Sensitivity result = ComputeSensitivity(s);
    const AllCostsComparison now = ComputeAllCostsComparison(s.Inputs, s.Costs);
    EXPECT_EQ(result.Saving, now.Comparison.TotalPaidRent - now.AllCosts.TotalPaidBuyAllCosts);
    ASSERT_EQ(result.Bars.size(), kWhatIfInputs.size());

    struct Nudge {
        const char* input;
        double lowered;
        double raised;
    } const nudges[] = {
        {"CurrentRent", 675, 825},          {"PurchasePrice", 135000, 165000},
        {"InterestRate", 6.5, 8.5},         {"ClosingCostsPercentage", 2, 4},
        {"DownPaymentPercentage", 99, 100}, {"TermInYears", 1, 8},
        {"UpkeepPercentage", 0, 2},
    };
    for (const Nudge& n : nudges) {
        SCOPED_TRACE(n.input);
        const SensitivityBar* bar = nullptr;
        for (const SensitivityBar& b : result.Bars)
            if (std::string_view(b.Input->Name) == n.input) bar = &b;
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Lowered, n.lowered);
        EXPECT_EQ(bar->Raised, n.raised);
        Scenario lowered = s;
        SetInputValue(*bar->Input, lowered, n.lowered);
        const AllCostsComparison low = ComputeAllCostsComparison(lowered.Inputs, lowered.Costs);
        EXPECT_EQ(bar->SavingLowered,
                  low.Comparison.TotalPaidRent - low.AllCosts.TotalPaidBuyAllCosts);
        Scenario raised = s;
        SetInputValue(*bar->Input, raised, n.raised);
        EXPECT_EQ(bar->SavingRaised, SavingByBuying(raised));
    }
    for (std::size_t i = 1; i < result.Bars.size(); ++i)
        EXPECT_GE(*result.Bars[i - 1].Width(), *result.Bars[i].Width()) << i;
}

TEST(Sensitivity, AnEndThatFailsPutsTheBarLast) {
    Scenario s = Defaults();
    s.Inputs.TermInYears = -5;  // raised by 5: a term of 0, which does not compute
    const Sensitivity result = ComputeSensitivity(s);
    const SensitivityBar& last = result.Bars.back();
    EXPECT_STREQ(last.Input->Name, "TermInYears");
    EXPECT_EQ(last.Raised, 0);
    EXPECT_FALSE(last.SavingRaised);
    EXPECT_EQ(last.Lowered, -5);  // the range ends at the current value
    EXPECT_TRUE(last.SavingLowered);
    EXPECT_FALSE(last.Width());
}

}  // namespace
}  // namespace tenvara
