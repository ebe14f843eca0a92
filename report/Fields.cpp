/*
 * Tables that tie each comparison input, result, cost and all-costs result to its name, option and
 * label through pointers to members, so reports and option parsing can walk one list instead of
 * naming each field. Input and result rows carry two member pointers with exactly one set: `real`
 * for doubles, `count` for 32-bit year counts. The Parse and Append helpers pick the branch by
 * testing `real`. The order of each table is the order in which the fields are written.
 */
#include "report/Fields.h"

namespace tenvara::cli {

using In = ComparisonInputs;
using Out = ComparisonResults;

// Rent and its yearly increase come before the price here, unlike the struct. `amount` is true
// only for the rent and the price, which HumanReport shows to the cent by reading `real` directly,
// so an amount row must keep `real` set.
const std::array<InputField, 10> kInputFields = {{
    {"CurrentRent", "--rent", "Current monthly rent", &In::CurrentRent, nullptr, true},
    {"AnnualRentIncrease", "--rent-increase", "Annual rent increase (%)", &In::AnnualRentIncrease,
     nullptr, false},
    {"PurchasePrice", "--price", "Purchase price", &In::PurchasePrice, nullptr, true},
    {"DownPaymentPercentage", "--down-payment", "Down payment (%)", &In::DownPaymentPercentage,
     nullptr, false},
    {"TermInYears", "--term", "Term of the loan (years)", nullptr, &In::TermInYears, false},
    {"InterestRate", "--rate", "Interest rate (%)", &In::InterestRate, nullptr, false},
    {"YearsUntilSell", "--years", "Years until selling", nullptr, &In::YearsUntilSell, false},
    {"HomeAppreciationPercentage", "--appreciation", "Annual appreciation (%)",
     &In::HomeAppreciationPercentage, nullptr, false},
    {"PropertyTaxRate", "--property-tax", "Property tax rate (%)", &In::PropertyTaxRate, nullptr,
     false},
    {"IncomeTaxRate", "--tax-bracket", "Income tax bracket (%)", &In::IncomeTaxRate, nullptr,
     false},
}};

// ComparisonYears is the only result read through `count`, so it prints without decimals in every
// report.
const std::array<ResultField, 13> kResultFields = {{
    {"AmountBorrowed", "Amount borrowed", &Out::AmountBorrowed, nullptr},
    {"MonthlyPayment", "Monthly payment", &Out::MonthlyPayment, nullptr},
    {"ComparisonYears", "Years compared", nullptr, &Out::ComparisonYears},
    {"TotalExpendituresBUYING", "Total expenditures buying", &Out::TotalExpendituresBUYING,
     nullptr},
    {"AppreciatedValue", "Appreciated value", &Out::AppreciatedValue, nullptr},
    {"RemainingBalance", "Remaining balance", &Out::RemainingBalance, nullptr},
    {"TotalEquity", "Total equity", &Out::TotalEquity, nullptr},
    {"TaxSavings", "Tax savings", &Out::TaxSavings, nullptr},
    {"AveragePaymentBuy", "Average monthly cost buying", &Out::AveragePaymentBuy, nullptr},
    {"TotalPaidBuy", "Total paid buying", &Out::TotalPaidBuy, nullptr},
    {"AveragePaymentRent", "Average monthly rent", &Out::AveragePaymentRent, nullptr},
    {"TotalPaidRent", "Total paid renting", &Out::TotalPaidRent, nullptr},
    {"TotalSavings", "Total saved", &Out::TotalSavings, nullptr},
}};

// Each cost is a double, so unlike InputField there is no count branch to choose.
const std::array<CostField, 4> kCostFields = {{
    {"ClosingCostsPercentage", "--closing-costs", "Closing costs (%)",
     &AllCostsInputs::ClosingCostsPercentage},
    {"SellingCostsPercentage", "--selling-costs", "Selling costs (%)",
     &AllCostsInputs::SellingCostsPercentage},
    {"UpkeepPercentage", "--upkeep", "Upkeep per year (%)", &AllCostsInputs::UpkeepPercentage},
    {"InvestmentReturnPercentage", "--investment-return", "Return on the cash (%)",
     &AllCostsInputs::InvestmentReturnPercentage},
}};

// VerdictAllCosts is an enum, not an amount, so the reports write it apart from this table.
const std::array<AllCostsResultField, 7> kAllCostsResultFields = {{
    {"ClosingCosts", "Closing costs", &AllCostsResults::ClosingCosts},
    {"UpkeepTotal", "Upkeep", &AllCostsResults::UpkeepTotal},
    {"SellingCosts", "Selling costs", &AllCostsResults::SellingCosts},
    {"ForgoneReturn", "Return the cash could earn", &AllCostsResults::ForgoneReturn},
    {"TotalPaidBuyAllCosts", "Total paid buying, all costs",
     &AllCostsResults::TotalPaidBuyAllCosts},
    {"AveragePaymentBuyAllCosts", "Average monthly, all costs",
     &AllCostsResults::AveragePaymentBuyAllCosts},
    {"TotalSavingsAllCosts", "Total saved, all costs", &AllCostsResults::TotalSavingsAllCosts},
}};

// ParseReal writes through the member pointer only on success, so a rejected text leaves the
// earlier value, such as a default, in place.
ParseError ParseCost(const CostField& field, std::string_view text, AllCostsInputs& costs) {
    return ParseReal(text, costs.*field.value);
}

void AppendCost(std::string& out, const CostField& field, const AllCostsInputs& costs) {
    AppendShortest(out, costs.*field.value);
}

// A null `real` marks a year count, read with ParseCount, which refuses fractions such as "2.5".
ParseError ParseInput(const InputField& field, std::string_view text, ComparisonInputs& inputs) {
    return field.real ? ParseReal(text, inputs.*field.real) : ParseCount(text, inputs.*field.count);
}

// TermInYears 30 writes "30", while a rate of 7.5 writes "7.5" in shortest round-trip form.
void AppendInput(std::string& out, const InputField& field, const ComparisonInputs& inputs) {
    if (field.real) {
        AppendShortest(out, inputs.*field.real);
    } else {
        AppendInteger(out, inputs.*field.count);
    }
}

void AppendResult(std::string& out, const ResultField& field, const ComparisonResults& results) {
    if (field.real) {
        AppendShortest(out, results.*field.real);
    } else {
        AppendInteger(out, results.*field.count);
    }
}

// The return after the switch is reached only by a value that is none of the three enumerators.
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "BuyingSaves";
        case Verdict::RentingSaves:
            return "RentingSaves";
        case Verdict::TossUp:
            return "TossUp";
    }
    return "";
}

}  // namespace tenvara::cli
