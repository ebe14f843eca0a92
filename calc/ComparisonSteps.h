// Steps that the comparison and the all-costs layer share, so that each formula is written
// once and both see the same doubles.
#pragma once

#include <cstdint>

#include "calc/Comparison.h"
#include "calc/FloatingPoint.h"

namespace tenvara::steps {

using X = long double;

inline constexpr auto PercentOf = [](X percent, X value) { return percent / 100 * value; };
inline constexpr auto Sum = [](X a, X b) { return a + b; };

// The home's value year by year, from the purchase price: each year gains the appreciation on
// its value at the start of that year. atYearStart(value) runs after the year's gain is formed
// and before the value grows by it, atYearEnd() after; what a caller forms there keeps the order
// of steps the comparison has always had, and so its errors.
template <typename AtYearStart, typename AtYearEnd>
inline double HomeValueOverYears(double purchasePrice, double appreciation, int32_t years,
                                 AtYearStart atYearStart, AtYearEnd atYearEnd) {
    double value = purchasePrice;
    for (int32_t year = 0; year < years; ++year) {
        const double gain = fp::Step("AppreciatedValue", PercentOf, appreciation, value);
        atYearStart(value);
        value = fp::Step("AppreciatedValue", Sum, value, gain);
        atYearEnd();
    }
    return value;
}

struct Settlement {
    double savings;
    tenvara::Verdict verdict;
};

// How much the cheaper course saves and which one it is; a toss-up only when the two totals
// are exactly equal. `savings` names the quantity in a math error.
Settlement Settle(const char* savings, double buy, double rent);

}  // namespace tenvara::steps
