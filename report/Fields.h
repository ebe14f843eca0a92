// The inputs and results of a comparison by name, in the order the companion writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"
#include "report/NumberText.h"

namespace tenvara::cli {

struct InputField {
    const char* name;                // the ComparisonInputs field, also the CSV column and JSON key
    const char* option;              // the command-line option
    const char* label;               // as a person reads it
    double ComparisonInputs::*real;  // set for amounts and rates
    int32_t ComparisonInputs::*count;  // set for year counts
    bool amount;                       // shown to the cent
};

extern const std::array<InputField, 10> kInputFields;

// Reads `text` into the field of `inputs`.
ParseError ParseInput(const InputField& field, std::string_view text, ComparisonInputs& inputs);
void AppendInput(std::string& out, const InputField& field, const ComparisonInputs& inputs);

struct ResultField {
    const char* name;   // the ComparisonResults field
    const char* label;  // as a person reads it
    double ComparisonResults::*real;
    int32_t ComparisonResults::*count;
};

// Every ComparisonResults field but Verdict, in the order of the results table.
extern const std::array<ResultField, 13> kResultFields;

void AppendResult(std::string& out, const ResultField& field, const ComparisonResults& results);

// The four inputs of the all-costs layer, percentages that default to 0.
struct CostField {
    const char* name;    // the AllCostsInputs field, also the CSV column and JSON key
    const char* option;  // the command-line option
    const char* label;   // as a person reads it
    double AllCostsInputs::*value;
};

extern const std::array<CostField, 4> kCostFields;

ParseError ParseCost(const CostField& field, std::string_view text, AllCostsInputs& costs);
void AppendCost(std::string& out, const CostField& field, const AllCostsInputs& costs);

struct AllCostsResultField {
    const char* name;   // the AllCostsResults field
    const char* label;  // as a person reads it
    double AllCostsResults::*value;
};

// Every AllCostsResults field but VerdictAllCosts, in the order they are formed.
extern const std::array<AllCostsResultField, 7> kAllCostsResultFields;

// "BuyingSaves", "RentingSaves" or "TossUp".
const char* VerdictName(Verdict verdict);

}  // namespace tenvara::cli
