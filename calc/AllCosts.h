// The "All costs" layer over the comparison: what buying costs on top of the loan (closing and
// selling costs, upkeep) and what the buyer's cash would have earned invested instead. With its
// four inputs at 0 every figure equals the comparison's.
#pragma once

#include <cstdint>

#include "calc/Comparison.h"

namespace tenvara {

// Percentages; 0 leaves the comparison as it is.
struct AllCostsInputs {
    double ClosingCostsPercentage = 0;      // of PurchasePrice, paid when buying
    double SellingCostsPercentage = 0;      // of AppreciatedValue, paid at the sale
    double UpkeepPercentage = 0;            // of the value at the start of each year, yearly
    double InvestmentReturnPercentage = 0;  // yearly, on the cash paid at purchase

    friend bool operator==(const AllCostsInputs&, const AllCostsInputs&) = default;
};

// Whether any of the four is other than 0.
bool HasAllCosts(const AllCostsInputs& costs);

struct AllCostsResults {
    double ClosingCosts = 0;
    double UpkeepTotal = 0;
    double SellingCosts = 0;
    double ForgoneReturn = 0;
    double TotalPaidBuyAllCosts = 0;
    double AveragePaymentBuyAllCosts = 0;
    double TotalSavingsAllCosts = 0;
    Verdict VerdictAllCosts = Verdict::TossUp;
};

// The layer's steps, after a comparison of `inputs` that computed. Each field is written as
// soon as it is formed; a step that fails throws EMathError naming its quantity, and `results`
// keeps what was formed before it.
void ComputeAllCosts(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                     const ComparisonResults& comparison, const ComparisonWorking& working,
                     AllCostsResults& results);

// The comparison and the layer over it, for a caller that needs both or neither.
struct AllCostsComparison {
    ComparisonResults Comparison;
    AllCostsResults AllCosts;
};
AllCostsComparison ComputeAllCostsComparison(const ComparisonInputs& inputs,
                                             const AllCostsInputs& costs);

}  // namespace tenvara
