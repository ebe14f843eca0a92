// The loan formulas: a guarded power, the level payment of a loan and the balance still owed
// after a number of monthly payments. Arithmetic runs in extended precision (long double);
// failures are EMathError.
#pragma once

#include <cstdint>

namespace tenvara {

// base ^ exponent, 0 when base is 0 (whatever the exponent), capped at e^88. A negative base is
// an invalid-operation math error.
long double getPower(long double base, long double exponent);

// Period kinds of CalcPayment; any other value is treated as yearly.
enum PeriodKind : int32_t {
    DailyOf365 = 1,
    DailyOf360 = 2,
    Weekly = 3,
    BiWeekly = 4,
    HalfMonthly = 5,
    Monthly = 6,
    Quarterly = 7,
    HalfYearly = 8,
    Yearly = 9,
};

// The level payment per period of a loan of `principal` over `periods` payments at `rate`
// percent a year. 0 for 0 periods; principal ÷ periods for a rate of 0.
double CalcPayment(int32_t periods, int32_t kind, long double principal, long double rate);

// The balance still owed after `k` monthly payments of `payment` on a loan of `principal` at
// `rate` percent a year.
double CalcBalanceAfterPaymentNumber(int32_t k, double principal, double rate, double payment);

}  // namespace tenvara
