#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/Exceptions.h"
#include "tests/calc/WorkedExamples.h"

namespace tenvara {
namespace {

using test::Example2;

AllCostsInputs Costs(double closing, double selling, double upkeep, double investment) {
    AllCostsInputs costs;
    costs.ClosingCostsPercentage = closing;
    costs.SellingCostsPercentage = selling;
    costs.UpkeepPercentage = upkeep;
    costs.InvestmentReturnPercentage = investment;
    return costs;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Scenarios over wide ranges, with now and then an extreme value, so that many of them end in
// a math error of the comparison; the same every run.
std::vector<ComparisonInputs> GeneratedScenarios(int count) {
    std::mt19937_64 random(20040409);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto whole = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const double extremes[] = {0, -0.0, 1e-20, -1e-20, 1e15, 1e100, -1e100, 1e300, 100, -100};
    const auto real = [&](double lo, double hi) {
        if (whole(0, 7) == 0) return extremes[whole(0, std::size(extremes) - 1)];
        // Rounded as a box would hold it, so that ties and exact zeros come up too.
        return std::round(uniform(lo, hi) * 1000) / 1000;
    };
    std::vector<ComparisonInputs> scenarios(count);
    for (ComparisonInputs& in : scenarios) {
        in.CurrentRent = real(0, 5000);
        in.AnnualRentIncrease = real(-10, 20);
        in.PurchasePrice = real(0, 3000000);
        in.DownPaymentPercentage = real(-20, 120);
        in.TermInYears = whole(-3, 60);
        in.InterestRate = real(-5, 40);
        in.YearsUntilSell = whole(-5, 70);
        in.HomeAppreciationPercentage = real(-15, 20);
        in.PropertyTaxRate = real(-1, 6);
        in.IncomeTaxRate = real(-10, 80);
    }
    return scenarios;
}

TEST(AllCosts, FourZerosGiveTheComparisonsFiguresToTheBit) {
    int computed = 0;
    int failed = 0;
    for (const ComparisonInputs& in : GeneratedScenarios(200000)) {
        ComparisonWorking working;
        ComparisonResults comparison;
        try {
            comparison = ComputeComparison(in, working);
        } catch (const EMathError&) {
            ++failed;
            continue;
        }
        ++computed;
        AllCostsResults r;
        ASSERT_NO_THROW(ComputeAllCosts(in, AllCostsInputs{}, comparison, working, r));
        // A sum with +0 turns -0 into +0, which is the same amount.
        const bool same = SameBits(r.TotalPaidBuyAllCosts, comparison.TotalPaidBuy) ||
                          (r.TotalPaidBuyAllCosts == 0 && comparison.TotalPaidBuy == 0);
        if (!same || !SameBits(r.AveragePaymentBuyAllCosts, comparison.AveragePaymentBuy) ||
            r.TotalSavingsAllCosts != comparison.TotalSavings ||
            r.VerdictAllCosts != comparison.Verdict || r.ClosingCosts != 0 || r.UpkeepTotal != 0 ||
            r.SellingCosts != 0 || r.ForgoneReturn != 0) {
            ADD_FAILURE() << "differs for price " << in.PurchasePrice << ", rent " << in.CurrentRent
                          << ", years " << in.YearsUntilSell << ", term " << in.TermInYears << ": "
                          << r.TotalPaidBuyAllCosts << " against " << comparison.TotalPaidBuy;
            return;
        }
    }
    // The generator must reach both ends: scenarios that compute and ones that fail.
    EXPECT_GT(computed, 100000);
    EXPECT_GT(failed, 1000);
}

// A scenario worked out by hand from the layer's formulas and the comparison's printed figures.
struct WorkedCase {
    const char* name;
    ComparisonInputs inputs;
    AllCostsInputs costs;
    double closing, upkeep, selling, forgone, total, average, saved;
    Verdict verdict;
};

TEST(AllCosts, WorkedScenarios) {
    ComparisonInputs twoYearsBack = DefaultInputs();
    twoYearsBack.YearsUntilSell = -2;
    const WorkedCase cases[] = {
        // 3 % of 150000; 1 % of the same yearly values the 1 % property tax is taken on;
        // 6 % of 182849.162999; 19500 × 1.04^10 − 19500.
        {"the default scenario with typical costs: buying still saves", DefaultInputs(),
         Costs(3, 6, 1, 4), 4500, 16424.5815, 10970.949780, 9364.763556, 92314.055205, 769.283793,
         6233.433793, Verdict::BuyingSaves},
        // Twice the upkeep and a better return on the cash turn the verdict round.
        {"the default scenario with heavier costs: renting saves", DefaultInputs(),
         Costs(5, 6, 2, 7), 7500, 32849.163000, 10970.949780, 21760.905539, 124134.778688,
         1034.456489, 25587.289690, Verdict::RentingSaves},
        // No appreciation: the upkeep is ten times 0.75 % of 300000; 67500 × 1.05^10 − 67500.
        {"the second worked example", Example2(), Costs(2.5, 5, 0.75, 5), 7500, 22500, 15000,
         42450.387307, 268431.530390, 2236.929420, 199648.254521, Verdict::RentingSaves},
        // No year runs: no upkeep and no return; the sale is at the purchase price.
        {"a negative year count", twoYearsBack, Costs(3, 6, 1, 4), 4500, 0, 9000, 0, -1821.071000,
         75.877958, 10821.071000, Verdict::BuyingSaves},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AllCostsComparison both = ComputeAllCostsComparison(c.inputs, c.costs);
        const AllCostsResults& r = both.AllCosts;
        EXPECT_NEAR(r.ClosingCosts, c.closing, 1e-6);
        EXPECT_NEAR(r.UpkeepTotal, c.upkeep, 1e-6);
        EXPECT_NEAR(r.SellingCosts, c.selling, 1e-6);
        EXPECT_NEAR(r.ForgoneReturn, c.forgone, 1e-6);
        EXPECT_NEAR(r.TotalPaidBuyAllCosts, c.total, 2e-6);
        EXPECT_NEAR(r.AveragePaymentBuyAllCosts, c.average, 1e-6);
        EXPECT_NEAR(r.TotalSavingsAllCosts, c.saved, 2e-6);
        EXPECT_EQ(r.VerdictAllCosts, c.verdict);
        // The comparison itself is untouched by the costs.
        EXPECT_EQ(both.Comparison.TotalPaidBuy, ComputeComparison(c.inputs).TotalPaidBuy);
    }
}

TEST(AllCosts, ATossUpNeedsExactlyEqualTotals) {
    // Nothing paid either way, and no costs on nothing.
    ComparisonInputs in = DefaultInputs();
    in.CurrentRent = 0;
    in.PurchasePrice = 0;
    const AllCostsResults r = ComputeAllCostsComparison(in, Costs(3, 6, 1, 4)).AllCosts;
    EXPECT_EQ(r.TotalPaidBuyAllCosts, 0);
    EXPECT_EQ(r.TotalSavingsAllCosts, 0);
    EXPECT_EQ(r.VerdictAllCosts, Verdict::TossUp);
}

TEST(AllCosts, HasAllCostsWhenAnyOfTheFourIsNotZero) {
    EXPECT_FALSE(HasAllCosts(AllCostsInputs{}));
    EXPECT_FALSE(HasAllCosts(Costs(-0.0, 0, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        double four[4] = {0, 0, 0, 0};
        four[i] = -0.001;
        EXPECT_TRUE(HasAllCosts(Costs(four[0], four[1], four[2], four[3]))) << i;
    }
}

TEST(AllCostsMathErrors, AFailedStepNamesItselfAndKeepsWhatWasFormedBefore) {
    constexpr double kUnformed = -123.25;
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        AllCostsInputs costs;
        const char* message;
        int formedBefore;  // how many of the four quantities were formed before the failure
    };
    const Case cases[] = {
        {"closing costs beyond the double range", Costs(huge, 0, 0, 0), "overflow in ClosingCosts",
         0},
        {"upkeep beyond the double range", Costs(0, 0, huge, 0), "overflow in UpkeepTotal", 1},
        {"selling costs beyond the double range", Costs(0, huge, 0, 0), "overflow in SellingCosts",
         2},
        {"a return compounding beyond the double range", Costs(0, 0, 0, 1e300),
         "overflow in ForgoneReturn", 3},
        // Each part fits a double; their sum does not.
        {"costs that only overflow together", Costs(1e305, 1e305 / 182849.162999 * 150000, 0, 0),
         "overflow in TotalPaidBuyAllCosts", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComparisonInputs in = DefaultInputs();
        ComparisonWorking working;
        const ComparisonResults comparison = ComputeComparison(in, working);
        AllCostsResults r;
        double AllCostsResults::*const four[] = {
            &AllCostsResults::ClosingCosts, &AllCostsResults::UpkeepTotal,
            &AllCostsResults::SellingCosts, &AllCostsResults::ForgoneReturn};
        for (auto field : four) r.*field = kUnformed;
        r.TotalPaidBuyAllCosts = kUnformed;
        try {
            ComputeAllCosts(in, c.costs, comparison, working, r);
            ADD_FAILURE() << "no math error";
        } catch (const EMathError& e) {
            EXPECT_EQ(e.kind(), EMathError::Kind::Overflow);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        for (int i = 0; i < 4; ++i) {
            if (i < c.formedBefore) {
                EXPECT_NE(r.*four[i], kUnformed) << i;
            } else if (i > c.formedBefore) {
                EXPECT_EQ(r.*four[i], kUnformed) << i;
            }
        }
        EXPECT_EQ(r.TotalPaidBuyAllCosts, kUnformed);
        // The whole run fails the same way.
        EXPECT_THROW(ComputeAllCostsComparison(in, c.costs), EMathError);
    }
}

TEST(AllCostsMathErrors, AComparisonThatFailsGivesNoAllCosts) {
    ComparisonInputs in = DefaultInputs();
    in.YearsUntilSell = 0;
    try {
        ComputeAllCostsComparison(in, Costs(3, 6, 1, 4));
        ADD_FAILURE() << "no math error";
    } catch (const EMathError& e) {
        EXPECT_EQ(std::string(e.what()), "invalid operation in AveragePaymentBuy");
    }
}

}  // namespace
}  // namespace tenvara
