/*
 * Builds the year-by-year table by running the whole comparison and its all-costs layer again for
 * each holding period from 1 to the loan term, then reads that table from its longest period
 * backwards to find the break-even year. ComputeByYear produces the rows that FindBreakEven
 * classifies, and BreakEvenSentence turns the classification into text. The functions share no
 * state and can be called in any order on any rows.
 */
#include "calc/ByYear.h"

#include <cctype>
#include <iterator>

namespace tenvara {

std::vector<YearRow> ComputeByYear(const ComparisonInputs& inputs, const AllCostsInputs& costs) {
    // The term is checked before any row is computed, so a term that is too long fails at once and
    // never partly.
    if (inputs.TermInYears > kMaxByYearTerm) {
        throw ETermTooLong("a loan term of " + std::to_string(inputs.TermInYears) +
                           " years is beyond the " + std::to_string(kMaxByYearTerm) +
                           " years the table covers");
    }
    std::vector<YearRow> rows;
    // A term of 0 or less yields an empty table, which FindBreakEven reports as NoYears.
    if (inputs.TermInYears < 1) return rows;
    rows.reserve(static_cast<std::size_t>(inputs.TermInYears));
    // Only YearsUntilSell changes between rows, and the term stays the caller's. So each row's
    // ComparisonYears, the smaller of the two, equals y.
    ComparisonInputs year = inputs;
    for (int32_t y = 1; y <= inputs.TermInYears; ++y) {
        year.YearsUntilSell = y;
        try {
            const AllCostsComparison both = ComputeAllCostsComparison(year, costs);
            rows.push_back({y, both.Comparison, both.AllCosts});
        } catch (const EMathError& e) {
            // The kind is kept and the period is added to the message. Rows built before the
            // failure are dropped along with the vector.
            throw EMathError(e.kind(), std::string(e.what()) + " when selling after " +
                                           std::to_string(y) + " years");
        }
    }
    return rows;
}

BreakEven FindBreakEven(const std::vector<YearRow>& rows) {
    BreakEven result;
    if (rows.empty()) return result;
    result.LastYear = rows.back().YearsUntilSell;

    // Walk back from the longest period while buying stays cheaper.
    auto first = rows.end();
    // The walk stops at the first row, going backwards, that is not BuyingSaves. For verdicts
    // Rent, Rent, Buy, Buy it stops at the third row, so buying saves from year 3. If the last row
    // is not BuyingSaves, `first` stays at end.
    while (first != rows.begin() &&
           std::prev(first)->AllCosts.VerdictAllCosts == Verdict::BuyingSaves)
        --first;
    // Every row is BuyingSaves.
    if (first == rows.begin()) {
        result.Kind = BreakEvenKind::BuyingFromFirstYear;
        result.Year = first->YearsUntilSell;
    } else if (first != rows.end()) {
        result.Kind = BreakEvenKind::BuyingFromYear;
        result.Year = first->YearsUntilSell;
    } else {
        // The longest period does not favour buying. A buying row anywhere means only shorter
        // stays favour it; otherwise all-renting and mixed renting/toss-up tables are told apart.
        bool buyingEver = false;
        bool rentingAlways = true;
        for (const YearRow& row : rows) {
            const Verdict verdict = row.AllCosts.VerdictAllCosts;
            buyingEver = buyingEver || verdict == Verdict::BuyingSaves;
            rentingAlways = rentingAlways && verdict == Verdict::RentingSaves;
        }
        result.Kind = buyingEver      ? BreakEvenKind::BuyingOnlyShorter
                      : rentingAlways ? BreakEvenKind::RentingThroughout
                                      : BreakEvenKind::BuyingNeverCheaper;
    }
    return result;
}

namespace {

std::string PlainSentence(const BreakEven& b) {
    const std::string year = std::to_string(b.Year);
    const std::string term = std::to_string(b.LastYear) + "-year term";
    switch (b.Kind) {
        case BreakEvenKind::NoYears:
            return "There is no year to show: the loan term is less than one year.";
        case BreakEvenKind::BuyingFromFirstYear:
            return "Buying is cheaper from the first year on.";
        case BreakEvenKind::BuyingFromYear:
            return "Buying becomes cheaper if you stay " + year + " years or more.";
        case BreakEvenKind::BuyingOnlyShorter:
            return "Buying is cheaper only for some shorter stays, not over the whole " + term +
                   ".";
        case BreakEvenKind::RentingThroughout:
            return "Renting stays cheaper throughout the " + term + ".";
        case BreakEvenKind::BuyingNeverCheaper:
            return "Buying does not become cheaper within the " + term + ".";
    }
    // Reached only by a value outside the listed kinds; it yields an empty sentence.
    return {};
}

}  // namespace

std::string BreakEvenSentence(const BreakEven& b, bool allCosts) {
    std::string sentence = PlainSentence(b);
    if (!allCosts) return sentence;
    // The first letter is lowered so the sentence can follow "With all costs, ", e.g. "With all
    // costs, buying is cheaper from the first year on."
    sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
    return "With all costs, " + sentence;
}

}  // namespace tenvara
