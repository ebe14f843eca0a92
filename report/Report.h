// One scenario written for a person or as JSON.
#pragma once

#include <string>
#include <string_view>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"

namespace tenvara::cli {

// Every input and result, the headline and the verdict caption; amounts to the cent. The
// all-costs inputs and results follow only when one of the four costs is not 0.
std::string HumanReport(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                        const AllCostsComparison& results);

// One JSON object: the ten inputs, the four costs and every result under its own name, Verdict,
// the all-costs results, VerdictAllCosts, Headline and Caption. Numbers in shortest round-trip
// form.
std::string JsonReport(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                       const AllCostsComparison& results);

// `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);

// The inputs and, in place of the results, the reason the computation failed.
std::string JsonFailure(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                        const std::string& error);

}  // namespace tenvara::cli
