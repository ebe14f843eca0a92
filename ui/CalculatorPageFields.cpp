#include "ui/CalculatorPageFields.h"

#include "ui/Main.h"

namespace tenvara::page {

namespace {

using In = ComparisonInputs;
using Out = ComparisonResults;
using W = TfrmMain;
constexpr auto L = Column::Left;
constexpr auto R = Column::Right;

const char* const HintExpenditures =
    "This is total you will have spent on the home which is calculated as: (monthly payment x "
    "number of months until you sell) + downpayment + property taxes until you sell";
const char* const HintRemaining =
    "This is what you will still owe on your mortgage loan at the time you plan to sell.";
const char* const HintAppreciated =
    "This is the appreciated value of your home at the time you plan to sell.";
const char* const HintEquity = "This is the equity you will own at the time you plan to sell.";
const char* const HintSavings =
    "This is the amount you will save through interest deductions on your federal taxes based "
    "upon your federal tax rate.";
const char* const HintAverageBuy =
    "Your effective monthly payment is the amount you will \"pay\" after your savings are "
    "subtracted from your costs.";
const char* const HintTotalBuy =
    "This is the total effective cost you will have paid during the comparison period.";
const char* const HintAverageRent =
    "This is the average rent payment during the time until you sell.  It accounts for the "
    "annual rent increase.";
const char* const HintTotalRent =
    "This is the total you will pay in rent payments during the comparison period.";
const char* const HintResults =
    "This is the amount you would save in this scenario by purchasing a home instead of renting.";

constexpr Field money(const char* name, const char* caption, Column column, int top, int captionTop,
                      TNumEdit* W::*member, double In::*input) {
    return {name,   caption, column, top,     captionTop, Kind::Money, Role::Input, nullptr,
            member, nullptr, input,  nullptr, nullptr,    nullptr,     nullptr};
}
constexpr Field rate(const char* name, const char* caption, int top, int captionTop,
                     TFnpNumericEdit* W::*member, double In::*input) {
    return {name,    caption, L,     top,     captionTop, Kind::Rate, Role::Input, nullptr,
            nullptr, member,  input, nullptr, nullptr,    nullptr,    nullptr};
}
constexpr Field years(const char* name, const char* caption, int top, int captionTop,
                      TFnpNumericEdit* W::*member, int32_t In::*count) {
    return {name,    caption, L,       top,   captionTop, Kind::Year, Role::Input, nullptr,
            nullptr, member,  nullptr, count, nullptr,    nullptr,    nullptr};
}
constexpr Field result(const char* name, const char* caption, Column column, int top,
                       int captionTop, Role role, const char* hint, TNumEdit* W::*member,
                       double Out::*field, QLabel* W::*captionMember = nullptr,
                       const char* captionName = nullptr) {
    return {name,   caption, column,  top,     captionTop, Kind::Money,   role,       hint,
            member, nullptr, nullptr, nullptr, field,      captionMember, captionName};
}

}  // namespace

const std::array<Field, 21>& Fields() {
    static const std::array<Field, 21> fields = {{
        money("edtCurrentRent", "Current Rent", L, 34, 38, &W::edtCurrentRent, &In::CurrentRent),
        rate("edtAnnualRentIncreasePercent", "Annual Rent Increase (%)", 58, 63,
             &W::edtAnnualRentIncreasePercent, &In::AnnualRentIncrease),
        money("edtPurchasePrice", "Purchase Price of Home", L, 82, 86, &W::edtPurchasePrice,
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

        result("edtAmountBorrowed", "Amount Borrowed", L, 130, 134, Role::Loan, nullptr,
               &W::edtAmountBorrowed, &Out::AmountBorrowed),
        // A caption without a buddy shows its text as it stands: a single ampersand.
        result("edtMonthlyPayment", "Your Monthly Payment (P&I)", L, 202, 206, Role::Loan, nullptr,
               &W::edtMonthlyPayment, &Out::MonthlyPayment),

        result("edtTotalExpendituresBUYING", "Total Expenditures if BUYING", R, 34, 38,
               Role::Outcome, HintExpenditures, &W::edtTotalExpendituresBUYING,
               &Out::TotalExpendituresBUYING),
        result("edtAppreciatedValue", "Appreciated Home Value", R, 82, 86, Role::Outcome,
               HintAppreciated, &W::edtAppreciatedValue, &Out::AppreciatedValue),
        result("edtRemainingBalance", "Remaining Mortgage Balance", R, 58, 62, Role::Outcome,
               HintRemaining, &W::edtRemainingBalance, &Out::RemainingBalance),
        result("edtTotalEquity", "Total Equity", R, 106, 110, Role::Outcome, HintEquity,
               &W::edtTotalEquity, &Out::TotalEquity),
        result("edtTaxSavings", "Savings", R, 130, 134, Role::Outcome, HintSavings,
               &W::edtTaxSavings, &Out::TaxSavings),
        result("edtAveragePaymentBuy", "Average Effective Monthly Cost", R, 154, 158, Role::Outcome,
               HintAverageBuy, &W::edtAveragePaymentBuy, &Out::AveragePaymentBuy),
        result("edtTotalPaidBuy", "Total Effective Cost if BUYING", R, 178, 182, Role::Outcome,
               HintTotalBuy, &W::edtTotalPaidBuy, &Out::TotalPaidBuy),
        result("edtAveragePaymentRent", "Average Monthly Rent Payment", R, 226, 230, Role::Outcome,
               HintAverageRent, &W::edtAveragePaymentRent, &Out::AveragePaymentRent),
        result("edtTotalPaidRent", "Total Cost if RENTING", R, 250, 254, Role::Outcome,
               HintTotalRent, &W::edtTotalPaidRent, &Out::TotalPaidRent),
        // Its caption is the verdict, which the recalculation rewrites.
        result("edtTotalSavings", "Total Saved by BUYING", R, 274, 278, Role::Outcome, HintResults,
               &W::edtTotalSavings, &Out::TotalSavings, &W::lblResults, "lblResults"),
    }};
    return fields;
}

}  // namespace tenvara::page
