// Forming a named quantity: extended-precision arithmetic rounded once to double, with the
// floating-point failures of the step turned into EMathError (invalid operation, division by
// zero, overflow). Underflow and inexact results pass.
#pragma once

#include <cmath>
#include <cstdint>

namespace tenvara::fp {

void ClearFlags();

// Starts a step: clears the floating-point flags and hides the step's operands from the
// optimizer, so that none of the step's arithmetic can be moved above the clearing. (GCC moves
// floating-point operations across fenv calls; an operand that "changes" in an asm statement
// after the call can only be used after it.)
template <typename... Operands>
inline void BeginStep(Operands&... operands) {
    ClearFlags();
    (..., [](auto& operand) { asm volatile("" : "+m"(operand) : : "memory"); }(operands));
}

// Throws the EMathError for a quantity that came out as `value` (NaN or an infinity), telling
// the kind apart by the flags its step raised. Never returns.
[[noreturn]] void ThrowMathError(double value, const char* quantity);

// Rounds a step's extended result to double. A failed step leaves a NaN or an infinity, so
// the check depends on the value and cannot run before the arithmetic it checks.
inline double Form(long double value, const char* quantity) {
    const double q = static_cast<double>(value);
    if (!std::isfinite(q)) ThrowMathError(q, quantity);
    return q;
}

// years × 12 as a month count; a product outside the 32-bit range is an overflow math error.
int32_t MonthsOf(int32_t years, const char* quantity);

}  // namespace tenvara::fp

namespace tenvara::fp {

// One step that forms one named quantity: `formula` receives the operands in extended
// precision; its result is rounded to double and checked.
template <typename Formula, typename... Operands>
inline double Step(const char* quantity, Formula formula, Operands... operands) {
    BeginStep(operands...);
    return Form(formula(static_cast<long double>(operands)...), quantity);
}

}  // namespace tenvara::fp
