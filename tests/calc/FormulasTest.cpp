#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/Exceptions.h"
#include "calc/Formulas.h"

namespace tenvara {
namespace {

const long double kCap = std::exp(88.0L);

struct PowerCase {
    long double base;
    long double exponent;
    long double expected;
};

TEST(GetPower, GuardsAndCap) {
    const PowerCase cases[] = {
        {0, 5, 0},      {0, 0, 0},          {0, -3, 0},  // zero base: 0 for every exponent
        {1.5L, 0, 1},                                    // exactly 1
        {10, 50, kCap}, {0.5L, -200, kCap},              // capped at e^88
        {1, -360, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getPower(c.base, c.exponent), c.expected) << c.base << " ^ " << c.exponent;
    }
    // 10 ln 2 rounds to double before the exponential.
    EXPECT_NEAR(static_cast<double>(getPower(2, 10)), 1024.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(kCap), 1.6516e38, 0.0001e38);
    // No lower bound: a very negative product shrinks towards 0 without error.
    EXPECT_EQ(getPower(10, -1e6L), 0);
}

struct PaymentCase {
    int32_t periods;
    int32_t kind;
    long double principal;
    long double rate;
    double expected;
    double tolerance;
};

TEST(CalcPayment, Cases) {
    const PaymentCase cases[] = {
        {360, Monthly, 135000, 7.5L, 943.9395865463, 1e-10},
        {0, Monthly, 135000, 7.5L, 0, 0},  // no periods
        {360, Monthly, 0, 7.5L, 0, 0},     // nothing borrowed
        {12, Yearly, 1000, 12, 161.4368076, 1e-7},
        {12, 0, 1000, 12, 161.4368076, 1e-7},  // unlisted kinds are yearly
        {12, 10, 1000, 12, 161.4368076, 1e-7},
        {-12, Monthly, 1000, 12, -78.8487887, 1e-7},  // negative periods, negative payment
        // A loan at 0 % is paid down linearly: principal ÷ periods.
        {360, Monthly, 135000, 0, 375, 0},
        {3, Monthly, 100, 0, 100.0L / 3, 0},
        {-4, Monthly, 1000, 0, -250, 0},
        {0, Monthly, 135000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CalcPayment(c.periods, c.kind, c.principal, c.rate), c.expected, c.tolerance)
            << c.periods << " periods of kind " << c.kind << ", " << c.principal << " at " << c.rate
            << " %";
    }
}

TEST(CalcPayment, EveryPeriodKindDividesTheAnnualRate) {
    // At 0 % the kind does not matter; otherwise a kind with more periods a year pays less
    // interest per period.
    const double yearly = CalcPayment(12, Yearly, 1000, 12);
    double previous = yearly;
    for (int32_t kind :
         {HalfYearly, Quarterly, Monthly, HalfMonthly, BiWeekly, Weekly, DailyOf360, DailyOf365}) {
        const double payment = CalcPayment(12, kind, 1000, 12);
        EXPECT_LT(payment, previous) << "kind " << kind;
        previous = payment;
    }
}

struct BalanceCase {
    int32_t k;
    double principal;
    double rate;
    double payment;
    double expected;
    double tolerance;
};

TEST(CalcBalanceAfterPaymentNumber, Cases) {
    const double payment = CalcPayment(360, Monthly, 135000, 7.5L);
    const BalanceCase cases[] = {
        {0, 135000, 7.5, 943.9395865463, 135000, 0},  // k = 0: the principal exactly
        {0, 135000, 7.5, 1e9, 135000, 0},
        {120, 135000, 7.5, 943.9395865463, 117173.2326, 5e-5},
        {360, 135000, 7.5, payment, 0, 1e-6},  // fully paid
        {120, 135000, 0, 500, 75000, 0},       // linear without interest
        {360, 135000, 0, 375, 0, 0},
        // 1200 ln 1.25 passes the cap: a large finite number, no overflow.
        {1200, 100000, 300, 30000, -3.3033e42, 0.0001e42},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CalcBalanceAfterPaymentNumber(c.k, c.principal, c.rate, c.payment), c.expected,
                    c.tolerance)
            << c.k << " payments of " << c.payment << " on " << c.principal << " at " << c.rate;
    }
}

// Runs `f` and returns the kind of the EMathError it throws.
template <typename F>
EMathError::Kind MathErrorOf(F f) {
    try {
        f();
    } catch (const EMathError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no math error";
    return EMathError::Kind::InvalidOp;
}

TEST(FormulaMathErrors, NegativeBaseIsInvalid) {
    EXPECT_EQ(MathErrorOf([] { getPower(-2, 2); }), EMathError::Kind::InvalidOp);
    // A periodic rate below −100 % makes the base negative.
    EXPECT_EQ(MathErrorOf([] { CalcPayment(360, Monthly, 135000, -1300); }),
              EMathError::Kind::InvalidOp);
    EXPECT_EQ(MathErrorOf([] { CalcBalanceAfterPaymentNumber(12, 1000, -1300, 10); }),
              EMathError::Kind::InvalidOp);
}

TEST(FormulaMathErrors, RateTooSmallToChangeOnePlusRate) {
    // 1 + r rounds to exactly 1 in extended precision, so 1 − p is 0.
    EXPECT_EQ(MathErrorOf([] { CalcPayment(360, Monthly, 135000, 1e-20L); }),
              EMathError::Kind::ZeroDivide);
    EXPECT_EQ(MathErrorOf([] { CalcPayment(360, Monthly, 0, 1e-20L); }),
              EMathError::Kind::InvalidOp);
}

TEST(FormulaMathErrors, ResultBeyondTheDoubleRangeOverflows) {
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(MathErrorOf([&] { CalcPayment(1, Yearly, huge, 1e6L); }), EMathError::Kind::Overflow);
    EXPECT_EQ(MathErrorOf([&] { CalcBalanceAfterPaymentNumber(12, huge, 1200, 0); }),
              EMathError::Kind::Overflow);
    EXPECT_EQ(MathErrorOf([&] { CalcBalanceAfterPaymentNumber(2, -huge, 0, huge); }),
              EMathError::Kind::Overflow);
}

TEST(FormulaMathErrors, UnderflowPasses) {
    EXPECT_NO_THROW(getPower(1e-300L, 1e6L));
    // The monthly rate underflows to a subnormal number; 1 + i is then 1 and nothing accrues.
    EXPECT_EQ(CalcBalanceAfterPaymentNumber(12, 1000, 1e-320, 10), 1000);
}

}  // namespace
}  // namespace tenvara
