/*
 * Converts doubles, 32-bit whole numbers and flags to and from text. formatDecimal lets
 * std::to_chars round in scientific form, then rebuilds the digits as fixed or E notation around
 * the locale's decimal point. The decimal readers copy the text by hand into a plain ASCII form
 * for std::from_chars, so the locale only supplies the separator. Whole numbers and flags give the
 * caller's fallback instead of failing.
 */
#include "settings/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "calc/Exceptions.h"

namespace tenvara {

namespace {

constexpr int kSignificantDigits = 15;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigitValue(QChar c) {
    if (isAsciiDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// The length of the separator that starts at position i, or 0 when none does.
qsizetype separatorAt(const QString& text, qsizetype i, const QStringList& separators) {
    for (const QString& separator : separators) {
        if (!separator.isEmpty() && QStringView(text).sliced(i).startsWith(separator))
            return separator.size();
    }
    return 0;
}

}  // namespace

QString formatDecimal(double value, const QLocale& locale) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero compares equal to 0 and also gives "0".
    if (value == 0) return QStringLiteral("0");

    // Round to 15 significant digits first; the rounded value decides between the forms.
    char buffer[64];
    // Precision 14 after the point is 15 significant digits, rounded: 0.1 + 0.2 comes out as
    // "3.00000000000000e-01" and ends as "0.3".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    Q_ASSERT(ec == std::errc());
    const std::string scientific(buffer, end);  // [-]d.ddddddddddddddde[+-]xx

    const bool negative = scientific.front() == '-';
    const std::size_t firstDigit = negative ? 1 : 0;
    const std::size_t e = scientific.find('e');
    // The leading digit and the fraction, without the '.'; trailing zeros go but one digit stays.
    // 7.5 gives "75", exponent 0.
    std::string digits =
        scientific.substr(firstDigit, 1) + scientific.substr(firstDigit + 2, e - firstDigit - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    const QString separator = locale.decimalPoint();
    QString text = negative ? QStringLiteral("-") : QString();
    // Exponent 15 or more means over 15 integer digits, below -4 a magnitude under 0.0001: 1.5e20
    // has digits "15", exponent 20, so "1.5E20".
    if (exponent + 1 > kSignificantDigits || exponent < -4) {
        text += QLatin1Char(digits.front());
        if (digits.size() > 1) text += separator + QString::fromLatin1(digits.substr(1));
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent >= 0) {
        const std::size_t integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            // 150000 has digits "15" and exponent 5, so six integer digits: "15" then "0000".
            text += QString::fromLatin1(digits) + QString(int(integerDigits - digits.size()), u'0');
        } else {
            text += QString::fromLatin1(digits.substr(0, integerDigits)) + separator +
                    QString::fromLatin1(digits.substr(integerDigits));
        }
    } else {
        // 0.0001 has digits "1" and exponent -4: "0", the separator, three zeros, "1".
        text += QLatin1Char('0') + separator + QString(-exponent - 1, u'0') +
                QString::fromLatin1(digits);
    }
    return text;
}

namespace {

// The strict reader, with any one of the given texts as the decimal separator.
std::optional<double> parseWithSeparators(const QString& text, const QStringList& separators) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string plain;  // the same number in the form std::from_chars reads
    bool negative = false;

    // The sign is kept apart and applied at the end, since std::from_chars does not take a leading
    // '+'.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int mantissaDigits = 0;
    bool seenSeparator = false;
    while (i < n) {
        if (isAsciiDigit(text[i])) {
            plain += char(text[i++].unicode());
            ++mantissaDigits;
        } else if (const qsizetype length = seenSeparator ? 0 : separatorAt(text, i, separators)) {
            plain += '.';
            seenSeparator = true;
            i += length;
        } else {
            break;
        }
    }
    // A lone separator or sign, or a bare exponent, has no mantissa digit.
    if (mantissaDigits == 0) return std::nullopt;

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) plain += char(text[i++].unicode());
        int exponentDigits = 0;
        while (i < n && isAsciiDigit(text[i])) {
            plain += char(text[i++].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    // Leftovers, a trailing blank included, reject the text; since only digits, '.', 'e' and an
    // exponent sign reach plain, from_chars never sees "inf", "nan" or hex.
    if (i != n) return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Out of range covers overflow and a non-zero number too small for any double.
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<double> parseDecimal(const QString& text, const QLocale& locale) {
    return parseWithSeparators(text, {locale.decimalPoint()});
}

std::optional<double> parseStoredDecimal(const QString& text, const QLocale& locale) {
    // The locale's separator is tried first; under an English locale "1,000" reads as 1 and "2,5"
    // as 2.5.
    return parseWithSeparators(text,
                               {locale.decimalPoint(), QStringLiteral("."), QStringLiteral(",")});
}

QString invalidDecimalMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

double decimalFromText(const QString& text, const QLocale& locale) {
    if (const std::optional<double> value = parseDecimal(text, locale)) return *value;
    throw EConvertError(invalidDecimalMessage(text).toStdString());
}

QString formatWholeNumber(qint32 value) { return QString::number(value); }

qint32 wholeNumberFromText(const QString& text, qint32 fallback) {
    constexpr qint64 max = std::numeric_limits<qint32>::max();
    const qsizetype n = text.size();
    qint64 value = 0;

    // "0x" alone fails on 'x' as a decimal. Hex takes no sign and stops at 0x7FFFFFFF, so
    // "0x80000000" gives the fallback.
    if (n > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        for (qsizetype i = 2; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0) return fallback;
            value = value * 16 + digit;
            // Checking after each digit keeps value at most max before the next multiply, so the
            // 64-bit value cannot overflow; the decimal loop does the same.
            if (value > max) return fallback;
        }
        return qint32(value);
    }

    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // An empty text or a lone sign gives the fallback.
    if (i == n) return fallback;
    // A minus allows one more: "-2147483648" converts, "2147483648" gives the fallback.
    const qint64 limit = negative ? max + 1 : max;
    for (; i < n; ++i) {
        if (!isAsciiDigit(text[i])) return fallback;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit) return fallback;
    }
    return qint32(negative ? -value : value);
}

QString formatFlag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

bool flagFromText(const QString& text, bool fallback) {
    // The fallback goes in as 1 or 0, so "2" and "-1" are true and "yes" gives the fallback.
    return wholeNumberFromText(text, fallback ? 1 : 0) != 0;
}

}  // namespace tenvara
