// Forming a named quantity: extended-precision arithmetic rounded once to double, with the
// floating-point failures of the step turned into EMathError (invalid operation, division by
// zero, overflow). Underflow and inexact results pass.
#pragma once

#include <cmath>
#include <cstdint>

namespace tenvara::fp {

// Only a step that failed needs the flags, so clearing them need not be cheap.
void ClearFlags();

// Throws the EMathError for a quantity that came out as `value` (NaN or an infinity), telling
// the kind apart by the flags raised since the last ClearFlags. Never returns.
[[noreturn]] void ThrowMathError(double value, const char* quantity);

// years × 12 as a month count; a product outside the 32-bit range is an overflow math error.
int32_t MonthsOf(int32_t years, const char* quantity);

namespace detail {

// A step whose quantity came out as NaN or an infinity: computes it once more between a
// clearing of the flags and the reading of them, to tell the kind apart. Each operand
// "changes" in an asm statement after the clearing, so none of the step's arithmetic can be
// moved above it (GCC moves floating-point operations across fenv calls); the reading depends
// on the result.
template <typename Formula, typename... Operands>
[[noreturn, gnu::cold, gnu::noinline]] void FailStep(const char* quantity, Formula formula,
                                                     Operands... operands) {
    ClearFlags();
    (..., [](auto& operand) { asm volatile("" : "+m"(operand) : : "memory"); }(operands));
    ThrowMathError(static_cast<double>(formula(static_cast<long double>(operands)...)), quantity);
}

}  // namespace detail

// One step that forms one named quantity: `formula` receives the operands in extended
// precision; its result is rounded to double. A failed step leaves a NaN or an infinity, so
// checking the value catches every failure without touching the flags on the way: they are
// read only for a step that failed, which is computed again for it. `formula` must use nothing
// but its operands, so that it gives the same result both times.
template <typename Formula, typename... Operands>
inline double Step(const char* quantity, Formula formula, Operands... operands) {
    const double q = static_cast<double>(formula(static_cast<long double>(operands)...));
    if (!std::isfinite(q)) [[unlikely]]
        detail::FailStep(quantity, formula, operands...);
    return q;
}

}  // namespace tenvara::fp
