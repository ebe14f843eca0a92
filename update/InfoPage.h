// Reader of the product information page: META lines of the form
//   <META HTTP-EQUIV="name" CONTENT="value">
// one item per line. Pure functions, so the rules can be tested and fuzzed on their own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <optional>

#include "update/WfiTypes.h"

namespace tenvara {

// The most of a page that is held in memory; a longer page fails to load.
inline constexpr qint64 kMaxInfoPageSize = 1024 * 1024;

// The item name of a line: text from 17 characters after the first "META HTTP-EQUIV" (any case)
// up to the next double quote, as written. No value when the line holds no such text.
std::optional<QString> InfoItemName(const QString& line);

// The value of a line: text from 9 characters after the first "CONTENT=" (capitals only) up to
// the next double quote, unchanged. Empty when the line has no "CONTENT=" or no closing quote.
QString ExtractContent(const QString& line);

// Values of the items named by the tags, indexed like TWfiTags::Members. Names compare exactly;
// a later line with the same name wins; a tag that is empty or not on the page gives "".
std::array<QString, 10> ReadInfoItems(const QStringList& lines, const TWfiTags& tags);

// The page's text split into lines; a line ends at CR, at LF or at CR LF. Lines past `maxLines`
// are dropped.
QStringList SplitPageLines(const QByteArray& page,
                           qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// The longest value from the page that is shown as it is; a longer one would stall the window
// that lays it out.
inline constexpr qsizetype kMaxShownValueLength = 256;

// `value` as it is shown: whole up to kMaxShownValueLength characters, else cut to that length
// with "…" as its last character.
QString ShownValue(const QString& value);

// The text after the last "/" (all of it without a "/", empty when it ends with "/").
QString TextAfterLastSlash(const QString& address);

}  // namespace tenvara
