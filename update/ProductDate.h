// Reader of the page's date text, written like "April 9, 2004".
#pragma once

#include <QString>

namespace tenvara {

// The date at midnight as days since 30 December 1899. Month: the first three characters
// looked up in "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC"; day: the two characters before the
// first ","; year: the last four characters. Throws EConvertError when a part is not a number
// or the date does not exist.
double ReadDfsDate(const QString& text);

}  // namespace tenvara
