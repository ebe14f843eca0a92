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
    const char* name;   // the ComparisonResults field
    const char* label;  // the heading of the text table
    double ComparisonResults::*value;
};

const std::array<Column, 5> kColumns = {{
    {"TotalPaidBuy", "Cost if buying", &ComparisonResults::TotalPaidBuy},
    {"TotalPaidRent", "Cost if renting", &ComparisonResults::TotalPaidRent},
    {"TotalSavings", "Saved", &ComparisonResults::TotalSavings},
    {"RemainingBalance", "Balance owed", &ComparisonResults::RemainingBalance},
    {"TotalEquity", "Equity", &ComparisonResults::TotalEquity},
}};

const char* CheaperText(Verdict verdict) {
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "buying";
        case Verdict::RentingSaves:
            return "renting";
        case Verdict::TossUp:
            return "toss-up";
    }
    return "";
}

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out.append(text);
}

}  // namespace

std::string ByYearText(const std::vector<YearRow>& rows) {
    constexpr std::size_t kYearWidth = 5;
    constexpr std::size_t kAmountWidth = 17;
    std::string out = BreakEvenSentence(FindBreakEven(rows));
    out += "\n\n";
    AppendRight(out, "Years", kYearWidth);
    for (const Column& column : kColumns) AppendRight(out, column.label, kAmountWidth);
    out += "  Cheaper\n";
    std::string value;
    for (const YearRow& row : rows) {
        value.clear();
        AppendInteger(value, row.YearsUntilSell);
        AppendRight(out, value, kYearWidth);
        for (const Column& column : kColumns) {
            value.clear();
            AppendCents(value, row.Results.*column.value);
            AppendRight(out, value, kAmountWidth);
        }
        out += "  ";
        out += CheaperText(row.Results.Verdict);
        out += '\n';
    }
    return out;
}

std::string ByYearJson(const ComparisonInputs& inputs, const std::vector<YearRow>& rows) {
    const BreakEven breakEven = FindBreakEven(rows);
    std::string out = "{\n";
    for (const InputField& field : kInputFields) {
        out += "  ";
        AppendJsonString(out, field.name);
        out += ": ";
        AppendInput(out, field, inputs);
        out += ",\n";
    }
    out += "  \"BreakEvenYear\": ";
    if (breakEven.Year > 0) {
        AppendInteger(out, breakEven.Year);
    } else {
        out += "null";
    }
    out += ",\n  \"BreakEven\": ";
    AppendJsonString(out, BreakEvenSentence(breakEven));
    out += ",\n  \"Years\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const YearRow& row = rows[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"YearsUntilSell\": ";
        AppendInteger(out, row.YearsUntilSell);
        for (const Column& column : kColumns) {
            out += ", ";
            AppendJsonString(out, column.name);
            out += ": ";
            AppendShortest(out, row.Results.*column.value);
        }
        out += ", \"Verdict\": ";
        AppendJsonString(out, VerdictName(row.Results.Verdict));
        out += '}';
    }
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string ByYearCsv(const std::vector<YearRow>& rows) {
    std::string out = "YearsUntilSell";
    for (const Column& column : kColumns) {
        out += ',';
        out += column.name;
    }
    out += ",Verdict\n";
    for (const YearRow& row : rows) {
        AppendInteger(out, row.YearsUntilSell);
        for (const Column& column : kColumns) {
            out += ',';
            AppendShortest(out, row.Results.*column.value);
        }
        out += ',';
        out += VerdictName(row.Results.Verdict);
        out += '\n';
    }
    return out;
}

}  // namespace tenvara::cli
