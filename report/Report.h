// One scenario written for a person or as JSON.
#pragma once

#include <string>
#include <string_view>

#include "calc/Comparison.h"

namespace tenvara::cli {

// Every input and result, the headline and the verdict caption; amounts to the cent.
std::string HumanReport(const ComparisonInputs& inputs, const ComparisonResults& results);

// One JSON object: the ten inputs and every result under its own name, Verdict, Headline and
// Caption. Numbers in shortest round-trip form.
std::string JsonReport(const ComparisonInputs& inputs, const ComparisonResults& results);

// `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);

// The inputs and, in place of the results, the reason the computation failed.
std::string JsonFailure(const ComparisonInputs& inputs, const std::string& error);

}  // namespace tenvara::cli
