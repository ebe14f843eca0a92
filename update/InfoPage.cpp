#include "update/InfoPage.h"

namespace tenvara {

namespace {

constexpr QLatin1StringView MetaHttpEquiv("META HTTP-EQUIV");
constexpr QLatin1StringView ContentIs("CONTENT=");

// Position of the first occurrence of an upper-case ASCII needle, ignoring the case of ASCII
// letters only. Full Unicode case mapping can change a line's length ("ß" becomes "SS"), which
// would shift the character offsets that follow.
qsizetype IndexOfAsciiUpper(const QString& line, QLatin1StringView needle) {
    const qsizetype last = line.size() - needle.size();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        for (; i < needle.size(); ++i) {
            char16_t c = line.at(start + i).unicode();
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
            if (c != static_cast<char16_t>(needle.at(i).unicode())) break;
        }
        if (i == needle.size()) return start;
    }
    return -1;
}

// Text from `start` up to the next double quote; empty when none follows.
QString UpToQuote(const QString& line, qsizetype start) {
    if (start > line.size()) return {};
    const qsizetype quote = line.indexOf(u'"', start);
    return quote < 0 ? QString() : line.mid(start, quote - start);
}

}  // namespace

std::optional<QString> InfoItemName(const QString& line) {
    const qsizetype at = IndexOfAsciiUpper(line, MetaHttpEquiv);
    if (at < 0) return std::nullopt;
    return UpToQuote(line, at + MetaHttpEquiv.size() + 2);
}

QString ExtractContent(const QString& line) {
    const qsizetype at = line.indexOf(ContentIs);
    if (at < 0) return {};
    return UpToQuote(line, at + ContentIs.size() + 1);
}

std::array<QString, 10> ReadInfoItems(const QStringList& lines, const TWfiTags& tags) {
    std::array<QString, 10> values;
    for (const QString& line : lines) {
        const std::optional<QString> name = InfoItemName(line);
        if (!name || name->isEmpty()) continue;
        std::optional<QString> value;  // read once, only when some tag wants it
        for (std::size_t i = 0; i < TWfiTags::kMembers.size(); ++i) {
            const QString& tag = tags.*TWfiTags::kMembers[i];
            if (tag.isEmpty() || tag != *name) continue;
            if (!value) value = ExtractContent(line);
            values[i] = *value;
        }
    }
    return values;
}

QStringList SplitPageLines(const QByteArray& page, qsizetype maxLines) {
    const QString text = QString::fromUtf8(page);
    QStringList lines;
    qsizetype start = 0;
    if (maxLines <= 0) return lines;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (lines.size() == maxLines) return lines;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

QString ShownValue(const QString& value) {
    if (value.size() <= kMaxShownValueLength) return value;
    qsizetype kept = kMaxShownValueLength - 1;
    if (value.at(kept - 1).isHighSurrogate()) --kept;  // never half a character
    return value.left(kept) + u'\u2026';
}

QString TextAfterLastSlash(const QString& address) {
    return address.mid(address.lastIndexOf(u'/') + 1);
}

}  // namespace tenvara
