// Texts of the money box: the 64-bit cent count behind every shown amount, the shown form,
// the editing form and the conversion of a typed text back to an amount.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tenvara::money {

// Digits before the decimal separator beyond which an amount is shown in scientific form.
inline constexpr int kShownDigits = 12;

// The amount rounded to whole cents, halves to the even cent. Throws EMathError (InvalidOp)
// when the count does not fit a signed 64-bit integer or the amount is not finite.
qint64 centsOf(long double amount);
bool fitsInCents(long double amount);

// The unfocused form: currency format with two decimals, or general scientific form without
// currency symbol past ShownDigits digits. Throws as centsOf does.
QString shownText(long double amount, const QLocale& locale);

// The focused form: digits, thousands separators and two decimals, with a leading minus sign
// for a negative count of cents.
QString editText(long double amount, const QLocale& locale);

// A typed text reduced to its digits and decimal separator; a minus sign at its first or last
// position makes it negative and an empty reduction is 0. Empty when it does not convert.
std::optional<long double> parseTyped(const QString& text, const QLocale& locale);

}  // namespace tenvara::money
