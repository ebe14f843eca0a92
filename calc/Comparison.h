// The rent-or-buy comparison of one scenario and the texts derived from it.
#pragma once

#include <cstdint>
#include <string>

namespace tenvara {

// One scenario's ten inputs, named after the keys of the settings file.
struct ComparisonInputs {
    double CurrentRent = 0;
    double AnnualRentIncrease = 0;
    double PurchasePrice = 0;
    double DownPaymentPercentage = 0;
    int32_t TermInYears = 0;
    double InterestRate = 0;
    int32_t YearsUntilSell = 0;
    double HomeAppreciationPercentage = 0;
    double PropertyTaxRate = 0;
    double IncomeTaxRate = 0;
};

// The calculator page's defaults: 750, 2, 150000, 10, 30, 7.5, 10, 2, 1, 25.
ComparisonInputs DefaultInputs();

enum class Verdict { BuyingSaves, RentingSaves, TossUp };

struct ComparisonResults {
    double AmountBorrowed = 0;
    double MonthlyPayment = 0;
    int32_t ComparisonYears = 0;
    double TotalExpendituresBUYING = 0;
    double AppreciatedValue = 0;
    double RemainingBalance = 0;
    double TotalEquity = 0;
    double TaxSavings = 0;
    double AveragePaymentBuy = 0;
    double TotalPaidBuy = 0;
    double AveragePaymentRent = 0;
    double TotalPaidRent = 0;
    double TotalSavings = 0;
    tenvara::Verdict Verdict = tenvara::Verdict::TossUp;
};

// Working quantities of the comparison that are not among its results, kept for the steps that
// build on it.
struct ComparisonWorking {
    int32_t Months = 0;
    double DownPayment = 0;
    double PaymentsTotal = 0;
    double PropertyTaxTotal = 0;
};

// The whole comparison. Fails with EMathError (a month count of 0, an invalid operation, an
// overflow, a year count whose product with 12 leaves the 32-bit range).
ComparisonResults ComputeComparison(const ComparisonInputs& inputs);
ComparisonResults ComputeComparison(const ComparisonInputs& inputs, ComparisonWorking& working);

// The steps of ComputeComparison, in its order, for a caller that shows each result as soon as
// it is formed and keeps what was formed before a failure.
double ComputeDownPayment(const ComparisonInputs& inputs);
double ComputeAmountBorrowed(const ComparisonInputs& inputs);  // forms the down payment first
double ComputeMonthlyPayment(const ComparisonInputs& inputs, double amountBorrowed);
int32_t ComputeComparisonYears(const ComparisonInputs& inputs);
// Forms every result after ComparisonYears from the inputs and results.AmountBorrowed,
// MonthlyPayment and ComparisonYears. Each field is written as soon as it is formed, so after a
// failure `results` holds the fields formed before it.
void ComputeOutcome(const ComparisonInputs& inputs, ComparisonResults& results);
// The same, keeping the working quantities as they are formed.
void ComputeOutcome(const ComparisonInputs& inputs, ComparisonResults& results,
                    ComparisonWorking& working);

// "Comparison of Renting vs. Buying After <n> Years"
std::string Headline(int32_t comparisonYears);
// "Total Saved by BUYING", "Total Saved by RENTING" or "The benefits are toss up!"
std::string VerdictCaption(Verdict verdict);

}  // namespace tenvara
