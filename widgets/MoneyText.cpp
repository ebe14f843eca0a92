/*
 * Every conversion passes through centsOf, which rounds to a signed 64-bit cent count. shownText
 * picks the currency or the scientific form from that count. editText builds the edit form from
 * the count's whole units and hundredths. parseTyped strips typed text to digits and decimal
 * points before reading it.
 */
#include "widgets/MoneyText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "calc/Exceptions.h"

namespace tenvara::money {

namespace {

constexpr long double kCentLimit = 0x1p63L;               // first magnitude a qint64 cannot hold
constexpr qint64 kScientificCents = 100'000'000'000'000;  // 10^(ShownDigits + 2)

// Mantissa with up to 15 significant digits, trailing zeros dropped: 1.5E+13.
QString scientificText(long double amount, const QLocale& locale) {
    // Example: 1.5E+13 prints as 1.50000000000000E+13. Trailing zeros are cut back to "1.5", and
    // the exponent is found without regard to case.
    QString text = locale.toString(static_cast<double>(amount), 'E', 14);
    const int exponent = text.indexOf(locale.exponential(), 0, Qt::CaseInsensitive);
    if (exponent < 0) return text;
    int end = exponent;
    while (end > 0 && text.at(end - 1) == QLatin1Char('0')) --end;
    const QString point = locale.decimalPoint();
    // A point with no digits left after it goes too, so 2.00000000000000E+14 becomes 2E+14.
    if (text.mid(end - point.size(), point.size()) == point) end -= point.size();
    return text.left(end) + text.mid(exponent);
}

}  // namespace

bool fitsInCents(long double amount) {
    // Infinite amounts fail the comparison too.
    return std::fabs(amount * 100.0L) < kCentLimit;  // false for NaN as well
}

qint64 centsOf(long double amount) {
    if (!fitsInCents(amount))
        throw EMathError(EMathError::Kind::InvalidOp, "Invalid floating point operation");
    // Example: 0.125 scales to 12.5 and rounds to 12 cents, while 0.375 scales to 37.5 and rounds
    // to 38.
    return static_cast<qint64>(std::llrint(amount * 100.0L));  // ties to even
}

QString shownText(long double amount, const QLocale& locale) {
    const qint64 cents = centsOf(amount);
    // 10^14 cents is 10^12 whole units, so 1,000,000,000,000.00 and beyond switch to the
    // scientific form.
    if (cents >= kScientificCents || cents <= -kScientificCents)
        return scientificText(static_cast<long double>(cents) / 100, locale);
    // Below 10^14 the count is exact in a double, and so is its nearest quotient to two places.
    return locale.toCurrencyString(static_cast<double>(cents) / 100.0, QString(), 2);
}

QString editText(long double amount, const QLocale& locale) {
    const qint64 cents = centsOf(amount);
    // The magnitude is negated as an unsigned value, so the negation never overflows a signed
    // type.
    const quint64 magnitude =
        cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    const QString units = locale.toString(static_cast<qulonglong>(magnitude / 100));
    // Hundredths are padded to two digits: 5 cents give "05".
    const QString hundredths = QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return (cents < 0 ? locale.negativeSign() : QString()) + units + locale.decimalPoint() +
           hundredths;
}

std::optional<long double> parseTyped(const QString& text, const QLocale& locale) {
    const QString minus = locale.negativeSign();
    // A minus sign at either end counts, and any minus signs elsewhere are dropped with the other
    // non-digits.
    const bool negative = text.startsWith(minus) || text.endsWith(minus);
    const QString point = locale.decimalPoint();
    std::string reduced;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            reduced += static_cast<char>(c.unicode());
        } else if (text.mid(i, point.size()) == point) {
            reduced += '.';
            i += point.size() - 1;
        }
    }
    if (reduced.empty()) return 0.0L;
    long double amount = 0.0L;
    const auto [end, error] =
        std::from_chars(reduced.data(), reduced.data() + reduced.size(), amount);
    // Text with two points, such as "1.2.3", stops from_chars before the end and yields no value.
    if (error != std::errc() || end != reduced.data() + reduced.size()) return std::nullopt;
    // A lone "-" or "-0" gives 0 rather than negative zero.
    return negative && amount != 0.0L ? -amount : amount;
}

}  // namespace tenvara::money
