// The comparison's second worked example: a dearer home, no appreciation, a higher rate.
#pragma once

#include "calc/Comparison.h"

namespace tenvara::test {

inline ComparisonInputs Example2() {
    ComparisonInputs in;
    in.CurrentRent = 500;
    in.AnnualRentIncrease = 3;
    in.PurchasePrice = 300000;
    in.DownPaymentPercentage = 20;
    in.TermInYears = 30;
    in.InterestRate = 9;
    in.YearsUntilSell = 10;
    in.HomeAppreciationPercentage = 0;
    in.PropertyTaxRate = 1.5;
    in.IncomeTaxRate = 28;
    return in;
}

}  // namespace tenvara::test
