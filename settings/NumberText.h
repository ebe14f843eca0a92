// Numbers as texts, the way the user's regional settings show them: the general decimal
// format (at most 15 significant digits), the strict decimal reader, whole numbers and flags.
// Only the decimal separator comes from the locale; digits are always 0-9.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace tenvara {

// 750, 7.5, 150000, 0.0001; scientific form (1.5E20, 5E-5) when the integer part has more
// than 15 digits or the magnitude is below 0.0001.
QString formatDecimal(double value, const QLocale& locale = QLocale());

// An optional sign, digits with at most one decimal separator, an optional exponent
// (E or e, optional sign, digits). Anything else, an empty text or a number beyond the range
// of a double gives nothing.
std::optional<double> parseDecimal(const QString& text, const QLocale& locale = QLocale());

// As parseDecimal, but "." and "," are taken as the decimal separator too, whatever the
// locale's: a file written under another locale still reads. Neither is ever a thousands
// separator here, since no stored number holds one.
std::optional<double> parseStoredDecimal(const QString& text, const QLocale& locale = QLocale());

// "'<text>' is not a valid floating point value"
QString invalidDecimalMessage(const QString& text);

// parseDecimal, or EConvertError "'<text>' is not a valid floating point value".
double decimalFromText(const QString& text, const QLocale& locale = QLocale());

QString formatWholeNumber(qint32 value);

// An optional sign and decimal digits, or 0x/0X and hexadecimal digits. A text that does not
// convert or lies outside the 32-bit signed range gives the fallback.
qint32 wholeNumberFromText(const QString& text, qint32 fallback);

// "1" or "0".
QString formatFlag(bool value);

// A whole number; anything other than 0 is true. A text that does not convert gives the fallback.
bool flagFromText(const QString& text, bool fallback);

}  // namespace tenvara
