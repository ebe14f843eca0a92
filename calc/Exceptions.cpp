/*
 * Gives each math-error kind the words that open its message, as in "overflow in CalcPayment".
 */
#include "calc/Exceptions.h"

namespace tenvara {

const char* EMathError::KindText(Kind kind) noexcept {
    switch (kind) {
        case Kind::InvalidOp:
            return "invalid operation";
        case Kind::ZeroDivide:
            return "division by zero";
        case Kind::Overflow:
            return "overflow";
    }
    // Reached only for a value outside the three kinds.
    return "math error";
}

}  // namespace tenvara
