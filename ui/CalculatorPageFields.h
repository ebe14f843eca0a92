// The boxes of the "Rent or Buy?" page, one row each: where the box and its caption stand, the
// kind of figure it holds, its hint, the window's member that holds it and the field of the
// comparison it shows. Layout, showing the saved values, Reset, the write-back of the results
// and the page's tests all go by this table.
#pragma once

#include <array>
#include <cstdint>

#include "calc/Comparison.h"

class QLabel;
class TfrmMain;
namespace tenvara {
class TFnpNumericEdit;
class TNumEdit;
}  // namespace tenvara

namespace tenvara::page {

enum class Column { Left, Right };
enum class Kind { Money, Rate, Year };
enum class Role {
    Input,    // typed by the user, white
    Loan,     // a result shown as soon as the loan step forms it, yellow
    Outcome,  // a result of the comparison, yellow, shown in the order of the table
};

struct Field {
    const char* name;  // the box's object name, the same as the member's
    const char* caption;
    Column column;
    int top;         // of the box, in pixels within the page
    int captionTop;  // of its caption
    Kind kind;
    Role role;
    const char* hint;                     // shown for the caption; nullptr for none
    TNumEdit* TfrmMain::*money;           // the member, for a money box
    TFnpNumericEdit* TfrmMain::*numeric;  // the member, for a rate or year box
    double ComparisonInputs::*input;      // an input amount or rate
    int32_t ComparisonInputs::*count;     // an input year count
    double ComparisonResults::*result;    // a result
    QLabel* TfrmMain::*captionMember;     // where the caption is kept, when the window changes it
    const char* captionName;              // that caption's object name
};

// Inputs in the Tab key's order, then the results in the order they are written back.
const std::array<Field, 21>& Fields();

}  // namespace tenvara::page
