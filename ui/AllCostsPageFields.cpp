/*
 * Fills the two tables the header declares for the "All costs" page: four percentage inputs and
 * eight figures. Each input row binds a box to a member of AllCostsInputs through a pointer to
 * member. Each result row sets exactly one of its two member pointers, to AllCostsResults or to
 * ComparisonResults, and leaves the other null, so a reader takes the figure from whichever
 * pointer is set.
 */
#include "ui/AllCostsPageFields.h"

namespace tenvara::allcosts {

namespace {

using A = AllCostsResults;
using C = ComparisonResults;

}  // namespace

// The boxes stand 24 pixels apart from 34 down (34, 58, 82, 106), in this order, which is also the
// order of the page's costBoxes.
const std::array<InputField, 4> kInputFields = {{
    {"edtClosingCostsPercentage", "Closing Costs at Purchase (%)", 34,
     "Costs paid when buying, such as fees and transfer taxes, in percent of the purchase price.",
     &AllCostsInputs::ClosingCostsPercentage},
    {"edtSellingCostsPercentage", "Selling Costs at Sale (%)", 58,
     "Costs paid when selling, such as the agent's commission and fees, in percent of the home's "
     "value at the sale.",
     &AllCostsInputs::SellingCostsPercentage},
    {"edtUpkeepPercentage", "Yearly Upkeep (%)", 82,
     "Maintenance, insurance and association fees paid each year, in percent of the home's value "
     "at the start of that year.",
     &AllCostsInputs::UpkeepPercentage},
    {"edtInvestmentReturnPercentage", "Return on Invested Cash (%)", 106,
     "The yearly return the down payment and closing costs would have earned if invested "
     "instead, compounded yearly.",
     &AllCostsInputs::InvestmentReturnPercentage},
}};

// The four cost figures share the input rows' tops; the totals start at 142, 36 pixels below the
// last cost, then go on in 24-pixel steps. Row 1's "%1" takes the years compared. Rows 4 and 6
// show the comparison's own totals, and row 7 must stay the saved amount, since kSavedRow is 7.
const std::array<ResultField, 8> kResultFields = {{
    {"edtClosingCosts", "Closing Costs", 34, "The closing costs paid when buying.",
     &A::ClosingCosts, nullptr},
    {"edtUpkeepTotal", "Upkeep Over %1 Years", 58,
     "The upkeep paid over the years you own the home before selling.", &A::UpkeepTotal, nullptr},
    {"edtSellingCosts", "Selling Costs", 82, "The selling costs paid when the home is sold.",
     &A::SellingCosts, nullptr},
    {"edtForgoneReturn", "Return the Cash Could Have Earned", 106,
     "What the down payment and closing costs would have earned if invested over the same years.",
     &A::ForgoneReturn, nullptr},
    {"edtTotalPaidBuy", "Total Effective Cost if BUYING", 142,
     "The total effective cost of buying as the Rent or Buy? page works it out, without these "
     "costs.",
     nullptr, &C::TotalPaidBuy},
    {"edtTotalPaidBuyAllCosts", "Total Cost if BUYING, All Costs", 166,
     "The total effective cost of buying with the closing, upkeep and selling costs and the "
     "return the cash could have earned.",
     &A::TotalPaidBuyAllCosts, nullptr},
    {"edtTotalPaidRent", "Total Cost if RENTING", 190,
     "This is the total you will pay in rent payments during the comparison period.", nullptr,
     &C::TotalPaidRent},
    // Its caption is the verdict with all costs, which every refresh rewrites.
    {"edtTotalSavingsAllCosts", "Total Saved by BUYING", 214,
     "The amount the cheaper course saves once all costs are counted.", &A::TotalSavingsAllCosts,
     nullptr},
}};

}  // namespace tenvara::allcosts
