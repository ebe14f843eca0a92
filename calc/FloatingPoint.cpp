#include "FloatingPoint.h"

#include <cfenv>
#include <string>

#include "Exceptions.h"

namespace tenvara::fp {

namespace {

[[noreturn]] void Throw(EMathError::Kind kind, const char* quantity) {
    throw EMathError(kind, std::string(EMathError::KindText(kind)) + " in " + quantity);
}

}  // namespace

void ClearFlags() {
#if defined(__x86_64__)
    // What feclearexcept(FE_ALL_EXCEPT) does, without saving and reloading the whole x87
    // environment, which costs more than the arithmetic of a step.
    unsigned int mxcsr;
    asm volatile("fnclex\n\tstmxcsr %0" : "=m"(mxcsr) : : "memory");
    mxcsr &= ~static_cast<unsigned int>(FE_ALL_EXCEPT);
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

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
