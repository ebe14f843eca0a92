/*
 * Computes the level payment of a loan and the balance left after k monthly payments, both built
 * on getPower. Each arithmetic step goes through fp::Step under the function's name, so a NaN or
 * infinity becomes an EMathError naming that function.
 */
#include "calc/Formulas.h"

#include <cmath>

#include "calc/FloatingPoint.h"

namespace tenvara {

namespace {

using X = long double;

// Periods in a year for the listed kinds; 0 for an unlisted kind (the annual rate stays).
long double PeriodsPerYear(int32_t kind) {
    switch (kind) {
        case DailyOf365:
            return 365;
        case DailyOf360:
            return 360;
        case Weekly:
            return 52;
        case BiWeekly:
            return 26;
        case HalfMonthly:
            return 24;
        case Monthly:
            return 12;
        case Quarterly:
            return 4;
        case HalfYearly:
            return 2;
        case Yearly:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

long double getPower(long double base, long double exponent) {
    // A zero base returns here, before log(0) could turn the step into an infinity or a NaN.
    if (base == 0) return 0;
    // The power is formed as exp(log(b) × e); a negative base makes the logarithm a NaN, thrown as
    // an invalid operation in "getPower".
    double x = fp::Step(
        "getPower", [](X b, X e) { return std::log(b) * e; }, base, exponent);
    // Capping the exponent at 88 keeps exp in range, so the result is at most e^88, about 1.65 ×
    // 10^38.
    if (x > 88) x = 88;
    return std::exp(static_cast<long double>(x));
}

double CalcPayment(int32_t periods, int32_t kind, long double principal, long double rate) {
    const char* const name = "CalcPayment";
    if (periods == 0) return 0;
    if (rate == 0) {
        return fp::Step(
            name, [](X amount, X n) { return amount / n; }, principal, periods);
    }
    long double r = rate / 100;
    // For example, rate 6 with Monthly gives r = 0.06 ÷ 12 = 0.005 per period.
    if (const long double perYear = PeriodsPerYear(kind); perYear != 0) r = r / perYear;
    const long double p = getPower(1 + r, -static_cast<long double>(periods));
    // For example, 100000 at 6 % Monthly over 360 periods: p = 1.005^-360 ≈ 0.166, so the payment
    // is 100000 × 0.005 ÷ 0.834 ≈ 599.55.
    return fp::Step(
        name, [](X amount, X periodic, X power) { return amount * periodic / (1 - power); },
        principal, r, p);
}

double CalcBalanceAfterPaymentNumber(int32_t k, double principal, double rate, double payment) {
    const char* const name = "CalcBalanceAfterPaymentNumber";
    const double i = fp::Step(
        name, [](X annual) { return annual / 1200; }, rate);
    // The annual percentage became a monthly fraction above (6 gives 0.005). With none, the
    // balance falls linearly: 1200 − 3 × 100 = 900 after three payments of 100.
    if (i == 0) {
        return fp::Step(
            name, [](X amount, X n, X paid) { return amount - n * paid; }, principal, k, payment);
    }
    const long double g = getPower(1 + static_cast<long double>(i), k);
    // principal × g, payment ÷ i, (g − 1) times that quotient, the difference.
    return fp::Step(
        name,
        [](X amount, X growth, X paid, X monthly) {
            return amount * growth - (growth - 1) * (paid / monthly);
        },
        principal, g, payment, i);
}

}  // namespace tenvara
