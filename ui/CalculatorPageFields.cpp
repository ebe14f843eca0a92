/*
 * Builds the 21-row table of the "Rent or Buy?" page: nine inputs, two loan results, then ten
 * outcome results. Four constexpr helpers fill the fifteen-member Field aggregate so that each row
 * sets only the members its kind needs and leaves the rest null. A reader tells a money box from a
 * rate or year box, and an amount from a year count, by which member pointer is set. The table is
 * a function-local static returned by reference, and Fields is a friend of TfrmMain, so it may
 * name the window's private boxes.
 */
#include "ui/CalculatorPageFields.h"

#include "ui/Main.h"

namespace tenvara::page {

namespace {

using In = ComparisonInputs;
using Out = ComparisonResults;
using W = TfrmMain;
// Short names so that each row fits; rate and year boxes always stand in the left column, so their
// helpers take no column.
constexpr auto kLeft = Column::Left;
constexpr auto kRight = Column::Right;

// Only outcome rows carry a hint; the input helpers and the two loan rows leave it null.
const char* const kHintExpenditures =
    "This is total you will have spent on the home which is calculated as: (monthly payment x "
    "number of months until you sell) + downpayment + property taxes until you sell";
const char* const kHintRemaining =
    "This is what you will still owe on your mortgage loan at the time you plan to sell.";
const char* const kHintAppreciated =
    "This is the appreciated value of your home at the time you plan to sell.";
const char* const kHintEquity = "This is the equity you will own at the time you plan to sell.";
const char* const kHintSavings =
    "This is the amount you will save through interest deductions on your federal taxes based "
    "upon your federal tax rate.";
const char* const kHintAverageBuy =
    "Your effective monthly payment is the amount you will \"pay\" after your savings are "
    "subtracted from your costs.";
const char* const kHintTotalBuy =
    "This is the total effective cost you will have paid during the comparison period.";
const char* const kHintAverageRent =
    "This is the average rent payment during the time until you sell.  It accounts for the "
    "annual rent increase.";
// The same text is written out again for the renting total on the "All costs" page, so a change
// here leaves that page's hint as it was.
const char* const kHintTotalRent =
    "This is the total you will pay in rent payments during the comparison period.";
const char* const kHintResults =
    "This is the amount you would save in this scenario by purchasing a home instead of renting.";

// An input amount: the box is a TNumEdit, so only the money member is set, and the value lands in
// a double of ComparisonInputs.
constexpr Field money(const char* name, const char* caption, Column column, int top, int captionTop,
                      TNumEdit* W::*member, double In::*input) {
    // The braces fill Field's members by position in declaration order, so a change to Field's
    // members means changing all four helpers; several members share the type const char*, and a
    // swap among them still compiles.
    return {name,   caption, column, top,     captionTop, Kind::Money, Role::Input, nullptr,
            member, nullptr, input,  nullptr, nullptr,    nullptr,     nullptr};
}
// A rate is a TFnpNumericEdit in the left column whose value is a double of ComparisonInputs.
constexpr Field rate(const char* name, const char* caption, int top, int captionTop,
                     TFnpNumericEdit* W::*member, double In::*input) {
    return {name,    caption, kLeft, top,     captionTop, Kind::Rate, Role::Input, nullptr,
            nullptr, member,  input, nullptr, nullptr,    nullptr,    nullptr};
}
// The only helper that sets count instead of input, since the year counts are int32_t members of
// ComparisonInputs.
constexpr Field years(const char* name, const char* caption, int top, int captionTop,
                      TFnpNumericEdit* W::*member, int32_t In::*count) {
    return {name,    caption, kLeft,   top,   captionTop, Kind::Year, Role::Input, nullptr,
            nullptr, member,  nullptr, count, nullptr,    nullptr,    nullptr};
}
// Every result is a Money box held in a TNumEdit; role chooses Loan or Outcome. The caption member
// and its name default to null and are given only for a caption the window rewrites, which in this
// table is the last row alone.
constexpr Field result(const char* name, const char* caption, Column column, int top,
                       int captionTop, Role role, const char* hint, TNumEdit* W::*member,
                       double Out::*field, QLabel* W::*captionMember = nullptr,
                       const char* captionName = nullptr) {
    return {name,   caption, column,  top,     captionTop, Kind::Money,   role,       hint,
            member, nullptr, nullptr, nullptr, field,      captionMember, captionName};
}

}  // namespace

const std::array<Field, 21>& Fields() {
    // Built on the first call and kept from then on. Row order is not screen order: the left
    // column runs 34, 58, 82, 106, 130, 154 and so on in 24-pixel steps, with the loan rows at 130
    // and 202 between the inputs. On the right, Appreciated Home Value at 82 is listed before
    // Remaining Mortgage Balance at 58. Caption tops sit 3 to 5 pixels below their box tops.
    static const std::array<Field, 21> fields = {{
        money("edtCurrentRent", "Current Rent", kLeft, 34, 38, &W::edtCurrentRent,
              &In::CurrentRent),
        rate("edtAnnualRentIncreasePercent", "Annual Rent Increase (%)", 58, 63,
             &W::edtAnnualRentIncreasePercent, &In::AnnualRentIncrease),
        money("edtPurchasePrice", "Purchase Price of Home", kLeft, 82, 86, &W::edtPurchasePrice,
              &In::PurchasePrice),
        rate("edtDownpaymentPercent", "Down Payment Percentage (%)", 106, 109,
             &W::edtDownpaymentPercent, &In::DownPaymentPercentage),
        years("edtTermYears", "Term of Mortgage Loan in Years", 154, 158, &W::edtTermYears,
              &In::TermInYears),
        rate("edtInterestRate", "Interest Rate on Mortgage (%)", 178, 182, &W::edtInterestRate,
             &In::InterestRate),
        years("edtYearsUntilSell", "Years You Will Own Before Selling", 226, 230,
              &W::edtYearsUntilSell, &In::YearsUntilSell),
        rate("edtAppreciationRate", "Annual Home Appreciation Rate (%)", 250, 255,
             &W::edtAppreciationRate, &In::HomeAppreciationPercentage),
        rate("edtPropertyTaxRate", "Annual Property Tax Rate (%)", 274, 278, &W::edtPropertyTaxRate,
             &In::PropertyTaxRate),

        result("edtAmountBorrowed", "Amount Borrowed", kLeft, 130, 134, Role::Loan, nullptr,
               &W::edtAmountBorrowed, &Out::AmountBorrowed),
        // A caption without a buddy shows its text as it stands: a single ampersand.
        result("edtMonthlyPayment", "Your Monthly Payment (P&I)", kLeft, 202, 206, Role::Loan,
               nullptr, &W::edtMonthlyPayment, &Out::MonthlyPayment),

        result("edtTotalExpendituresBUYING", "Total Expenditures if BUYING", kRight, 34, 38,
               Role::Outcome, kHintExpenditures, &W::edtTotalExpendituresBUYING,
               &Out::TotalExpendituresBUYING),
        result("edtAppreciatedValue", "Appreciated Home Value", kRight, 82, 86, Role::Outcome,
               kHintAppreciated, &W::edtAppreciatedValue, &Out::AppreciatedValue),
        result("edtRemainingBalance", "Remaining Mortgage Balance", kRight, 58, 62, Role::Outcome,
               kHintRemaining, &W::edtRemainingBalance, &Out::RemainingBalance),
        result("edtTotalEquity", "Total Equity", kRight, 106, 110, Role::Outcome, kHintEquity,
               &W::edtTotalEquity, &Out::TotalEquity),
        result("edtTaxSavings", "Savings", kRight, 130, 134, Role::Outcome, kHintSavings,
               &W::edtTaxSavings, &Out::TaxSavings),
        result("edtAveragePaymentBuy", "Average Effective Monthly Cost", kRight, 154, 158,
               Role::Outcome, kHintAverageBuy, &W::edtAveragePaymentBuy, &Out::AveragePaymentBuy),
        result("edtTotalPaidBuy", "Total Effective Cost if BUYING", kRight, 178, 182, Role::Outcome,
               kHintTotalBuy, &W::edtTotalPaidBuy, &Out::TotalPaidBuy),
        result("edtAveragePaymentRent", "Average Monthly Rent Payment", kRight, 226, 230,
               Role::Outcome, kHintAverageRent, &W::edtAveragePaymentRent,
               &Out::AveragePaymentRent),
        result("edtTotalPaidRent", "Total Cost if RENTING", kRight, 250, 254, Role::Outcome,
               kHintTotalRent, &W::edtTotalPaidRent, &Out::TotalPaidRent),
        // Its caption is the verdict, which the recalculation rewrites.
        result("edtTotalSavings", "Total Saved by BUYING", kRight, 274, 278, Role::Outcome,
               kHintResults, &W::edtTotalSavings, &Out::TotalSavings, &W::lblResults, "lblResults"),
    }};
    // Each call returns the same array. Its pointers are to members, not to widgets, so one table
    // serves any TfrmMain and is applied to a window with ->*.
    return fields;
}

}  // namespace tenvara::page
