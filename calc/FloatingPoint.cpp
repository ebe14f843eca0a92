#include "calc/FloatingPoint.h"

#include <cfenv>
#include <string>

#include "calc/Exceptions.h"

namespace tenvara::fp {

namespace {

[[noreturn]] void Throw(EMathError::Kind kind, const char* quantity) {
    throw EMathError(kind, std::string(EMathError::KindText(kind)) + " in " + quantity);
}

}  // namespace

void ClearFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

void ThrowMathError(double value, const char* quantity) {
    const int flags = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW);
    ClearFlags();
    // An infinity comes from a division by zero or an overflow. A NaN comes from an invalid
    // operation, unless an infinity formed earlier in the same step turned into it (inf − inf).
    if (flags & FE_DIVBYZERO) Throw(EMathError::Kind::ZeroDivide, quantity);
    if ((flags & FE_OVERFLOW) || !std::isnan(value)) Throw(EMathError::Kind::Overflow, quantity);
    Throw(EMathError::Kind::InvalidOp, quantity);
}

int32_t MonthsOf(int32_t years, const char* quantity) {
    int32_t months;
    if (__builtin_mul_overflow(years, int32_t{12}, &months)) {
        Throw(EMathError::Kind::Overflow, quantity);
    }
    return months;
}

}  // namespace tenvara::fp
