/*
 * Turns what-if results into English sentences and into JSON. Each WhatIfRow describes one input:
 * the range over which the verdict holds and the nearest Flip below and above it. WhatIfSentence
 * picks one of three shapes (no flip, the same course on both sides, or one clause per flip) and
 * words it through kWordings and a WhatIfFormat that supplies amount and number text. WhatIfText
 * uses the plain format with dollars and grouped thousands, while WhatIfJson writes the same rows
 * as raw numbers and answer names.
 */
#include "report/WhatIfReport.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "report/Fields.h"
#include "report/NumberText.h"
#include "report/Report.h"

namespace tenvara::cli {

namespace {

// How the sentences name each input, in the order of kWhatIfInputs.
struct Wording {
    const char* name;  // the field's name, to keep the two tables in step
    const char* the;   // "if the rent is ..."
    const char* a;     // "for a rent between ..."
    bool plural;       // "the closing costs are ..."
};

constexpr Wording kWordings[] = {
    {"CurrentRent", "the rent", "a rent", false},
    {"PurchasePrice", "the purchase price", "a purchase price", false},
    {"AnnualRentIncrease", "the annual rent increase", "an annual rent increase", false},
    {"HomeAppreciationPercentage", "the home's annual appreciation",
     "an annual appreciation of the home", false},
    {"InvestmentReturnPercentage", "the return on invested cash", "a return on invested cash",
     false},
    {"DownPaymentPercentage", "the down payment", "a down payment", false},
    {"IncomeTaxRate", "the tax bracket", "a tax bracket", false},
    {"InterestRate", "the interest rate", "an interest rate", false},
    {"PropertyTaxRate", "the property tax rate", "a property tax rate", false},
    {"ClosingCostsPercentage", "the closing costs", "closing costs", true},
    {"SellingCostsPercentage", "the selling costs", "selling costs", true},
    {"UpkeepPercentage", "the yearly upkeep", "a yearly upkeep", false},
    {"TermInYears", "the loan term", "a loan term", false},
};
static_assert(std::size(kWordings) == kWhatIfInputs.size());

const Wording& WordingOf(const WhatIfInput& input) {
    for (const Wording& wording : kWordings)
        if (std::string_view(wording.name) == input.Name) return wording;
    // An input with no matching entry is worded as the rent.
    return kWordings[0];
}

// The value as the input's box would have it, without its unit.
std::string Bare(const WhatIfInput& input, double value, const WhatIfFormat& format) {
    return input.Kind == WhatIfKind::Amount ? format.amount(value) : format.number(value);
}

std::string Unit(const WhatIfInput& input, double value) {
    switch (input.Kind) {
        case WhatIfKind::Amount:
            // Only the rent is monthly; the purchase price takes no unit.
            return input.Real == &ComparisonInputs::CurrentRent ? " a month" : "";
        case WhatIfKind::Percentage:
            return " %";
        case WhatIfKind::Years:
            // Only exactly 1 takes the singular; 0 or 2.5 read as "years".
            return value == 1 ? " year" : " years";
    }
    return "";
}

std::string Shown(const WhatIfInput& input, double value, const WhatIfFormat& format) {
    return Bare(input, value, format) + Unit(input, value);
}

const char* Course(Verdict verdict) {
    return verdict == Verdict::BuyingSaves ? "buying" : "renting";
}

// An empty Answer means the figures do not compute; only a present answer other than TossUp names
// a course.
bool IsCourse(const Answer& answer) { return answer && *answer != Verdict::TossUp; }

// One flip in words, beginning in lower case.
std::string Clause(const WhatIfInput& input, const Flip& flip, bool below,
                   const WhatIfFormat& format) {
    const Wording& w = WordingOf(input);
    const std::string subject = std::string(" if ") + w.the + (w.plural ? " are " : " is ");
    const std::string value = Shown(input, flip.Value, format);
    // With no answer beyond the value, there is no course to name, so no "or less" or "or more"
    // follows.
    if (!flip.Beyond) return "the figures do not compute" + subject + value;
    if (*flip.Beyond == Verdict::TossUp) return "the benefits are a toss-up" + subject + value;
    // A rent flip above at 2000 toward buying reads "buying becomes cheaper if the rent is
    // $2,000.00 a month or more".
    return std::string(Course(*flip.Beyond)) + " becomes cheaper" + subject + value +
           (below ? " or less" : " or more");
}

std::string Capitalised(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void AppendNumberOrNull(std::string& out, const std::optional<Flip>& flip) {
    if (flip) {
        AppendShortest(out, flip->Value);
    } else {
        out += "null";
    }
}

void AppendAnswerOrNull(std::string& out, const std::optional<Flip>& flip) {
    if (flip) {
        AppendJsonString(out, AnswerName(flip->Beyond));
    } else {
        out += "null";
    }
}

// "1,234.56" from "1234.56".
std::string Grouped(std::string digits) {
    const std::size_t point = digits.find('.');
    // Commas go in leftwards from the point every three digits: "1234567.89" has its point at 7,
    // so commas go in at 4 and then 1, giving "1,234,567.89". A leading '-' would count as a
    // digit, which is why the amount formatter groups the absolute value.
    for (std::size_t at = point == std::string::npos ? digits.size() : point; at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace

const WhatIfFormat& PlainWhatIfFormat() {
    static const WhatIfFormat format{[](double value) {
                                         std::string cents;
                                         AppendCents(cents, std::fabs(value));
                                         // The sign goes before the dollar sign, as "-$1,250.00";
                                         // a negative that rounds to "0.00" loses its sign.
                                         return (value < 0 && cents != "0.00" ? "-$" : "$") +
                                                Grouped(cents);
                                     },
                                     [](double value) {
                                         std::string text;
                                         // -0.0 compares equal to 0, so it is written as "0".
                                         AppendShortest(text, value == 0 ? 0 : value);  // no "-0"
                                         return text;
                                     }};
    return format;
}

std::string WhatIfSentence(const WhatIfRow& row, Verdict current, const WhatIfFormat& format) {
    const WhatIfInput& input = *row.Input;
    const Wording& w = WordingOf(input);
    // For example "The answer does not change for a rent between $500.00 and $5,000.00 a month.",
    // with the unit written once, after the high end.
    if (!row.Below && !row.Above) {
        return std::string("The answer does not change for ") + w.a + " between " +
               Bare(input, row.RangeLow, format) + " and " + Shown(input, row.RangeHigh, format) +
               ".";
    }
    // Both ways lead to the other course: said from the course that holds in between.
    if (row.Below && row.Above && current != Verdict::TossUp && IsCourse(row.Below->Beyond) &&
        row.Below->Beyond == row.Above->Beyond) {
        return Capitalised(Course(current)) + " stays cheaper unless " + w.the +
               (w.plural ? " fall to " : " falls to ") + Shown(input, row.Below->Value, format) +
               (w.plural ? " or rise to " : " or rises to ") +
               Shown(input, row.Above->Value, format) + ".";
    }
    std::vector<std::string> clauses;
    if (row.Below) clauses.push_back(Clause(input, *row.Below, true, format));
    if (row.Above) clauses.push_back(Clause(input, *row.Above, false, format));
    // The first branch returned when both flips were absent, so `clauses` holds at least one entry
    // here.
    std::string sentence = Capitalised(clauses[0]);
    for (std::size_t i = 1; i < clauses.size(); ++i) sentence += "; " + clauses[i];
    return sentence + ".";
}

const char* AnswerName(const Answer& answer) {
    return answer ? VerdictName(*answer) : "DoesNotCompute";
}

std::string WhatIfText(const WhatIfResult& result) {
    std::string out;
    for (const WhatIfRow& row : result.Rows) {
        // Every row is judged against the same current verdict and ends its own line.
        out += WhatIfSentence(row, result.Current, PlainWhatIfFormat());
        out += '\n';
    }
    return out;
}

std::string WhatIfJson(const WhatIfResult& result) {
    std::string out = "{\n  \"Verdict\": ";
    AppendJsonString(out, VerdictName(result.Current));
    out += ",\n  \"WhatIf\": [";
    for (std::size_t i = 0; i < result.Rows.size(); ++i) {
        const WhatIfRow& row = result.Rows[i];
        // Only the first row goes without a leading comma, and an empty list closes as "[]" on the
        // same line.
        out += i == 0 ? "\n    {\"Input\": " : ",\n    {\"Input\": ";
        AppendJsonString(out, row.Input->Name);
        out += ", \"Value\": ";
        AppendShortest(out, row.Value);
        out += ", \"RangeLow\": ";
        AppendShortest(out, row.RangeLow);
        out += ", \"RangeHigh\": ";
        AppendShortest(out, row.RangeHigh);
        out += ", \"Below\": ";
        // A missing flip writes null for both its value and its verdict, while a flip that does
        // not compute writes its value together with "DoesNotCompute".
        AppendNumberOrNull(out, row.Below);
        out += ", \"Above\": ";
        AppendNumberOrNull(out, row.Above);
        out += ", \"VerdictBelow\": ";
        AppendAnswerOrNull(out, row.Below);
        out += ", \"VerdictAbove\": ";
        AppendAnswerOrNull(out, row.Above);
        out += '}';
    }
    out += result.Rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace tenvara::cli
