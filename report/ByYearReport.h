// The year-by-year table written for a person, as JSON and as CSV. The CSV is also what the
// program's "Over the years" page saves.
#pragma once

#include <string>
#include <vector>

#include "calc/ByYear.h"

namespace tenvara::cli {

// The cost of buying, the amount saved and the verdict are those with all costs counted, which
// are the comparison's own when all four costs are 0; when any is not, the headings and names
// say so (TotalPaidBuyAllCosts, TotalSavingsAllCosts, VerdictAllCosts).

// The break-even sentence, then one line per holding period; amounts to the cent.
std::string ByYearText(const std::vector<YearRow>& rows, const AllCostsInputs& costs = {});

// One JSON object: the ten inputs, the four costs, BreakEvenYear (null when there is none),
// BreakEven (the sentence) and Years, one object per holding period. Numbers in shortest
// round-trip form.
std::string ByYearJson(const ComparisonInputs& inputs, const std::vector<YearRow>& rows,
                       const AllCostsInputs& costs = {});

// A header naming the fields, then one line per holding period:
// YearsUntilSell,TotalPaidBuy,TotalPaidRent,TotalSavings,RemainingBalance,TotalEquity,Verdict
std::string ByYearCsv(const std::vector<YearRow>& rows, const AllCostsInputs& costs = {});

}  // namespace tenvara::cli
