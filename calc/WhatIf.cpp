#include "calc/WhatIf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "calc/Exceptions.h"

namespace tenvara {

namespace {

using In = ComparisonInputs;
using Costs = AllCostsInputs;
using K = WhatIfKind;

// Candidate values are whole multiples of the step, k × 10^-Decimals, indexed by k. Indices stay
// within ±2^61 so that the distance between any two never overflows; for cents that reaches
// amounts of about 2.3 × 10^16.
constexpr double kIndexLimit = 2305843009213693952.0;  // 2^61

double Scale(const WhatIfInput& input) { return std::pow(10.0, input.Decimals); }

// The candidate with index k: a division, so that 9125 with three decimals is the double
// nearest 9.125, the value a box holding "9.125" has.
double CandidateValue(int64_t k, double scale) { return static_cast<double>(k) / scale; }

int64_t ClampIndex(double index) {
    return static_cast<int64_t>(std::clamp(index, -kIndexLimit, kIndexLimit));
}

// The index of `value` when it is a candidate, else the one of the candidate below or above;
// beyond the indices' reach, the nearest index there is.
int64_t IndexAtOrBelow(double value, double scale) {
    int64_t k = ClampIndex(std::floor(value * scale));
    // value × scale may round across a whole number; settle on the candidates themselves.
    while (k < ClampIndex(kIndexLimit) && CandidateValue(k + 1, scale) <= value) ++k;
    while (k > ClampIndex(-kIndexLimit) && CandidateValue(k, scale) > value) --k;
    return k;
}

int64_t IndexAtOrAbove(double value, double scale) {
    int64_t k = ClampIndex(std::ceil(value * scale));
    while (k > ClampIndex(-kIndexLimit) && CandidateValue(k - 1, scale) >= value) --k;
    while (k < ClampIndex(kIndexLimit) && CandidateValue(k, scale) < value) ++k;
    return k;
}

// The answer at candidate values of one input, the others held.
class Prober {
public:
    Prober(const WhatIfInput& input, const Scenario& scenario)
        : input_(input), scenario_(scenario), scale_(Scale(input)) {}

