/*
 * Checks the rent-or-buy comparison. ComputeComparison has to match two worked examples to six
 * decimals, and calling its steps one at a time has to give the same doubles. Further tests cover
 * edge cases, the headline and caption texts, and math errors. The error tests fill the results
 * with a sentinel value and run the steps in order. They then check which fields the failing step
 * left formed and which EMathError kind and message it threw, and that the whole ComputeComparison
 * fails in the same way. Floating-point flags raised before a run must neither fail a good run nor
 * change how a failure is classified.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/Comparison.h"
#include "calc/Exceptions.h"
#include "tests/calc/WorkedExamples.h"

namespace tenvara {
namespace {

using test::Example2;

// Each case names only the inputs it changes; everything else keeps its DefaultInputs value.
ComparisonInputs Defaults(const std::function<void(ComparisonInputs&)>& change) {
    ComparisonInputs in = DefaultInputs();
    change(in);
    return in;
}

// A quantity of the worked examples, read from the results (working quantities are derived
// from the results in extended precision, which reproduces them to well below a millionth).
struct Quantity {
    const char* name;
    // Computes the quantity in long double from the inputs and results, so that differences such
    // as interest paid do not lose digits to double rounding.
    std::function<long double(const ComparisonInputs&, const ComparisonResults&)> value;
    // example1 belongs to DefaultInputs() and example2 to Example2(), each as printed to six
    // decimals.
    double example1;
    double example2;
};

long double PaymentsTotal(const ComparisonResults& r) {
    // Example 1: 10 years × 12 × 943.939587 gives 113272.750386.
    return static_cast<long double>(r.ComparisonYears) * 12 * r.MonthlyPayment;
}

TEST(ComputeComparison, WorkedExamplesToEveryPrintedDecimal) {
    using In = const ComparisonInputs&;
    using R = const ComparisonResults&;
    const Quantity table[] = {
        {"down payment", [](In in, R) { return ComputeDownPayment(in); }, 15000.000000,
         60000.000000},
        {"AmountBorrowed", [](In, R r) { return r.AmountBorrowed; }, 135000.000000, 240000.000000},
        {"MonthlyPayment", [](In, R r) { return r.MonthlyPayment; }, 943.939587, 1931.094281},
        {"ComparisonYears", [](In, R r) { return r.ComparisonYears; }, 10, 10},
        {"payments total", [](In, R r) { return PaymentsTotal(r); }, 113272.750386, 231731.313680},
        {"property tax total",
         [](In in, R r) {
             // Example 1: 144697.331885 − 113272.750386 − 15000 leaves 16424.581499, which is the
             // property tax total.
             return r.TotalExpendituresBUYING - PaymentsTotal(r) - ComputeDownPayment(in);
         },
         16424.581500, 45000.000000},
        {"TotalExpendituresBUYING", [](In, R r) { return r.TotalExpendituresBUYING; },
         144697.331885, 336731.313680},
        {"AppreciatedValue", [](In, R r) { return r.AppreciatedValue; }, 182849.162999,
         300000.000000},
        {"RemainingBalance", [](In, R r) { return r.RemainingBalance; }, 117173.232607,
         214631.385047},
        {"TotalEquity", [](In, R r) { return r.TotalEquity; }, 65675.930392, 85368.614953},
        {"principal repaid",
         [](In, R r) { return static_cast<long double>(r.AmountBorrowed) - r.RemainingBalance; },
         17826.767393, 25368.614953},
        {"interest paid",
         [](In, R r) { return PaymentsTotal(r) - (r.AmountBorrowed - r.RemainingBalance); },
         95445.982993, 206362.698727},
        {"TaxSavings", [](In, R r) { return r.TaxSavings; }, 27967.641123, 70381.555644},
        {"AveragePaymentBuy", [](In, R r) { return r.AveragePaymentBuy; }, 425.448003, 1508.176192},
        {"TotalPaidBuy", [](In, R r) { return r.TotalPaidBuy; }, 51053.760370, 180981.143083},
        {"AveragePaymentRent", [](In, R r) { return r.AveragePaymentRent; }, 821.229075,
         573.193966},
        {"TotalPaidRent", [](In, R r) { return r.TotalPaidRent; }, 98547.488998, 68783.275869},
        {"TotalSavings", [](In, R r) { return r.TotalSavings; }, 47493.728628, 112197.867215},
    };
    const ComparisonInputs ex1 = DefaultInputs();
    const ComparisonInputs ex2 = Example2();
    const ComparisonResults r1 = ComputeComparison(ex1);
    const ComparisonResults r2 = ComputeComparison(ex2);
    for (const Quantity& q : table) {
        // Printed to six decimals: within half a unit of the sixth.
        EXPECT_NEAR(static_cast<double>(q.value(ex1, r1)), q.example1, 5e-7) << q.name;
        EXPECT_NEAR(static_cast<double>(q.value(ex2, r2)), q.example2, 5e-7) << q.name;
    }
    EXPECT_EQ(r1.Verdict, Verdict::BuyingSaves);
    EXPECT_EQ(r2.Verdict, Verdict::RentingSaves);
    // The headline is built from ComparisonYears, which is 10 here.
    EXPECT_EQ(Headline(r1.ComparisonYears), "Comparison of Renting vs. Buying After 10 Years");
    EXPECT_EQ(VerdictCaption(r1.Verdict), "Total Saved by BUYING");
    EXPECT_EQ(VerdictCaption(r2.Verdict), "Total Saved by RENTING");
}

TEST(ComputeComparison, StepsCalledAloneGiveTheSameDoubles) {
    for (const ComparisonInputs& in : {DefaultInputs(), Example2()}) {
        const ComparisonResults whole = ComputeComparison(in);
        ComparisonResults steps;
        // The steps run in the same order as inside ComputeComparison, because each one takes what
        // the earlier ones produced.
        steps.AmountBorrowed = ComputeAmountBorrowed(in);
        steps.MonthlyPayment = ComputeMonthlyPayment(in, steps.AmountBorrowed);
        steps.ComparisonYears = ComputeComparisonYears(in);
        // ComputeOutcome reads AmountBorrowed, MonthlyPayment and ComparisonYears from steps, so
        // these have to be set first; it fills in the rest.
        ComputeOutcome(in, steps);
        // EXPECT_EQ compares the doubles exactly: the steps have to reproduce the whole run to the
        // bit.
        EXPECT_EQ(steps.AmountBorrowed, whole.AmountBorrowed);
        EXPECT_EQ(steps.MonthlyPayment, whole.MonthlyPayment);
        EXPECT_EQ(steps.TotalExpendituresBUYING, whole.TotalExpendituresBUYING);
        EXPECT_EQ(steps.RemainingBalance, whole.RemainingBalance);
        EXPECT_EQ(steps.AveragePaymentBuy, whole.AveragePaymentBuy);
        EXPECT_EQ(steps.TotalPaidRent, whole.TotalPaidRent);
        EXPECT_EQ(steps.TotalSavings, whole.TotalSavings);
        EXPECT_EQ(steps.Verdict, whole.Verdict);
    }
}

// An expected result: a field and its value, compared to six decimals.
struct Expect {
    const char* name;
    // A pointer to a double member of ComparisonResults, so that one loop can check any field.
    double ComparisonResults::*field;
    double value;
};

struct EdgeCase {
    const char* name;
    ComparisonInputs inputs;
    int32_t comparisonYears;
    Verdict verdict;
    std::vector<Expect> expected;
};

TEST(ComputeComparison, EdgeCases) {
    using R = ComparisonResults;
    // Worked numbers: at 0 % the payment is 135000 ÷ 360 = 375, and 120 payments leave 135000 −
    // 45000 = 90000. Over one year the buyer pays 12 × 943.939587 + 1500 + 15000 = 27827.275039.
    // With −2 years the rent loop never runs, yet 9000 ÷ (−2 × 12) gives −375 as the average rent.
    // Selling after 40 years is compared over the 30-year term.
    const EdgeCase cases[] = {
        {"selling after the term: the loan's years are compared",
         Defaults([](auto& in) { in.YearsUntilSell = 40; }),
         30,
         Verdict::BuyingSaves,
         {{"RemainingBalance", &R::RemainingBalance, 0},
          {"TotalPaidRent", &R::TotalPaidRent, 365112.712847},
          {"TotalPaidBuy", &R::TotalPaidBuy, 77548.539858}}},
        {"one year: today's rent, tax on the purchase price",
         Defaults([](auto& in) { in.YearsUntilSell = 1; }),
         1,
         Verdict::BuyingSaves,
         {{"TotalPaidRent", &R::TotalPaidRent, 9000},
          {"AppreciatedValue", &R::AppreciatedValue, 153000},
          // 12 payments, 1500 of tax on the purchase price, 15000 down
          {"TotalExpendituresBUYING", &R::TotalExpendituresBUYING, 27827.275039}}},
        {"a loan at 0 %: paid down linearly",
         Defaults([](auto& in) { in.InterestRate = 0; }),
         10,
         Verdict::BuyingSaves,
         {{"MonthlyPayment", &R::MonthlyPayment, 375},
          {"RemainingBalance", &R::RemainingBalance, 90000},
          {"TotalEquity", &R::TotalEquity, 182849.162999 - 90000},
          {"TaxSavings", &R::TaxSavings, 4106.145375},
          {"TotalPaidBuy", &R::TotalPaidBuy, -20530.726875},
          {"TotalSavings", &R::TotalSavings, 119078.215872}}},
        {"all paid down at purchase",
         Defaults([](auto& in) { in.DownPaymentPercentage = 100; }),
         10,
         Verdict::BuyingSaves,
         {{"AmountBorrowed", &R::AmountBorrowed, 0},
          {"MonthlyPayment", &R::MonthlyPayment, 0},
          {"RemainingBalance", &R::RemainingBalance, 0},
          {"TotalEquity", &R::TotalEquity, 182849.162999},
          {"TotalPaidBuy", &R::TotalPaidBuy, -20530.726875}}},
        {"nothing paid either way: a toss-up",
         Defaults([](auto& in) {
             // With zero rent and a zero price both totals are exactly 0, which is what gives the
             // toss-up.
             in.CurrentRent = 0;
             in.PurchasePrice = 0;
         }),
         10,
         Verdict::TossUp,
         {{"TotalPaidBuy", &R::TotalPaidBuy, 0},
          {"TotalPaidRent", &R::TotalPaidRent, 0},
          {"TotalSavings", &R::TotalSavings, 0},
          {"AveragePaymentBuy", &R::AveragePaymentBuy, 0}}},
        {"a negative year count: no loop runs, the run completes",
         Defaults([](auto& in) { in.YearsUntilSell = -2; }),
         -2,
         Verdict::BuyingSaves,
         {{"TotalPaidRent", &R::TotalPaidRent, 9000},
          {"AppreciatedValue", &R::AppreciatedValue, 150000},
          {"AveragePaymentRent", &R::AveragePaymentRent, -375}}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ComparisonResults r = ComputeComparison(c.inputs);
        EXPECT_EQ(r.ComparisonYears, c.comparisonYears);
        EXPECT_EQ(r.Verdict, c.verdict);
        // Each case checks only the fields it names, to within one millionth.
        for (const Expect& e : c.expected) EXPECT_NEAR(r.*e.field, e.value, 1e-6) << e.name;
    }
}

TEST(ComputeComparison, TossUpNeedsExactlyEqualTotals) {
    const ComparisonResults r = ComputeComparison(Defaults([](auto& in) {
        in.CurrentRent = 0;
        in.PurchasePrice = 0;
    }));
    EXPECT_EQ(r.TotalPaidBuy, r.TotalPaidRent);
    EXPECT_EQ(VerdictCaption(r.Verdict), "The benefits are toss up!");
}

TEST(Texts, HeadlineAndCaption) {
    EXPECT_EQ(Headline(30), "Comparison of Renting vs. Buying After 30 Years");
    // The count is put in as it is, without a singular form; zero and negative counts pass through
    // as well.
    EXPECT_EQ(Headline(1), "Comparison of Renting vs. Buying After 1 Years");
    EXPECT_EQ(Headline(0), "Comparison of Renting vs. Buying After 0 Years");
    EXPECT_EQ(Headline(-2), "Comparison of Renting vs. Buying After -2 Years");
    EXPECT_EQ(Headline(12345), "Comparison of Renting vs. Buying After 12345 Years");
    EXPECT_EQ(VerdictCaption(Verdict::BuyingSaves), "Total Saved by BUYING");
    EXPECT_EQ(VerdictCaption(Verdict::RentingSaves), "Total Saved by RENTING");
    EXPECT_EQ(VerdictCaption(Verdict::TossUp), "The benefits are toss up!");
}

// ---- Math errors ----

const double kUnformed = -123.25;

// Results whose fields all hold kUnformed, so that a test can see which ones a step formed.
ComparisonResults Unformed() {
    ComparisonResults r;
    // Only the double fields are filled; ComparisonYears keeps whatever value the default
    // construction gives it.
    for (double ComparisonResults::*f :
         {&ComparisonResults::AmountBorrowed, &ComparisonResults::MonthlyPayment,
          &ComparisonResults::TotalExpendituresBUYING, &ComparisonResults::AppreciatedValue,
          &ComparisonResults::RemainingBalance, &ComparisonResults::TotalEquity,
          &ComparisonResults::TaxSavings, &ComparisonResults::AveragePaymentBuy,
          &ComparisonResults::TotalPaidBuy, &ComparisonResults::AveragePaymentRent,
          &ComparisonResults::TotalPaidRent, &ComparisonResults::TotalSavings}) {
        r.*f = kUnformed;
    }
    // The default scenario's verdict is BuyingSaves, so a RentingSaves left after a failure in a
    // default-based case shows that the verdict was not set.
    r.Verdict = Verdict::RentingSaves;
    return r;
}

struct Failure {
    EMathError::Kind kind;
    std::string message;
};

// Runs the steps as the window does, keeping what was formed before the failure.
Failure RunSteps(const ComparisonInputs& in, ComparisonResults& r) {
    // Each step assigns into r as soon as it succeeds, so the fields before a failing step stay
    // formed and those after it keep kUnformed.
    try {
        r.AmountBorrowed = ComputeAmountBorrowed(in);
        r.MonthlyPayment = ComputeMonthlyPayment(in, r.AmountBorrowed);
        r.ComparisonYears = ComputeComparisonYears(in);
        ComputeOutcome(in, r);
    } catch (const EMathError& e) {
        // The whole comparison fails the same way.
        try {
            // The whole run has to throw the same kind and the same message as the step that
            // failed.
            ComputeComparison(in);
            ADD_FAILURE() << "ComputeComparison did not fail";
        } catch (const EMathError& whole) {
            EXPECT_EQ(whole.kind(), e.kind());
            EXPECT_STREQ(whole.what(), e.what());
        }
        return {e.kind(), e.what()};
    }
    // Reached only when no step threw; the default Failure that is returned matches no expected
    // kind.
    ADD_FAILURE() << "no math error";
    return {};
}

TEST(ComparisonMathErrors, MonthCountZeroFailsAtTheFirstDivision) {
    struct Case {
        const char* name;
        ComparisonInputs inputs;
        EMathError::Kind kind;
        double monthlyPayment;
        double equity;
    };
    // With a year count of 0, AveragePaymentBuy divides by a zero month count. Whether this is an
    // invalid operation or a division by zero depends on the dividend.
    const Case cases[] = {
        // 0 ÷ 0: the dividend is 0 as well with the defaults.
        {"selling at once", Defaults([](auto& in) { in.YearsUntilSell = 0; }),
         EMathError::Kind::InvalidOp, 943.9395865463, 15000},
        {"a term of 0", Defaults([](auto& in) { in.TermInYears = 0; }), EMathError::Kind::InvalidOp,
         0, 15000},
        // Rounding leaves a dividend other than 0: a division by zero.
        {"selling at once, a dividend left by rounding", Defaults([](auto& in) {
             // A 33.3 % down payment gives an equity of 150000 × 0.333 = 49950 and a monthly
             // payment near 699.56.
             in.YearsUntilSell = 0;
             in.DownPaymentPercentage = 33.3;
         }),
         EMathError::Kind::ZeroDivide, 699.5641158071, 49950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonResults r = Unformed();
        const Failure f = RunSteps(c.inputs, r);
        EXPECT_EQ(f.kind, c.kind);
        // The message is the kind's text followed by " in AveragePaymentBuy".
        EXPECT_EQ(f.message, std::string(EMathError::KindText(c.kind)) + " in AveragePaymentBuy");
        // Formed before the division.
        EXPECT_EQ(r.ComparisonYears, 0);
        EXPECT_EQ(Headline(r.ComparisonYears), "Comparison of Renting vs. Buying After 0 Years");
        EXPECT_NEAR(r.MonthlyPayment, c.monthlyPayment, 1e-4);
        EXPECT_EQ(r.TotalPaidRent, 9000);
        EXPECT_EQ(r.AppreciatedValue, 150000);
        EXPECT_NEAR(r.TotalEquity, c.equity, 1e-6);
        EXPECT_EQ(r.TaxSavings, 0);
        // Not formed.
        EXPECT_EQ(r.AveragePaymentBuy, kUnformed);
        EXPECT_EQ(r.TotalPaidBuy, kUnformed);
        EXPECT_EQ(r.AveragePaymentRent, kUnformed);
        EXPECT_EQ(r.TotalSavings, kUnformed);
        EXPECT_EQ(r.Verdict, Verdict::RentingSaves);
    }
}

TEST(ComparisonMathErrors, FormulaFailuresEndTheRunAtTheirStep) {
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        ComparisonInputs inputs;
        EMathError::Kind kind;
        const char* quantity;
    };
    // At −1300 % the base 1 + r ÷ 1200 is negative, so its logarithm is invalid. At 1e-20 the base
    // rounds to exactly 1, so the payment formula divides by zero.
    const Case cases[] = {
        {"a rate below -1200 %: logarithm of a negative base",
         Defaults([](auto& in) { in.InterestRate = -1300; }), EMathError::Kind::InvalidOp,
         "getPower"},
        {"a rate too small to change 1 + r", Defaults([](auto& in) { in.InterestRate = 1e-20; }),
         EMathError::Kind::ZeroDivide, "CalcPayment"},
        {"a price beyond the double range after the down payment", Defaults([&](auto& in) {
             // Borrowing 110 % of the largest double overflows.
             in.PurchasePrice = huge;
             in.DownPaymentPercentage = -10;
         }),
         EMathError::Kind::Overflow, "AmountBorrowed"},
        {"a rent whose year's rent overflows", Defaults([&](auto& in) { in.CurrentRent = huge; }),
         EMathError::Kind::Overflow, "TotalPaidRent"},
        {"a rent rising beyond the double range",
         Defaults([](auto& in) { in.AnnualRentIncrease = 1e100; }), EMathError::Kind::Overflow,
         "TotalPaidRent"},
    };
    // The message names the quantity whose step raised the error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonResults r = Unformed();
        const Failure f = RunSteps(c.inputs, r);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.message, std::string(EMathError::KindText(c.kind)) + " in " + c.quantity);
    }
}

TEST(ComparisonMathErrors, YearCountsBeyondTheMonthRangeOverflowBeforeAnyLoop) {
    // TermInYears × 12 leaves the 32-bit range: the payment step fails, after AmountBorrowed.
    {
        ComparisonResults r = Unformed();
        // 178956971 × 12 = 2147483652, which is above 2147483647, the largest 32-bit int.
        const Failure f = RunSteps(Defaults([](auto& in) { in.TermInYears = 178956971; }), r);
        EXPECT_EQ(f.kind, EMathError::Kind::Overflow);
        EXPECT_EQ(f.message, "overflow in MonthlyPayment");
        // AmountBorrowed is formed before the payment step fails.
        EXPECT_EQ(r.AmountBorrowed, 135000);
        EXPECT_EQ(r.MonthlyPayment, kUnformed);
    }
    // The largest term that fits still computes.
    EXPECT_NO_THROW(
        ComputeMonthlyPayment(Defaults([](auto& in) { in.TermInYears = 178956970; }), 135000));
    // ComparisonYears × 12 leaves the range (a very negative year count): nothing after the
    // headline is formed.
    for (int32_t years : {-178956971, std::numeric_limits<int32_t>::min()}) {
        // −178956971 × 12 = −2147483652, which is below the smallest 32-bit int; the int32 minimum
        // overflows as well.
        ComparisonResults r = Unformed();
        const Failure f = RunSteps(Defaults([&](auto& in) { in.YearsUntilSell = years; }), r);
        EXPECT_EQ(f.kind, EMathError::Kind::Overflow);
        EXPECT_EQ(f.message, "overflow in month count");
        // ComparisonYears is formed before the month count is taken, so the headline can still
        // show it.
        EXPECT_EQ(r.ComparisonYears, years);
        EXPECT_EQ(r.TotalPaidRent, kUnformed);
        EXPECT_EQ(r.AppreciatedValue, kUnformed);
    }
}

TEST(ComparisonMathErrors, AFailureLeavesNoFlagsForTheNextRun) {
    // This failing run raises the invalid flag; the runs below check that this flag does not carry
    // over.
    EXPECT_THROW(ComputeComparison(Defaults([](auto& in) { in.YearsUntilSell = 0; })), EMathError);
    // A division by zero after an invalid operation is still told apart.
    ComparisonResults r = Unformed();
    // The same r serves both runs, because RunSteps only assigns the fields it forms.
    EXPECT_EQ(RunSteps(Defaults([](auto& in) { in.InterestRate = 1e-20; }), r).kind,
              EMathError::Kind::ZeroDivide);
    EXPECT_EQ(RunSteps(Defaults([](auto& in) { in.YearsUntilSell = 0; }), r).kind,
              EMathError::Kind::InvalidOp);
}

TEST(ComparisonMathErrors, FlagsLeftBeforeTheRunChangeNothing) {
    // Every flag raised by someone else before the run: a run that computes still computes,
    // and a failure is still told apart by what its own step raised.
    const auto leftOver = [] { std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID); };
    struct Case {
        const char* name;
        ComparisonInputs inputs;
        EMathError::Kind kind;
    };
    const Case cases[] = {
        {"0 ÷ 0 months", Defaults([](auto& in) { in.YearsUntilSell = 0; }),
         EMathError::Kind::InvalidOp},
        {"a rate too small to change 1 + r", Defaults([](auto& in) { in.InterestRate = 1e-20; }),
         EMathError::Kind::ZeroDivide},
        {"a rent rising beyond the double range in the yearly loop",
         Defaults([](auto& in) { in.AnnualRentIncrease = 1e100; }), EMathError::Kind::Overflow},
        {"a home value rising beyond the double range in the yearly loop",
         Defaults([](auto& in) { in.HomeAppreciationPercentage = 1e300; }),
         EMathError::Kind::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonResults r = Unformed();
        // The flags are raised again before each run, because a failing run may clear them.
        leftOver();
        EXPECT_EQ(RunSteps(c.inputs, r).kind, c.kind);
        leftOver();
        try {
            ComputeComparison(c.inputs);
            ADD_FAILURE() << "no math error";
        } catch (const EMathError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
    leftOver();
    // A good run still computes the default saving, even though every flag was raised before it.
    const ComparisonResults r = ComputeComparison(DefaultInputs());
    EXPECT_NEAR(r.TotalSavings, 47493.728628, 5e-7);
    // Clears the flags that were raised here, so later tests start with none set.
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace tenvara
