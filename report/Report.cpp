/*
 * Builds the reports for one scenario from the field tables: a column-aligned text for a person, a
 * JSON object, and a JSON object that carries an error in place of results. Each writer walks the
 * inputs, the costs in JSON, then the results, so the key order follows the tables. JSON is
 * assembled by hand; every member line but the last ends with ",\n", so each writer closes its
 * final key with "\n}\n" instead.
 */
#include "report/Report.h"

#include <string_view>

#include "report/Fields.h"
#include "report/NumberText.h"

namespace tenvara::cli {

namespace {

void AppendLine(std::string& out, std::string_view label, std::string_view value) {
    constexpr std::size_t kLabelWidth = 30;
    constexpr std::size_t kValueWidth = 16;
    out.append(label);
    // Labels shorter than 30 are padded to 30 characters, longer ones get one space. Values are
    // right-aligned in 16 columns, so "300000.00" (9 characters) gets 7 spaces before it; a longer
    // value pushes the line out rather than being cut.
    out.append(label.size() < kLabelWidth ? kLabelWidth - label.size() : 1, ' ');
    if (value.size() < kValueWidth) out.append(kValueWidth - value.size(), ' ');
    out.append(value);
    out += '\n';
}

void AppendJsonKey(std::string& out, std::string_view key) {
    out += "  ";
    AppendJsonString(out, key);
    out += ": ";
}

// Every line ends with a comma because both callers append more keys after the inputs.
void AppendJsonInputs(std::string& out, const ComparisonInputs& inputs,
                      const AllCostsInputs& costs) {
    for (const InputField& field : kInputFields) {
        AppendJsonKey(out, field.name);
        AppendInput(out, field, inputs);
        out += ",\n";
    }
    for (const CostField& field : kCostFields) {
        AppendJsonKey(out, field.name);
        AppendCost(out, field, costs);
        out += ",\n";
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string HumanReport(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                        const AllCostsComparison& both) {
    const ComparisonResults& results = both.Comparison;
    std::string out = Headline(results.ComparisonYears);
    out += "\n\n";
    std::string value;
    for (const InputField& field : kInputFields) {
        value.clear();
        // Amount inputs read `real` directly and are shown to the cent; the other inputs keep
        // their shortest or integer form.
        if (field.amount) {
            AppendCents(value, inputs.*field.real);
        } else {
            AppendInput(value, field, inputs);
        }
        AppendLine(out, field.label, value);
    }
    out += '\n';
    for (const ResultField& field : kResultFields) {
        value.clear();
        if (field.real) {
            AppendCents(value, results.*field.real);
        } else {
            AppendInteger(value, results.*field.count);
        }
        // The amount saved stands under the verdict caption, as on the calculator page.
        const bool saved = field.real == &ComparisonResults::TotalSavings;
        // The row is picked by comparing member pointers, so changing its label in the table does
        // not change which row takes the caption.
        AppendLine(out, saved ? VerdictCaption(results.Verdict) : field.label, value);
    }
    // HasAllCosts decides whether the all-costs section is written; without it the report ends
    // after the plain results.
    if (!HasAllCosts(costs)) return out;

    out += "\nWith all costs\n\n";
    for (const CostField& field : kCostFields) {
        value.clear();
        AppendCost(value, field, costs);
        AppendLine(out, field.label, value);
    }
    out += '\n';
    const AllCostsResults& all = both.AllCosts;
    for (const AllCostsResultField& field : kAllCostsResultFields) {
        value.clear();
        AppendCents(value, all.*field.value);
        std::string label = field.label;
        if (field.value == &AllCostsResults::UpkeepTotal)
            label += " over " + std::to_string(results.ComparisonYears) + " years";
        if (field.value == &AllCostsResults::TotalSavingsAllCosts)
            label = VerdictCaption(all.VerdictAllCosts);
        AppendLine(out, label, value);
    }
    return out;
}

std::string JsonReport(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                       const AllCostsComparison& both) {
    // Unlike HumanReport, the all-costs results are always included and numbers are written
    // unrounded.
    const ComparisonResults& results = both.Comparison;
    std::string out = "{\n";
    AppendJsonInputs(out, inputs, costs);
    for (const ResultField& field : kResultFields) {
        AppendJsonKey(out, field.name);
        AppendResult(out, field, results);
        out += ",\n";
    }
    AppendJsonKey(out, "Verdict");
    AppendJsonString(out, VerdictName(results.Verdict));
    out += ",\n";
    for (const AllCostsResultField& field : kAllCostsResultFields) {
        AppendJsonKey(out, field.name);
        AppendShortest(out, both.AllCosts.*field.value);
        out += ",\n";
    }
    AppendJsonKey(out, "VerdictAllCosts");
    AppendJsonString(out, VerdictName(both.AllCosts.VerdictAllCosts));
    out += ",\n";
    AppendJsonKey(out, "Headline");
    AppendJsonString(out, Headline(results.ComparisonYears));
    out += ",\n";
    AppendJsonKey(out, "Caption");
    AppendJsonString(out, VerdictCaption(results.Verdict));
    out += "\n}\n";
    return out;
}

// The inputs are still written so a reader can tell which scenario the Error belongs to.
std::string JsonFailure(const ComparisonInputs& inputs, const AllCostsInputs& costs,
                        const std::string& error) {
    std::string out = "{\n";
    AppendJsonInputs(out, inputs, costs);
    AppendJsonKey(out, "Error");
    AppendJsonString(out, error);
    out += "\n}\n";
    return out;
}

}  // namespace tenvara::cli
