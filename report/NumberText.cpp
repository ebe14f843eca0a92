/*
 * Parses and formats numbers with from_chars and to_chars, returning a message instead of throwing
 * when a text is not a usable value. ParseCount goes through ParseReal so year counts accept the
 * same forms, then checks that the value is whole and in range.
 */
#include "report/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tenvara::cli {

namespace {

std::string Quoted(std::string_view text) {
    std::string q = "\"";
    q.append(text);
    q += '"';
    return q;
}

}  // namespace

ParseError ParseReal(std::string_view text, double& value) {
    double parsed = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // from_chars accepts "inf" and "nan", so those are refused by testing the parsed value; `ptr
    // != end` refuses trailing text such as "7.5x".
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end || std::isnan(parsed) ||
        std::isinf(parsed)) {
        return Quoted(text) + " is not a number";
    }
    // On out of range `parsed` is left at 0 and passes the tests above, so "1e999" is reported as
    // out of range, not as not a number.
    if (ec == std::errc::result_out_of_range) return Quoted(text) + " is out of range";
    value = parsed;
    return std::nullopt;
}

ParseError ParseCount(std::string_view text, int32_t& value) {
    double parsed = 0;
    if (ParseError error = ParseReal(text, parsed)) return error;
    // "30.0" equals its truncation and passes; "2.5" does not.
    if (parsed != std::trunc(parsed)) return Quoted(text) + " is not a whole number";
    if (parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max()) {
        return Quoted(text) + " is out of range";
    }
    value = static_cast<int32_t>(parsed);
    return std::nullopt;
}

void AppendShortest(std::string& out, double value) {
    // Fixed notation for the ordinary range ("300000", not "3e+05"), the shortest digits
    // that read back as the same double either way.
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Below 1e-6 or from 1e21 up, fixed notation would spell out long runs of zeros, so the
    // general form with an exponent is used.
    const bool fixed = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result =
        fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendInteger(std::string& out, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendCents(std::string& out, double value) {
    // Large enough for the biggest double in fixed notation.
    char buffer[400];
    // -0.0 compares equal to 0 and becomes +0 here; a small negative such as -0.004 still rounds
    // to "-0.00", which the check below turns into "0.00".
    const double cents = value == 0 ? 0 : value;  // no "-0.00"
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, cents, std::chars_format::fixed, 2);
    std::string_view text(buffer, result.ptr - buffer);
    if (text == "-0.00") text = "0.00";
    out.append(text);
}

}  // namespace tenvara::cli
