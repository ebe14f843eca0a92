/*
 * Writes the year-by-year rows in three forms, text, JSON and CSV, all driven by one table of five
 * columns. Each column carries its field name, its heading and, where it changes with the extra
 * costs, a second name and heading. HasAllCosts picks which pair every writer uses, so the three
 * forms name the same values. The verdict column follows the table's columns and is read from the
 * all-costs verdict in every form.
 */
#include "report/ByYearReport.h"

#include <array>
#include <string_view>

#include "report/Fields.h"
#include "report/NumberText.h"
#include "report/Report.h"

namespace tenvara::cli {

namespace {

// The table's columns after the holding period, in order.
struct Column {
    const char* name;   // the field
    const char* label;  // the heading of the text table
    // The same with all costs counted, for a column that changes with them; else nullptr.
    const char* allCostsName;
    const char* allCostsLabel;
    // A plain function pointer, so each entry's lambda must capture nothing.
    double (*value)(const YearRow& row);

    // Falls back to the plain name when there is no all-costs one: TotalPaidRent stays
    // TotalPaidRent even with costs counted.
    const char* Name(bool allCosts) const { return allCosts && allCostsName ? allCostsName : name; }
    const char* Label(bool allCosts) const {
        return allCosts && allCostsLabel ? allCostsLabel : label;
    }
};

// The order here is the order of the columns in every output; the verdict column comes after them.
const std::array<Column, 5> kColumns = {{
    {"TotalPaidBuy", "Cost if buying", "TotalPaidBuyAllCosts", "Buying, all costs",
     [](const YearRow& r) { return r.AllCosts.TotalPaidBuyAllCosts; }},
    {"TotalPaidRent", "Cost if renting", nullptr, nullptr,
     [](const YearRow& r) { return r.Results.TotalPaidRent; }},
    {"TotalSavings", "Saved", "TotalSavingsAllCosts", "Saved, all costs",
     [](const YearRow& r) { return r.AllCosts.TotalSavingsAllCosts; }},
    {"RemainingBalance", "Balance owed", nullptr, nullptr,
     [](const YearRow& r) { return r.Results.RemainingBalance; }},
    {"TotalEquity", "Equity", nullptr, nullptr,
     [](const YearRow& r) { return r.Results.TotalEquity; }},
}};

const char* VerdictKey(bool allCosts) { return allCosts ? "VerdictAllCosts" : "Verdict"; }

const char* CheaperText(Verdict verdict) {
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "buying";
        case Verdict::RentingSaves:
            return "renting";
        case Verdict::TossUp:
            return "toss-up";
    }
    // Reached only for a value outside the three enumerators; the Cheaper cell is then left blank.
    return "";
}

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
    // Pads on the left to right-align; a text at or over the width is written whole and not cut,
    // so the rest of that line shifts.
    if (text.size() < width) out.append(width - text.size(), ' ');
    out.append(text);
}

}  // namespace

std::string ByYearText(const std::vector<YearRow>& rows, const AllCostsInputs& costs) {
    constexpr std::size_t kYearWidth = 5;
    const bool allCosts = HasAllCosts(costs);
    // Room for the longer headings of the all-costs columns.
    const std::size_t amountWidth = allCosts ? 19 : 17;
    std::string out = BreakEvenSentence(FindBreakEven(rows), allCosts);
    out += "\n\n";
    AppendRight(out, "Years", kYearWidth);
    for (const Column& column : kColumns) AppendRight(out, column.Label(allCosts), amountWidth);
    out += "  Cheaper\n";
    std::string value;
    for (const YearRow& row : rows) {
        value.clear();
        AppendInteger(value, row.YearsUntilSell);
        AppendRight(out, value, kYearWidth);
        for (const Column& column : kColumns) {
            value.clear();
            AppendCents(value, column.value(row));
            AppendRight(out, value, amountWidth);
        }
        out += "  ";
        // Read from the all-costs verdict in both cases; per the header this is the comparison's
        // own verdict when all four costs are 0.
        out += CheaperText(row.AllCosts.VerdictAllCosts);
        out += '\n';
    }
    return out;
}

std::string ByYearJson(const ComparisonInputs& inputs, const std::vector<YearRow>& rows,
                       const AllCostsInputs& costs) {
    const bool allCosts = HasAllCosts(costs);
    const BreakEven breakEven = FindBreakEven(rows);
    std::string out = "{\n";
    for (const InputField& field : kInputFields) {
        out += "  ";
        AppendJsonString(out, field.name);
        out += ": ";
        AppendInput(out, field, inputs);
        out += ",\n";
    }
    for (const CostField& field : kCostFields) {
        out += "  ";
        AppendJsonString(out, field.name);
        out += ": ";
        AppendCost(out, field, costs);
        out += ",\n";
    }
    out += "  \"BreakEvenYear\": ";
    // A Year of 0 or less means there is no break-even and is written as JSON null.
    if (breakEven.Year > 0) {
        AppendInteger(out, breakEven.Year);
    } else {
        out += "null";
    }
    out += ",\n  \"BreakEven\": ";
    AppendJsonString(out, BreakEvenSentence(breakEven, allCosts));
    out += ",\n  \"Years\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const YearRow& row = rows[i];
        // Each row after the first is preceded by a comma, so no comma trails the last element.
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"YearsUntilSell\": ";
        AppendInteger(out, row.YearsUntilSell);
        for (const Column& column : kColumns) {
            out += ", ";
            AppendJsonString(out, column.Name(allCosts));
            out += ": ";
            AppendShortest(out, column.value(row));
        }
        out += ", ";
        AppendJsonString(out, VerdictKey(allCosts));
        out += ": ";
        AppendJsonString(out, VerdictName(row.AllCosts.VerdictAllCosts));
        out += '}';
    }
    // No rows gives "Years": [] on one line; otherwise the closing bracket gets its own indented
    // line.
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string ByYearCsv(const std::vector<YearRow>& rows, const AllCostsInputs& costs) {
    const bool allCosts = HasAllCosts(costs);
    std::string out = "YearsUntilSell";
    for (const Column& column : kColumns) {
        out += ',';
        out += column.Name(allCosts);
    }
    out += ',';
    out += VerdictKey(allCosts);
    out += '\n';
    for (const YearRow& row : rows) {
        AppendInteger(out, row.YearsUntilSell);
        for (const Column& column : kColumns) {
            out += ',';
            // Shortest round-trip form, not cents as in the text table, so the CSV keeps every
            // digit.
            AppendShortest(out, column.value(row));
        }
        out += ',';
        out += VerdictName(row.AllCosts.VerdictAllCosts);
        out += '\n';
    }
    return out;
}

}  // namespace tenvara::cli
