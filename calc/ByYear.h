// The comparison year by year: for every holding period from 1 to the loan term, the full
// comparison as if the household sold after that many years, and the year from which buying
// stays cheaper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"
#include "calc/Exceptions.h"

namespace tenvara {

// Longest loan term the table covers; beyond it the table would only grow, not inform.
inline constexpr int32_t kMaxByYearTerm = 100;

// A loan term beyond kMaxByYearTerm.
class ETermTooLong : public Exception {
public:
    using Exception::Exception;
};

struct YearRow {
    int32_t YearsUntilSell = 0;
    ComparisonResults Results;
    AllCostsResults AllCosts;  // with all four costs at 0, the comparison's own figures
};

// The comparison and its all-costs layer with YearsUntilSell = 1, 2, ... TermInYears; empty for
// a term below 1. Fails with the EMathError of the first year that does not compute, or
// ETermTooLong.
std::vector<YearRow> ComputeByYear(const ComparisonInputs& inputs,
                                   const AllCostsInputs& costs = {});

enum class BreakEvenKind {
    NoYears,              // the table is empty
    BuyingFromFirstYear,  // buying is cheaper for every holding period
    BuyingFromYear,       // buying is cheaper from Year on, and not in the year before
    BuyingOnlyShorter,    // buying is cheaper for some periods, but not for the longest
    RentingThroughout,    // renting is cheaper for every holding period
    BuyingNeverCheaper,   // buying is never cheaper, and some periods are toss-ups
};

struct BreakEven {
    BreakEvenKind Kind = BreakEvenKind::NoYears;
    int32_t Year = 0;      // the break-even year for BuyingFromFirstYear and BuyingFromYear
    int32_t LastYear = 0;  // the longest holding period of the table
};

// The first holding period from which buying stays cheaper, all costs counted
// (TotalPaidBuyAllCosts < TotalPaidRent), for every longer period in the table. A toss-up does
// not count as cheaper.
BreakEven FindBreakEven(const std::vector<YearRow>& rows);

// "Buying becomes cheaper if you stay 4 years or more." and its kin, one for each kind; with
// allCosts, "With all costs, buying becomes cheaper ...".
std::string BreakEvenSentence(const BreakEven& breakEven, bool allCosts = false);

}  // namespace tenvara
