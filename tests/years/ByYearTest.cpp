/*
 * Checks ComputeByYear, which lists one comparison per holding period from one year up to the loan
 * term, against ComputeComparison run for each period on its own, and checks FindBreakEven and
 * BreakEvenSentence on hand-built verdict sequences and on computed tables. ExpectSameResults
 * compares every result field exactly, so each row must be computed exactly as the single
 * comparison computes it. The all-costs test repeats this with ComputeAllCostsComparison and shows
 * the break-even year following the all-costs verdicts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/ByYear.h"

namespace tenvara {
namespace {

void ExpectSameResults(const ComparisonResults& a, const ComparisonResults& b, int32_t year) {
    // The year only labels failures; it plays no part in the comparison.
    SCOPED_TRACE("year " + std::to_string(year));
    // Exact equality on doubles: any difference in the order of operations between table and
    // single comparison fails here.
    EXPECT_EQ(a.AmountBorrowed, b.AmountBorrowed);
    EXPECT_EQ(a.MonthlyPayment, b.MonthlyPayment);
    EXPECT_EQ(a.ComparisonYears, b.ComparisonYears);
    EXPECT_EQ(a.TotalExpendituresBUYING, b.TotalExpendituresBUYING);
    EXPECT_EQ(a.AppreciatedValue, b.AppreciatedValue);
    EXPECT_EQ(a.RemainingBalance, b.RemainingBalance);
    EXPECT_EQ(a.TotalEquity, b.TotalEquity);
    EXPECT_EQ(a.TaxSavings, b.TaxSavings);
    EXPECT_EQ(a.AveragePaymentBuy, b.AveragePaymentBuy);
    EXPECT_EQ(a.TotalPaidBuy, b.TotalPaidBuy);
    EXPECT_EQ(a.AveragePaymentRent, b.AveragePaymentRent);
    EXPECT_EQ(a.TotalPaidRent, b.TotalPaidRent);
    EXPECT_EQ(a.TotalSavings, b.TotalSavings);
    EXPECT_EQ(a.Verdict, b.Verdict);
}

// Positional initialisation, so the values follow the member order of ComparisonInputs.
ComparisonInputs Example2() { return {500, 3, 300000, 20, 30, 9, 10, 0, 1.5, 28}; }

TEST(ByYearTable, EveryRowIsTheComparisonForThatHoldingPeriod) {
    ComparisonInputs longTerm = DefaultInputs();
    longTerm.TermInYears = 40;
    longTerm.YearsUntilSell = 3;  // the chosen period does not shape the table
    for (const ComparisonInputs& inputs : {DefaultInputs(), Example2(), longTerm}) {
        const std::vector<YearRow> rows = ComputeByYear(inputs);
        // One row for each year of the term, whatever YearsUntilSell holds.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(inputs.TermInYears));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int32_t year = static_cast<int32_t>(i) + 1;
            EXPECT_EQ(rows[i].YearsUntilSell, year);
            // A copy of the inputs with only the holding period changed, giving the single
            // comparison each row must equal.
            ComparisonInputs single = inputs;
            single.YearsUntilSell = year;
            ExpectSameResults(rows[i].Results, ComputeComparison(single), year);
        }
    }
    // The row of the chosen period is the calculator page's own comparison (Example 1).
    const std::vector<YearRow> rows = ComputeByYear(DefaultInputs());
    EXPECT_NEAR(rows[9].Results.TotalPaidBuy, 51053.760370, 1e-6);
    EXPECT_NEAR(rows[9].Results.TotalPaidRent, 98547.488998, 1e-6);
}

TEST(ByYearTable, TermsAtTheEdges) {
    ComparisonInputs inputs = DefaultInputs();
    inputs.TermInYears = 1;
    EXPECT_EQ(ComputeByYear(inputs).size(), 1u);
    inputs.TermInYears = kMaxByYearTerm;
    EXPECT_EQ(ComputeByYear(inputs).size(), static_cast<std::size_t>(kMaxByYearTerm));
    // A term below one year leaves nothing to list (the calculator itself fails on 0).
    for (const int32_t term : {0, -5}) {
        inputs.TermInYears = term;
        // Such terms give an empty table rather than an exception.
        EXPECT_TRUE(ComputeByYear(inputs).empty()) << term;
    }
    inputs.TermInYears = kMaxByYearTerm + 1;
    // More than kMaxByYearTerm years is refused with ETermTooLong.
    EXPECT_THROW(ComputeByYear(inputs), ETermTooLong);
}

TEST(ByYearTable, AHoldingPeriodThatDoesNotComputeFailsTheTable) {
    // The third year's rent increase overflows, although selling after one year computes.
    ComparisonInputs inputs = DefaultInputs();
    inputs.AnnualRentIncrease = 1e300;
    inputs.YearsUntilSell = 1;
    EXPECT_NO_THROW(ComputeComparison(inputs));
    // The failure of a later year fails the whole table rather than shortening it.
    EXPECT_THROW(ComputeByYear(inputs), EMathError);
}

// Rows whose verdicts are spelled by a string: B buying saves, R renting saves, T toss-up.
std::vector<YearRow> RowsOf(const std::string& verdicts) {
    std::vector<YearRow> rows;
    for (const char v : verdicts) {
        YearRow row;
        // Year numbers follow the position in the string, starting at 1.
        row.YearsUntilSell = static_cast<int32_t>(rows.size()) + 1;
        // Any character other than B or R, T included, gives a toss-up.
        row.Results.Verdict = v == 'B'   ? Verdict::BuyingSaves
                              : v == 'R' ? Verdict::RentingSaves
                                         : Verdict::TossUp;
        // As in a row without costs, where both verdicts agree.
        row.AllCosts.VerdictAllCosts = row.Results.Verdict;
        rows.push_back(row);
    }
    return rows;
}

TEST(BreakEven, RuleAndSentence) {
    struct Case {
        const char* verdicts;
        BreakEvenKind kind;
        int32_t year;
        const char* sentence;
    };
    // The rule these cases fix: every year B gives BuyingFromFirstYear; a last year B after a year
    // that is not B gives BuyingFromYear at the year after the last non-B one (RTBB gives 3); some
    // B but not in the last year gives BuyingOnlyShorter; all R gives RentingThroughout; no B but
    // a toss-up gives BuyingNeverCheaper; no rows gives NoYears. Year is 0 outside the two
    // buying-from kinds, and the sentence's term is the row count.
    const Case cases[] = {
        {"BBBBB", BreakEvenKind::BuyingFromFirstYear, 1,
         "Buying is cheaper from the first year on."},
        {"B", BreakEvenKind::BuyingFromFirstYear, 1, "Buying is cheaper from the first year on."},
        {"RRRBB", BreakEvenKind::BuyingFromYear, 4,
         "Buying becomes cheaper if you stay 4 years or more."},
        {"RB", BreakEvenKind::BuyingFromYear, 2,
         "Buying becomes cheaper if you stay 2 years or more."},
        // Crossing twice: buying leads, falls behind, and leads again for good from year 5.
        {"BBRRBBB", BreakEvenKind::BuyingFromYear, 5,
         "Buying becomes cheaper if you stay 5 years or more."},
        // A toss-up is not cheaper.
        {"RTBB", BreakEvenKind::BuyingFromYear, 3,
         "Buying becomes cheaper if you stay 3 years or more."},
        // Crossing twice the other way: buying leads only in the middle.
        {"RRBBRR", BreakEvenKind::BuyingOnlyShorter, 0,
         "Buying is cheaper only for some shorter stays, not over the whole 6-year term."},
        {"BBBT", BreakEvenKind::BuyingOnlyShorter, 0,
         "Buying is cheaper only for some shorter stays, not over the whole 4-year term."},
        {"RRRRR", BreakEvenKind::RentingThroughout, 0,
         "Renting stays cheaper throughout the 5-year term."},
        {"R", BreakEvenKind::RentingThroughout, 0,
         "Renting stays cheaper throughout the 1-year term."},
        {"RTR", BreakEvenKind::BuyingNeverCheaper, 0,
         "Buying does not become cheaper within the 3-year term."},
        {"TT", BreakEvenKind::BuyingNeverCheaper, 0,
         "Buying does not become cheaper within the 2-year term."},
        {"", BreakEvenKind::NoYears, 0,
         "There is no year to show: the loan term is less than one year."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdicts);
        const BreakEven b = FindBreakEven(RowsOf(c.verdicts));
        EXPECT_EQ(b.Kind, c.kind);
        EXPECT_EQ(b.Year, c.year);
        EXPECT_EQ(BreakEvenSentence(b), c.sentence);
    }
}

// Real scenarios for each shape the two cost lines take.
TEST(BreakEven, RealScenarios) {
    ComparisonInputs lowRent = DefaultInputs();
    lowRent.CurrentRent = 400;
    // Heavy property tax and a flat rent: buying leads for three years, falls behind, and
    // leads again near the end of the loan.
    const ComparisonInputs crossingTwice{1000, 0, 150000, 20, 30, 5, 10, 2, 6, 0};
    struct Case {
        const char* name;
        ComparisonInputs inputs;
        BreakEvenKind kind;
        int32_t year;
    };
    const Case cases[] = {
        {"defaults", DefaultInputs(), BreakEvenKind::BuyingFromFirstYear, 1},
        {"example 2", Example2(), BreakEvenKind::RentingThroughout, 0},
        {"low rent", lowRent, BreakEvenKind::BuyingFromYear, 9},
        {"crossing twice", crossingTwice, BreakEvenKind::BuyingFromYear, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<YearRow> rows = ComputeByYear(c.inputs);
        const BreakEven b = FindBreakEven(rows);
        EXPECT_EQ(b.Kind, c.kind);
        EXPECT_EQ(b.Year, c.year);
        // LastYear is the last row's year, 30 for these 30-year loans.
        EXPECT_EQ(b.LastYear, 30);
    }
    const std::vector<YearRow> rows = ComputeByYear(crossingTwice);
    // Without costs the two verdicts agree in every row.
    for (const YearRow& row : rows) EXPECT_EQ(row.AllCosts.VerdictAllCosts, row.Results.Verdict);
    EXPECT_EQ(rows[2].Results.Verdict, Verdict::BuyingSaves);    // 3 years
    EXPECT_EQ(rows[3].Results.Verdict, Verdict::RentingSaves);   // 4 years
    EXPECT_EQ(rows[23].Results.Verdict, Verdict::RentingSaves);  // 24 years
    EXPECT_EQ(rows[24].Results.Verdict, Verdict::BuyingSaves);   // 25 years
}

TEST(ByYearAllCosts, EveryRowCountsTheCostsAndTheBreakEvenFollowsThem) {
    ComparisonInputs lowRent = DefaultInputs();
    lowRent.CurrentRent = 400;
    AllCostsInputs costs;
    costs.ClosingCostsPercentage = 3;
    costs.UpkeepPercentage = 1;
    const std::vector<YearRow> rows = ComputeByYear(lowRent, costs);
    ASSERT_EQ(rows.size(), 30u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ComparisonInputs single = lowRent;
        single.YearsUntilSell = static_cast<int32_t>(i) + 1;
        // Each year computed on its own with the same costs, as the table's row must equal.
        const AllCostsComparison both = ComputeAllCostsComparison(single, costs);
        ExpectSameResults(rows[i].Results, both.Comparison, single.YearsUntilSell);
        EXPECT_EQ(rows[i].AllCosts.TotalPaidBuyAllCosts, both.AllCosts.TotalPaidBuyAllCosts);
        EXPECT_EQ(rows[i].AllCosts.VerdictAllCosts, both.AllCosts.VerdictAllCosts);
    }
    // Buying pays off later once its costs are counted: from year 22, not 9.
    const BreakEven b = FindBreakEven(rows);
    EXPECT_EQ(b.Kind, BreakEvenKind::BuyingFromYear);
    EXPECT_EQ(b.Year, 22);
    // Year 21: buying saves without costs but not with them, which moves the break-even to 22.
    EXPECT_EQ(rows[20].Results.Verdict, Verdict::BuyingSaves);
    EXPECT_EQ(rows[20].AllCosts.VerdictAllCosts, Verdict::RentingSaves);
    // Passing true selects the all-costs wording; the default leaves it out.
    EXPECT_EQ(BreakEvenSentence(b, true),
              "With all costs, buying becomes cheaper if you stay 22 years or more.");
    EXPECT_EQ(BreakEvenSentence(b), "Buying becomes cheaper if you stay 22 years or more.");

    // A year whose all-costs steps fail fails the table, naming the year.
    costs.InvestmentReturnPercentage = 1e150;
    try {
        ComputeByYear(lowRent, costs);
        ADD_FAILURE() << "no math error";
    } catch (const EMathError& e) {
        EXPECT_EQ(std::string(e.what()), "overflow in ForgoneReturn when selling after 3 years");
    }
}

}  // namespace
}  // namespace tenvara
