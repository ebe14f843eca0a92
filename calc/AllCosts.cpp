#include "calc/AllCosts.h"

#include "calc/ComparisonSteps.h"
#include "calc/FloatingPoint.h"

namespace tenvara {

namespace {

using fp::Step;
using steps::PercentOf;
using steps::Sum;
using X = long double;

// The upkeep of every year, each on the home's value at the start of that year: the same
// values the comparison forms on the way to AppreciatedValue.
double UpkeepOverYears(const ComparisonInputs& in, double upkeepPercentage, int32_t years) {
    double total = 0;
    steps::HomeValueOverYears(
        in.PurchasePrice, in.HomeAppreciationPercentage, years,
        [&](double atStart) {
            const double upkeep = Step("UpkeepTotal", PercentOf, upkeepPercentage, atStart);
            total = Step("UpkeepTotal", Sum, total, upkeep);
        },
        [] {});
    return total;
}

// What the cash paid at purchase would have grown to, compounded yearly, less the cash itself.
double ReturnForgone(double cash, double returnPercentage, int32_t years) {
    double balance = cash;
    for (int32_t year = 0; year < years; ++year) {
        const double gain = Step("ForgoneReturn", PercentOf, returnPercentage, balance);
        balance = Step("ForgoneReturn", Sum, balance, gain);
    }
    return Step(
        "ForgoneReturn", [](X grown, X paid) { return grown - paid; }, balance, cash);
}

}  // namespace

bool HasAllCosts(const AllCostsInputs& c) {
    return c.ClosingCostsPercentage != 0 || c.SellingCostsPercentage != 0 ||
           c.UpkeepPercentage != 0 || c.InvestmentReturnPercentage != 0;
}

void ComputeAllCosts(const ComparisonInputs& in, const AllCostsInputs& costs,
                     const ComparisonResults& c, const ComparisonWorking& w, AllCostsResults& r) {
    const int32_t years = c.ComparisonYears;
    r.ClosingCosts =
        Step("ClosingCosts", PercentOf, costs.ClosingCostsPercentage, in.PurchasePrice);
    r.UpkeepTotal = UpkeepOverYears(in, costs.UpkeepPercentage, years);
    r.SellingCosts =
        Step("SellingCosts", PercentOf, costs.SellingCostsPercentage, c.AppreciatedValue);
    const double cash = Step("ForgoneReturn", Sum, w.DownPayment, r.ClosingCosts);
    r.ForgoneReturn = ReturnForgone(cash, costs.InvestmentReturnPercentage, years);

    r.TotalPaidBuyAllCosts = Step(
        "TotalPaidBuyAllCosts",
        [](X buy, X closing, X upkeep, X selling, X forgone) {
            return buy + closing + upkeep + selling + forgone;
        },
        c.TotalPaidBuy, r.ClosingCosts, r.UpkeepTotal, r.SellingCosts, r.ForgoneReturn);
    // Formed as AveragePaymentBuy is, from the same parts, so that with the four costs at 0 it
    // is that value to the bit.
    r.AveragePaymentBuyAllCosts = Step(
        "AveragePaymentBuyAllCosts",
        [](X payments, X tax, X down, X equity, X savings, X closing, X upkeep, X selling,
           X forgone, X m) {
            return (payments + tax + down - (equity + savings) + closing + upkeep + selling +
                    forgone) /
                   m;
        },
        w.PaymentsTotal, w.PropertyTaxTotal, w.DownPayment, c.TotalEquity, c.TaxSavings,
        r.ClosingCosts, r.UpkeepTotal, r.SellingCosts, r.ForgoneReturn, w.Months);

    const steps::Settlement settled =
        steps::Settle("TotalSavingsAllCosts", r.TotalPaidBuyAllCosts, c.TotalPaidRent);
    r.TotalSavingsAllCosts = settled.savings;
    r.VerdictAllCosts = settled.verdict;
}

AllCostsComparison ComputeAllCostsComparison(const ComparisonInputs& inputs,
                                             const AllCostsInputs& costs) {
    AllCostsComparison both;
    ComparisonWorking working;
    both.Comparison = ComputeComparison(inputs, working);
    ComputeAllCosts(inputs, costs, both.Comparison, working, both.AllCosts);
    return both;
}

}  // namespace tenvara
