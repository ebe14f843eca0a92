// Batch mode: scenarios as CSV on one stream, their results as CSV on another, one row at a
// time so that memory stays flat however many rows come in.
#pragma once

#include <cstdio>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"

namespace tenvara::cli {

// Reads a header naming input columns by their ComparisonInputs and AllCostsInputs field names
// (any order; a missing column takes its value from `defaults` or `costDefaults`), then one
// scenario per line. Writes a header and one row per scenario: the ten inputs, the four costs,
// the results with Verdict, the all-costs results with VerdictAllCosts, and Error (empty, or
// why the row failed). Returns the exit status: 0 when every row computed, 1 when any failed,
// 2 for a header that names an unknown column (the message goes to `errors`).
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* errors, const ComparisonInputs& defaults,
             const AllCostsInputs& costDefaults = {});

}  // namespace tenvara::cli
