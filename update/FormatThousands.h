// Byte counts for the download dialog: "1,234,567", always with the comma, whatever the locale.
#pragma once

#include <QString>

namespace tenvara {

// The decimal digits of N with "," before every group of three counted from the right,
// except in front of the first digit: 999, 1,000, 1,234,567, -1,234.
QString FormatThousands(qint64 N);

}  // namespace tenvara
