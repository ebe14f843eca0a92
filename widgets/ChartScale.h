// The amount scale the program's charts share: round steps and amounts in the locale's currency.
#pragma once

#include <QLocale>
#include <QString>
#include <cmath>

namespace tenvara::chart {

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts` parts.
inline double NiceStep(double span, int parts) {
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

// Whole currency units; past 10^15 the general form, which stays short.
inline QString AxisAmount(double value) {
    const QLocale locale;
    if (std::fabs(value) >= 1e15) return locale.toString(value, 'g', 3);
    return locale.toCurrencyString(value, locale.currencySymbol(), 0);
}

}  // namespace tenvara::chart
