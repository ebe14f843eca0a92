// Numbers as text for the command-line companion: always "." as the decimal point, whatever
// the user's locale (from_chars and to_chars never consult it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tenvara::cli {

// Why a text is not a usable value, or nothing when it is.
using ParseError = std::optional<std::string>;

// A finite decimal number ("7.5", "-2", "1e3"). Infinities and NaN are not numbers here.
ParseError ParseReal(std::string_view text, double& value);
// A whole number of years within the 32-bit range ("30", "30.0"); "2.5" is refused.
ParseError ParseCount(std::string_view text, int32_t& value);

// The shortest text that reads back as the same double.
void AppendShortest(std::string& out, double value);
void AppendInteger(std::string& out, int64_t value);
// An amount to the cent: two decimals, no grouping.
void AppendCents(std::string& out, double value);

}  // namespace tenvara::cli
