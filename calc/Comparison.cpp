/*
 * Computes one scenario's rent-or-buy comparison as a chain of fp::Step calls, each naming the
 * quantity it forms, so a failing step reports that name. ComputeComparison runs the steps in a
 * fixed order: amount borrowed, monthly payment, comparison years, then ComputeOutcome.
 * ComputeOutcome writes each result and working quantity (months, down payment, payments total,
 * property tax total) as soon as it is formed, and the all-costs layer reuses those working
 * quantities. Settle turns the buy and rent totals into savings and a verdict, and Headline and
 * VerdictCaption word the outcome.
 */
#include "calc/Comparison.h"

#include "calc/ComparisonSteps.h"
#include "calc/FloatingPoint.h"
#include "calc/Formulas.h"

namespace tenvara {

namespace {

using fp::Step;
using X = long double;

// Step 5. The first year is paid at today's rent, each later year at the previous year's rent
// raised by the annual increase, compounded yearly.
double TotalRent(double currentRent, double annualRentIncrease, int32_t years) {
    const char* const name = "TotalPaidRent";
    // Worked example with a rent of 750, a 2% increase and 3 years. The first year is 9000. Year 2
    // adds 180 to give 9180, and year 3 adds 183.6 to give 9363.6. The later years sum to 18543.6,
    // and the total is 27543.6. For years of 1 or less the loop does not run and the total is a
    // single year's rent.
    double yearsRent = Step(
        name, [](X rent) { return rent * 12; }, currentRent);
    double laterYears = 0;
    for (int32_t year = 1; year < years; ++year) {
        const double increase = Step(
            name, [](X percent, X rent) { return percent / 100 * rent; }, annualRentIncrease,
            yearsRent);
        yearsRent = Step(
            name, [](X rent, X raise) { return rent + raise; }, yearsRent, increase);
        laterYears = Step(
            name, [](X sum, X rent) { return sum + rent; }, laterYears, yearsRent);
    }
    // The first year is formed again from currentRent inside this last step rather than taken from
    // yearsRent, which the loop has overwritten.
    return Step(
        name, [](X rent, X later) { return rent * 12 + later; }, currentRent, laterYears);
}

struct HomeValue {
    double appreciatedValue;
    double propertyTaxTotal;
};

// Step 6. A year's appreciation and property tax are both taken on the value at the start of
// that year.
HomeValue ValueAndPropertyTax(double purchasePrice, double appreciation, double taxRate,
                              int32_t years) {
    double taxTotal = 0;
    double tax = 0;
    // The tax is formed in the first callback from the value at the start of the year, and added
    // to the total in the second callback. The variable `tax` carries it from one callback to the
    // other.
    const double value = steps::HomeValueOverYears(
        purchasePrice, appreciation, years,
        [&](double atStart) {
            tax = Step("property tax total", steps::PercentOf, taxRate, atStart);
        },
        [&] { taxTotal = Step("property tax total", steps::Sum, taxTotal, tax); });
    return {value, taxTotal};
}

}  // namespace

ComparisonInputs DefaultInputs() {
    ComparisonInputs in;
    in.CurrentRent = 750;
    in.AnnualRentIncrease = 2;
    in.PurchasePrice = 150000;
    in.DownPaymentPercentage = 10;
    in.TermInYears = 30;
    in.InterestRate = 7.5;
    in.YearsUntilSell = 10;
    in.HomeAppreciationPercentage = 2;
    in.PropertyTaxRate = 1;
    in.IncomeTaxRate = 25;
    return in;
}

double ComputeDownPayment(const ComparisonInputs& in) {
    return Step(
        "down payment", [](X percentage, X price) { return percentage / 100 * price; },
        in.DownPaymentPercentage, in.PurchasePrice);
}

double ComputeAmountBorrowed(const ComparisonInputs& in) {
    // The down payment is formed first, so a failure there is reported as its own.
    ComputeDownPayment(in);
    // Formed from the inputs within this one step, not from the rounded down payment.
    return Step(
        "AmountBorrowed", [](X percentage, X price) { return price - percentage / 100 * price; },
        in.DownPaymentPercentage, in.PurchasePrice);
}

double ComputeMonthlyPayment(const ComparisonInputs& in, double amountBorrowed) {
    // The months come from the loan term, not the comparison years: 30 years gives 360 payments,
    // and an overflow is reported as MonthlyPayment.
    const int32_t payments = fp::MonthsOf(in.TermInYears, "MonthlyPayment");
    return CalcPayment(payments, Monthly, amountBorrowed, in.InterestRate);
}

int32_t ComputeComparisonYears(const ComparisonInputs& in) {
    // With the defaults, a term of 30 and a stay of 10, the comparison covers 10 years. When the
    // two are equal either one serves.
    return in.TermInYears < in.YearsUntilSell ? in.TermInYears : in.YearsUntilSell;
}

void ComputeOutcome(const ComparisonInputs& in, ComparisonResults& r) {
    ComparisonWorking working;
    // For callers that do not need the working quantities; they are formed and then dropped.
    ComputeOutcome(in, r, working);
}

void ComputeOutcome(const ComparisonInputs& in, ComparisonResults& r, ComparisonWorking& w) {
    // A year count too large for its month count fails here, before any loop runs.
    const int32_t months = w.Months = fp::MonthsOf(r.ComparisonYears, "month count");
    const double downPayment = w.DownPayment = ComputeDownPayment(in);

    r.TotalPaidRent = TotalRent(in.CurrentRent, in.AnnualRentIncrease, r.ComparisonYears);
    const HomeValue home = ValueAndPropertyTax(in.PurchasePrice, in.HomeAppreciationPercentage,
                                               in.PropertyTaxRate, r.ComparisonYears);
    r.AppreciatedValue = home.appreciatedValue;
    const double propertyTax = w.PropertyTaxTotal = home.propertyTaxTotal;

    // The payments are counted over the comparison months only: 120 payments for the default 10
    // years, not the loan's 360.
    const double paymentsTotal = w.PaymentsTotal = Step(
        "payments total", [](X m, X payment) { return m * payment; }, months, r.MonthlyPayment);
    r.TotalExpendituresBUYING = Step(
        "TotalExpendituresBUYING", [](X payments, X tax, X down) { return payments + tax + down; },
        paymentsTotal, propertyTax, downPayment);
    // The balance left after that many payments; the equity is what the home is then worth above
    // it.
    r.RemainingBalance =
        CalcBalanceAfterPaymentNumber(months, r.AmountBorrowed, in.InterestRate, r.MonthlyPayment);
    r.TotalEquity = Step(
        "TotalEquity", [](X value, X balance) { return value - balance; }, r.AppreciatedValue,
        r.RemainingBalance);
    const double principalRepaid = Step(
        "principal repaid", [](X borrowed, X balance) { return borrowed - balance; },
        r.AmountBorrowed, r.RemainingBalance);
    // The interest is what the payments held beyond the principal they repaid. Only this interest
    // and the property tax earn the income-tax saving.
    const double interestPaid = Step(
        "interest paid", [](X payments, X principal) { return payments - principal; },
        paymentsTotal, principalRepaid);
    r.TaxSavings = Step(
        "TaxSavings",
        [](X bracket, X interest, X tax) { return bracket / 100 * interest + bracket / 100 * tax; },
        in.IncomeTaxRate, interestPaid, propertyTax);
    // The first division by the month count. Its dividend is formed afresh from the parts, not
    // from TotalExpendituresBUYING.
    r.AveragePaymentBuy = Step(
        "AveragePaymentBuy",
        [](X payments, X tax, X down, X equity, X savings, X m) {
            return (payments + tax + down - (equity + savings)) / m;
        },
        paymentsTotal, propertyTax, downPayment, r.TotalEquity, r.TaxSavings, months);
    // The net cost of buying: everything spent, less what is recovered as equity and tax savings.
    r.TotalPaidBuy = Step(
        "TotalPaidBuy",
        [](X expenditures, X equity, X savings) { return expenditures - (equity + savings); },
        r.TotalExpendituresBUYING, r.TotalEquity, r.TaxSavings);
    r.AveragePaymentRent = Step(
        "AveragePaymentRent", [](X rent, X m) { return rent / m; }, r.TotalPaidRent, months);

    // The savings are always the larger total minus the smaller, so they are never negative; the
    // verdict says which side saves.
    const steps::Settlement settled =
        steps::Settle("TotalSavings", r.TotalPaidBuy, r.TotalPaidRent);
    r.TotalSavings = settled.savings;
    r.Verdict = settled.verdict;
}

ComparisonResults ComputeComparison(const ComparisonInputs& inputs) {
    ComparisonWorking working;
    return ComputeComparison(inputs, working);
}

ComparisonResults ComputeComparison(const ComparisonInputs& inputs, ComparisonWorking& working) {
    ComparisonResults results;
    results.AmountBorrowed = ComputeAmountBorrowed(inputs);
    results.MonthlyPayment = ComputeMonthlyPayment(inputs, results.AmountBorrowed);
    results.ComparisonYears = ComputeComparisonYears(inputs);
    ComputeOutcome(inputs, results, working);
    return results;
}

namespace steps {

Settlement Settle(const char* savings, double buy, double rent) {
    const auto difference = [](X a, X b) { return a - b; };
    // For example, buy 100000 and rent 90000 gives 10000 with RentingSaves. Only exactly equal
    // totals make a toss-up, with savings of 0.
    if (buy > rent) return {Step(savings, difference, buy, rent), Verdict::RentingSaves};
    if (buy < rent) return {Step(savings, difference, rent, buy), Verdict::BuyingSaves};
    return {0, Verdict::TossUp};
}

}  // namespace steps

std::string Headline(int32_t comparisonYears) {
    return "Comparison of Renting vs. Buying After " + std::to_string(comparisonYears) + " Years";
}

std::string VerdictCaption(Verdict verdict) {
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "Total Saved by BUYING";
        case Verdict::RentingSaves:
            return "Total Saved by RENTING";
        case Verdict::TossUp:
            return "The benefits are toss up!";
    }
    // Reached only by a value outside the three verdicts; it yields an empty caption.
    return {};
}

}  // namespace tenvara