    Answer at(int64_t k) {
        SetInputValue(input_, scenario_, CandidateValue(k, scale_));
        return AnswerAt(scenario_);
    }
    double value(int64_t k) const { return CandidateValue(k, scale_); }

private:
    const WhatIfInput& input_;
    Scenario scenario_;
    double scale_;
};

// The nearest flip in one direction (step +1 above, −1 below). `grid` holds the grid's indices
// on that side of the current value, nearest first; `near` is the index one step from the
// nearest candidate back toward the current value, whose answer counts as the current one
// without being asked.
std::optional<Flip> NearestFlip(Prober& probe, const std::vector<int64_t>& grid, int64_t near,
                                int step, const Answer& current) {
    int64_t same = near;
    for (const int64_t g : grid) {
        const Answer answer = probe.at(g);
        if (answer == current) {
            same = g;
            continue;
        }
        // Narrow [same, g] down to two neighbours: `same` keeps the current answer, `other`
        // does not.
        int64_t other = g;
        Answer otherAnswer = answer;
        while ((other - same) * step > 1) {
            const int64_t mid = same + (other - same) / 2;
            const Answer midAnswer = probe.at(mid);
            if (midAnswer == current) {
                same = mid;
            } else {
                other = mid;
                otherAnswer = midAnswer;
            }
        }
        return Flip{probe.value(other), otherAnswer};
    }
    return std::nullopt;
}

std::pair<double, double> RangeOf(const WhatIfInput& input, double value) {
    const double high = input.ScaleFloor != 0 ? 10 * std::max(value, input.ScaleFloor) : input.High;
    return {std::min(input.Low, value), std::max(high, value)};
}

WhatIfRow SearchInput(const WhatIfInput& input, const Scenario& scenario, const Answer& current) {
    WhatIfRow row;
    row.Input = &input;
    row.Value = InputValue(input, scenario);
    std::tie(row.RangeLow, row.RangeHigh) = RangeOf(input, row.Value);

    const double scale = Scale(input);
    const int64_t first = IndexAtOrAbove(row.RangeLow, scale);
    const int64_t last = IndexAtOrBelow(row.RangeHigh, scale);
    if (first > last) return row;
    // The candidates strictly below and above the current value.
    const int64_t atOrBelow = IndexAtOrBelow(row.Value, scale);
    const int64_t atOrAbove = IndexAtOrAbove(row.Value, scale);
    const int64_t lastBelow =
        CandidateValue(atOrBelow, scale) < row.Value ? atOrBelow : atOrBelow - 1;
    const int64_t firstAbove =
        CandidateValue(atOrAbove, scale) > row.Value ? atOrAbove : atOrAbove + 1;

    // The grid: at least kWhatIfGrid intervals across the range, or every candidate.
    std::vector<int64_t> below;
    std::vector<int64_t> above;
    const long double span = static_cast<long double>(last) - static_cast<long double>(first);
    const int64_t points = span <= kWhatIfGrid ? static_cast<int64_t>(span) : kWhatIfGrid;
    for (int64_t j = 0; j <= points; ++j) {
        const int64_t g =
            points == 0 ? first : first + static_cast<int64_t>(std::llround(span * j / points));
        if (g <= lastBelow && (below.empty() || below.back() != g)) below.push_back(g);
        if (g >= firstAbove && (above.empty() || above.back() != g)) above.push_back(g);
    }
    std::reverse(below.begin(), below.end());

    Prober probe(input, scenario);
    row.Below = NearestFlip(probe, below, lastBelow + 1, -1, current);
    row.Above = NearestFlip(probe, above, firstAbove - 1, +1, current);
    return row;
}

// The nudged value, on the input's candidates and within its range.
double Nudged(const WhatIfInput& input, double value, int direction) {
    double by = 1;
    switch (input.Kind) {
        case K::Amount:
            by = std::fabs(value) / 10;
            break;
        case K::Percentage:
            by = 1;
            break;
        case K::Years:
            by = 5;
            break;
    }
    const double scale = Scale(input);
    const auto [low, high] = RangeOf(input, value);
    const double nudged = std::round((value + direction * by) * scale) / scale;
    return std::clamp(nudged, low, high);
}

// The term is tried up to the larger of its own value and 50 years; a comparison runs for the
// smaller of the term and the years until selling.
void CheckYears(const Scenario& scenario) {
    const ComparisonInputs& in = scenario.Inputs;
    const int32_t longest = std::min(std::max(in.TermInYears, 50), in.YearsUntilSell);
    if (longest > kMaxWhatIfYears) {
        throw ETermTooLong("a comparison of " + std::to_string(longest) + " years is beyond the " +
                           std::to_string(kMaxWhatIfYears) + " years the search covers");
    }
}

}  // namespace

const std::array<WhatIfInput, 13> kWhatIfInputs = {{
    {"CurrentRent", &In::CurrentRent, nullptr, nullptr, 0, 0, 750, 2, K::Amount},
    {"PurchasePrice", &In::PurchasePrice, nullptr, nullptr, 0, 0, 150000, 2, K::Amount},
    {"AnnualRentIncrease", &In::AnnualRentIncrease, nullptr, nullptr, -20, 50, 0, 3, K::Percentage},
    {"HomeAppreciationPercentage", &In::HomeAppreciationPercentage, nullptr, nullptr, -20, 50, 0, 3,
     K::Percentage},
    {"InvestmentReturnPercentage", nullptr, nullptr, &Costs::InvestmentReturnPercentage, -20, 50, 0,
     3, K::Percentage},
    {"DownPaymentPercentage", &In::DownPaymentPercentage, nullptr, nullptr, 0, 100, 0, 3,
     K::Percentage},
    {"IncomeTaxRate", &In::IncomeTaxRate, nullptr, nullptr, 0, 100, 0, 3, K::Percentage},
    {"InterestRate", &In::InterestRate, nullptr, nullptr, 0, 50, 0, 3, K::Percentage},
    {"PropertyTaxRate", &In::PropertyTaxRate, nullptr, nullptr, 0, 20, 0, 3, K::Percentage},
    {"ClosingCostsPercentage", nullptr, nullptr, &Costs::ClosingCostsPercentage, 0, 50, 0, 3,
     K::Percentage},
    {"SellingCostsPercentage", nullptr, nullptr, &Costs::SellingCostsPercentage, 0, 50, 0, 3,
     K::Percentage},
    {"UpkeepPercentage", nullptr, nullptr, &Costs::UpkeepPercentage, 0, 50, 0, 3, K::Percentage},
    {"TermInYears", nullptr, &In::TermInYears, nullptr, 1, 50, 0, 0, K::Years},
}};

double InputValue(const WhatIfInput& input, const Scenario& scenario) {
    if (input.Real) return scenario.Inputs.*input.Real;
    if (input.Count) return scenario.Inputs.*input.Count;
    return scenario.Costs.*input.Cost;
}

void SetInputValue(const WhatIfInput& input, Scenario& scenario, double value) {
    if (input.Real) {
        scenario.Inputs.*input.Real = value;
    } else if (input.Count) {
        scenario.Inputs.*input.Count = static_cast<int32_t>(value);
    } else {
        scenario.Costs.*input.Cost = value;
    }
}

Answer AnswerAt(const Scenario& scenario) {
    try {
        return ComputeAllCostsComparison(scenario.Inputs, scenario.Costs).AllCosts.VerdictAllCosts;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

WhatIfResult ComputeWhatIf(const Scenario& scenario) {
    CheckYears(scenario);
    WhatIfResult result;
    result.Current =
        ComputeAllCostsComparison(scenario.Inputs, scenario.Costs).AllCosts.VerdictAllCosts;
    result.Rows.reserve(kWhatIfInputs.size());
    for (const WhatIfInput& input : kWhatIfInputs)
        result.Rows.push_back(SearchInput(input, scenario, result.Current));
    return result;
}

std::optional<double> SavingByBuying(const Scenario& scenario) {
    try {
        const AllCostsComparison both = ComputeAllCostsComparison(scenario.Inputs, scenario.Costs);
        const double saving = both.Comparison.TotalPaidRent - both.AllCosts.TotalPaidBuyAllCosts;
        if (std::isfinite(saving)) return saving;
    } catch (const Exception&) {
    }
    return std::nullopt;
}

std::optional<double> SensitivityBar::Width() const {
    if (!SavingLowered || !SavingRaised) return std::nullopt;
    return std::fabs(*SavingRaised - *SavingLowered);
}

Sensitivity ComputeSensitivity(const Scenario& scenario) {
    CheckYears(scenario);
    Sensitivity result;
    const AllCostsComparison now = ComputeAllCostsComparison(scenario.Inputs, scenario.Costs);
    result.Saving = now.Comparison.TotalPaidRent - now.AllCosts.TotalPaidBuyAllCosts;
    for (const WhatIfInput& input : kWhatIfInputs) {
        SensitivityBar bar;
        bar.Input = &input;
        const double value = InputValue(input, scenario);
        bar.Lowered = Nudged(input, value, -1);
        bar.Raised = Nudged(input, value, +1);
        Scenario nudged = scenario;
        SetInputValue(input, nudged, bar.Lowered);
        bar.SavingLowered = SavingByBuying(nudged);
        SetInputValue(input, nudged, bar.Raised);
        bar.SavingRaised = SavingByBuying(nudged);
        result.Bars.push_back(bar);
    }
    std::stable_sort(result.Bars.begin(), result.Bars.end(),
                     [](const SensitivityBar& a, const SensitivityBar& b) {
                         const std::optional<double> wa = a.Width();
                         const std::optional<double> wb = b.Width();
                         if (wa && wb) return *wa > *wb;
                         return wa.has_value() && !wb.has_value();
                     });
    return result;
}

}  // namespace tenvara
