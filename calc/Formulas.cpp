#include "Formulas.h"

#include <cmath>

#include "FloatingPoint.h"

namespace tenvara {

namespace {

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
    if (base == 0) return 0;
    fp::BeginStep(base, exponent);
    double x = fp::Form(std::log(base) * exponent, "getPower");
    if (x > 88) x = 88;
    return std::exp(static_cast<long double>(x));
}

double CalcPayment(int32_t periods, int32_t kind, long double principal, long double rate) {
    if (periods == 0) return 0;
    fp::BeginStep(periods, principal, rate);
    if (rate == 0) return fp::Form(principal / periods, "CalcPayment");
    long double r = rate / 100;
    if (const long double perYear = PeriodsPerYear(kind); perYear != 0) r = r / perYear;
    const long double p = getPower(1 + r, -static_cast<long double>(periods));
    fp::BeginStep(principal, r);
    return fp::Form(principal * r / (1 - p), "CalcPayment");
}

double CalcBalanceAfterPaymentNumber(int32_t k, double principal, double rate, double payment) {
    fp::BeginStep(k, principal, rate, payment);
    const double i = fp::Form(rate / 1200.0L, "CalcBalanceAfterPaymentNumber");
    if (i == 0) {
        return fp::Form(principal - static_cast<long double>(k) * payment,
                        "CalcBalanceAfterPaymentNumber");
    }
    const long double g = getPower(1 + static_cast<long double>(i), k);
    fp::BeginStep(principal, payment);
    const long double owedWithInterest = principal * g;
    const long double paidWithInterest = (g - 1) * (payment / static_cast<long double>(i));
    return fp::Form(owedWithInterest - paidWithInterest, "CalcBalanceAfterPaymentNumber");
}

}  // namespace tenvara
