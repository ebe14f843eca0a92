// "What if" in words: one sentence per input saying where the answer changes, shared by the
// program's page and tenvara-compare --what-if, and the companion's text and JSON.
#pragma once

#include <functional>
#include <string>

#include "calc/WhatIf.h"

namespace tenvara::cli {

// How the sentences write a value: the page in the user's locale, the companion in its own
// locale-free form.
struct WhatIfFormat {
    std::function<std::string(double)> amount;  // "$612.40"
    std::function<std::string(double)> number;  // "9.125", "0", "-20"
};

// "$1,234.56" and "-$5.00"; numbers in shortest round-trip form.
const WhatIfFormat& PlainWhatIfFormat();

// "Renting becomes cheaper if the rent is $612.40 a month or less." and its kin.
std::string WhatIfSentence(const WhatIfRow& row, Verdict current, const WhatIfFormat& format);

// "BuyingSaves", "RentingSaves", "TossUp" or "DoesNotCompute".
const char* AnswerName(const Answer& answer);

// The sentences, one a line, in the order of the inputs.
std::string WhatIfText(const WhatIfResult& result);

// {"Verdict": ..., "WhatIf": [{"Input", "Value", "RangeLow", "RangeHigh", "Below", "Above",
// "VerdictBelow", "VerdictAbove"}, ...]}; a missing flip is null.
std::string WhatIfJson(const WhatIfResult& result);

}  // namespace tenvara::cli
