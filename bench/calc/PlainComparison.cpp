/*
 * Computes the rent-or-buy comparison in long double arithmetic, rounding each quantity to double
 * through Form, which throws std::range_error naming the quantity when the result is not finite.
 * The loan comes from price and down payment, the payment and remaining balance from closed
 * formulas, and rent and property tax are summed year by year over the comparison years.
 */
#include "bench/calc/PlainComparison.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tenvara::bench {

namespace {

using X = long double;

// Kept out of line and cold so the throw stays off the path of each Form call.
[[noreturn, gnu::cold, gnu::noinline]] void Fail(const char* quantity) {
    throw std::range_error(quantity);
}

inline double Form(X value, const char* quantity) {
    const double q = static_cast<double>(value);
    if (!std::isfinite(q)) [[unlikely]]
        Fail(quantity);
    return q;
}

// Years to months with an overflow check: any year count above 178956970 fails.
int32_t Months(int32_t years, const char* quantity) {
    int32_t months;
    if (__builtin_mul_overflow(years, int32_t{12}, &months)) Fail(quantity);
    return months;
}

// Computes exp(log(base)·exponent). A zero base gives 0, a negative base makes the log NaN and
// fails, and the product is capped at 88 before exp.
X Power(X base, X exponent) {
    if (base == 0) return 0;
    double x = Form(std::log(base) * exponent, "getPower");
    if (x > 88) x = 88;
    return std::exp(static_cast<X>(x));
}

// Monthly payments only, as the comparison asks.
double Payment(int32_t periods, X principal, X rate) {
    // A zero rate splits the principal evenly: 120000 over 360 months is 333.33.
    if (periods == 0) return 0;
    if (rate == 0) return Form(principal / periods, "CalcPayment");
    // For example, 200000 at 6 %: r is 0.005 and 1.005^-360 is about 0.16604, so the payment is
    // 1000 / 0.83396, about 1199.10.
    const X r = rate / 100 / 12;
    const X p = Power(1 + r, -static_cast<X>(periods));
    return Form(principal * r / (1 - p), "CalcPayment");
}

// The balance after k payments is the principal grown by g = (1+i)^k, less the payments grown
// alike, (g−1)·payment/i. At a zero rate it falls linearly.
double Balance(int32_t k, double principal, double rate, double payment) {
    const double i = Form(rate / 1200.0L, "CalcBalanceAfterPaymentNumber");
    if (i == 0)
        return Form(principal - static_cast<X>(k) * payment, "CalcBalanceAfterPaymentNumber");
    const X g = Power(1 + static_cast<X>(i), k);
    return Form(principal * g - (g - 1) * (payment / static_cast<X>(i)),
                "CalcBalanceAfterPaymentNumber");
}

}  // namespace

ComparisonResults PlainComparison(const ComparisonInputs& in) {
    ComparisonResults r;
    const double downPayment =
        Form(in.DownPaymentPercentage / 100.0L * in.PurchasePrice, "down payment");
    r.AmountBorrowed = Form(in.PurchasePrice - in.DownPaymentPercentage / 100.0L * in.PurchasePrice,
                            "AmountBorrowed");
    r.MonthlyPayment =
        Payment(Months(in.TermInYears, "MonthlyPayment"), r.AmountBorrowed, in.InterestRate);
    r.ComparisonYears = in.TermInYears < in.YearsUntilSell ? in.TermInYears : in.YearsUntilSell;
    const int32_t months = Months(r.ComparisonYears, "month count");

    // Each later year raises the previous year's rent by AnnualRentIncrease percent: 1000 at 3 %
    // over three years gives 12000 + 12360 + 12730.80 = 37090.80.
    double yearsRent = Form(in.CurrentRent * 12.0L, "TotalPaidRent");
    double laterYears = 0;
    for (int32_t year = 1; year < r.ComparisonYears; ++year) {
        const double increase = Form(in.AnnualRentIncrease / 100.0L * yearsRent, "TotalPaidRent");
        yearsRent = Form(static_cast<X>(yearsRent) + increase, "TotalPaidRent");
        laterYears = Form(static_cast<X>(laterYears) + yearsRent, "TotalPaidRent");
    }
    r.TotalPaidRent = Form(in.CurrentRent * 12.0L + laterYears, "TotalPaidRent");

    double value = in.PurchasePrice;
    double propertyTax = 0;
    // Each year's tax is charged on the value before that year's appreciation.
    for (int32_t year = 0; year < r.ComparisonYears; ++year) {
        const double gain =
            Form(in.HomeAppreciationPercentage / 100.0L * value, "AppreciatedValue");
        const double tax = Form(in.PropertyTaxRate / 100.0L * value, "property tax total");
        value = Form(static_cast<X>(value) + gain, "AppreciatedValue");
        propertyTax = Form(static_cast<X>(propertyTax) + tax, "property tax total");
    }
    r.AppreciatedValue = value;

    const double paymentsTotal = Form(static_cast<X>(months) * r.MonthlyPayment, "payments total");
    r.TotalExpendituresBUYING =
        Form(static_cast<X>(paymentsTotal) + propertyTax + downPayment, "TotalExpendituresBUYING");
    r.RemainingBalance = Balance(months, r.AmountBorrowed, in.InterestRate, r.MonthlyPayment);
    r.TotalEquity = Form(static_cast<X>(r.AppreciatedValue) - r.RemainingBalance, "TotalEquity");
    const double principalRepaid =
        Form(static_cast<X>(r.AmountBorrowed) - r.RemainingBalance, "principal repaid");
    const double interestPaid =
        Form(static_cast<X>(paymentsTotal) - principalRepaid, "interest paid");
    r.TaxSavings =
        Form(in.IncomeTaxRate / 100.0L * interestPaid + in.IncomeTaxRate / 100.0L * propertyTax,
             "TaxSavings");
    // With zero comparison years the division by months is not finite, so Form throws.
    r.AveragePaymentBuy = Form((static_cast<X>(paymentsTotal) + propertyTax + downPayment -
                                (static_cast<X>(r.TotalEquity) + r.TaxSavings)) /
                                   months,
                               "AveragePaymentBuy");
    r.TotalPaidBuy = Form(
        r.TotalExpendituresBUYING - (static_cast<X>(r.TotalEquity) + r.TaxSavings), "TotalPaidBuy");
    r.AveragePaymentRent = Form(static_cast<X>(r.TotalPaidRent) / months, "AveragePaymentRent");

    const double buy = r.TotalPaidBuy;
    const double rent = r.TotalPaidRent;
    // The lower total decides the verdict. Equal totals give a toss-up and savings of 0.
    r.TotalSavings = buy > rent   ? Form(static_cast<X>(buy) - rent, "TotalSavings")
                     : buy < rent ? Form(static_cast<X>(rent) - buy, "TotalSavings")
                                  : 0;
    r.Verdict = buy < rent   ? Verdict::BuyingSaves
                : buy > rent ? Verdict::RentingSaves
                             : Verdict::TossUp;
    return r;
}

}  // namespace tenvara::bench
