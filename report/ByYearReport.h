// The year-by-year table written for a person, as JSON and as CSV. The CSV is also what the
// program's "Over the years" page saves.
#pragma once

#include <string>
#include <vector>

#include "calc/ByYear.h"

namespace tenvara::cli {

// The break-even sentence, then one line per holding period; amounts to the cent.
std::string ByYearText(const std::vector<YearRow>& rows);

// One JSON object: the ten inputs, BreakEvenYear (null when there is none), BreakEven (the
// sentence) and Years, one object per holding period. Numbers in shortest round-trip form.
std::string ByYearJson(const ComparisonInputs& inputs, const std::vector<YearRow>& rows);

// A header naming the fields, then one line per holding period:
// YearsUntilSell,TotalPaidBuy,TotalPaidRent,TotalSavings,RemainingBalance,TotalEquity,Verdict
std::string ByYearCsv(const std::vector<YearRow>& rows);

}  // namespace tenvara::cli
