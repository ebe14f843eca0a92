// "What if": for each input in turn, the others held, the nearest values below and above the
// current one at which the answer (the verdict with all costs) changes, and how far the saving
// moves when the input is nudged each way. Every value is tried through the whole all-costs
// comparison.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/ByYear.h"
#include "calc/Comparison.h"

namespace tenvara {

// Everything one comparison with all costs reads.
struct Scenario {
    ComparisonInputs Inputs;
    AllCostsInputs Costs;
};

enum class WhatIfKind { Amount, Percentage, Years };

// One input the search varies. Exactly one of the three field pointers is set.
struct WhatIfInput {
    const char* Name;  // the field's name
    double ComparisonInputs::*Real;
    int32_t ComparisonInputs::*Count;
    double AllCostsInputs::*Cost;
    double Low;         // the range, before it is widened to take in the current value
    double High;        // ignored when ScaleFloor is set
    double ScaleFloor;  // when not 0, the top is 10 × the larger of the value and this
    int Decimals;       // the box's precision: values are whole multiples of 10^-Decimals
    WhatIfKind Kind;
};

// CurrentRent, PurchasePrice, AnnualRentIncrease, HomeAppreciationPercentage,
// InvestmentReturnPercentage, DownPaymentPercentage, IncomeTaxRate, InterestRate,
// PropertyTaxRate, ClosingCostsPercentage, SellingCostsPercentage, UpkeepPercentage,
// TermInYears.
extern const std::array<WhatIfInput, 13> kWhatIfInputs;

double InputValue(const WhatIfInput& input, const Scenario& scenario);
void SetInputValue(const WhatIfInput& input, Scenario& scenario, double value);

// The answer at one value: the verdict with all costs, or nothing when the comparison fails.
using Answer = std::optional<Verdict>;

Answer AnswerAt(const Scenario& scenario);

struct Flip {
    double Value = 0;  // the first value, counting away from the current one, with another answer
    Answer Beyond;     // the answer there
};

struct WhatIfRow {
    const WhatIfInput* Input = nullptr;
    double Value = 0;  // the current value
    double RangeLow = 0;
    double RangeHigh = 0;
    std::optional<Flip> Below;
    std::optional<Flip> Above;
};

struct WhatIfResult {
    Verdict Current = Verdict::TossUp;
    std::vector<WhatIfRow> Rows;  // in the order of kWhatIfInputs
};

// The longest comparison the search runs: each of its thousands of comparisons takes time in
// proportion to the years compared, and the window waits for them.
inline constexpr int32_t kMaxWhatIfYears = 100;

// Fails with the scenario's own EMathError when it does not compute, and with ETermTooLong when
// some value tried would compare more than kMaxWhatIfYears years (a term and a stay both longer).
WhatIfResult ComputeWhatIf(const Scenario& scenario);

// Grid intervals across each range; neighbours with different answers are narrowed down by
// bisection to adjacent values.
inline constexpr int kWhatIfGrid = 200;

// How much buying saves over renting, all costs counted: TotalPaidRent − TotalPaidBuyAllCosts,
// negative when renting saves. Nothing when the comparison fails.
std::optional<double> SavingByBuying(const Scenario& scenario);

struct SensitivityBar {
    const WhatIfInput* Input = nullptr;
    double Lowered = 0;  // the input lowered: amounts by 10 %, percentages by 1 point,
    double Raised = 0;   // the term by 5 years, kept within the input's range
    std::optional<double> SavingLowered;
    std::optional<double> SavingRaised;

    // |SavingRaised − SavingLowered|; nothing when either end does not compute.
    std::optional<double> Width() const;
};

struct Sensitivity {
    double Saving = 0;                 // at the current values, the axis of the bars
    std::vector<SensitivityBar> Bars;  // widest first; bars with an end that fails last
};

// Fails as ComputeWhatIf does.
Sensitivity ComputeSensitivity(const Scenario& scenario);

}  // namespace tenvara
