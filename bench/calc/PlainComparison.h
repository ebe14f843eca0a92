// The comparison's formulas written plainly, as the yardstick of the engine's speed: extended
// precision, each quantity rounded to double and checked with isfinite, no floating-point flag
// handling. A non-finite quantity throws std::range_error naming it; the kind of error is not
// told apart.
#pragma once

#include "calc/Comparison.h"

namespace tenvara::bench {

ComparisonResults PlainComparison(const ComparisonInputs& inputs);

}  // namespace tenvara::bench
