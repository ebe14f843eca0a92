// The program's exceptions. Every failure that travels to the application's error handler
// derives from Exception; the handler tells math errors from the rest by type.
#pragma once

#include <stdexcept>
#include <string>

namespace tenvara {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A floating-point step that raised invalid operation, division by zero or overflow.
class EMathError : public Exception {
public:
    enum class Kind { InvalidOp, ZeroDivide, Overflow };

    EMathError(Kind kind, const std::string& message) : Exception(message), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

    // "invalid operation", "division by zero" or "overflow".
    static const char* KindText(Kind kind) noexcept;

private:
    Kind kind_;
};

// A text that does not convert to a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace tenvara
