// The boxes of the "All costs" page, one row each: where the box and its caption stand, its
// hint, the cost it takes or the figure it shows. Layout, the saved values shown, Clear, the
// figures written and the page's tests all go by these tables.
#pragma once

#include <array>

#include "calc/AllCosts.h"

namespace tenvara::allcosts {

// A percentage typed by the user, in the left column.
struct InputField {
    const char* name;  // the box's object name
    const char* caption;
    int top;  // of the box, in pixels within the page
    const char* hint;
    double AllCostsInputs::*cost;
};

// A figure shown in the right column: one of the layer's or of the comparison's.
struct ResultField {
    const char* name;     // the box's object name
    const char* caption;  // "%1" stands for the years compared
    int top;
    const char* hint;
    double AllCostsResults::*allCosts;      // set for a figure of the layer
    double ComparisonResults::*comparison;  // set for a figure of the comparison
};

extern const std::array<InputField, 4> kInputFields;
extern const std::array<ResultField, 8> kResultFields;

// The last result: the amount the cheaper course saves, under the verdict as its caption.
inline constexpr std::size_t kSavedRow = 7;

}  // namespace tenvara::allcosts
