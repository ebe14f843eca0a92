// Comparison of the running program's version with the newest one from the page.
#pragma once

#include <QString>

namespace tenvara {

// Dotted comparison, segment by segment, over as many segments as `current` has. A segment
// that is not a whole number (or is empty) counts as 0; numbers of any length compare by value.
bool IsNewerBuildNumber(const QString& current, const QString& product);

// Plain comparison of character codes: true when `product` sorts after `current`.
bool IsNewerSimpleString(const QString& current, const QString& product);

}  // namespace tenvara
