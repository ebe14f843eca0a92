/*
 * Splits INI bytes into line records once, in the constructor, and answers every lookup and edit
 * from those records. The bytes themselves never change. parseLine marks each line as a section
 * header, a key entry or other text, and keeps offsets into bytes_ rather than copies. find
 * locates a key or the place a new one would go, and withValue splices new bytes around those
 * offsets.
 */
#include "settings/IniText.h"

namespace tenvara {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line breaks inside a value would start lines of their own.
QByteArray valueBytes(const QString& value) {
    QByteArray bytes = value.toLatin1();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

}  // namespace

IniText::IniText(QByteArray bytes) : bytes_(std::move(bytes)) {
    const qsizetype size = bytes_.size();
    // The mark stays in bytes_, so withValue passes it through, but no line starts before it, so
    // it never becomes part of the first name.
    qsizetype start = bytes_.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a UTF-8 byte-order mark
    while (start < size) {
        Line line;
        line.start = start;
        // A last line without '\n' ends at the end of the text. Since end always lies past start,
        // the loop advances: "a=1\r\nb=2" gives content [0,3) ending at 5, then [5,8) ending at 8.
        const qsizetype newline = bytes_.indexOf('\n', start);
        line.end = newline < 0 ? size : newline + 1;
        line.contentEnd = newline < 0 ? size : newline;
        // "\r\n" ends a line, and so does a lone "\r" at the end of the file, which an
        // added line would otherwise turn into "\r\n".
        if (line.contentEnd > start && bytes_[line.contentEnd - 1] == '\r') --line.contentEnd;
        parseLine(line);
        lines_.push_back(std::move(line));
        start = lines_.back().end;
    }
}

void IniText::parseLine(Line& line) const {
    const char* data = bytes_.constData();
    qsizetype first = line.start;
    while (first < line.contentEnd && isBlank(data[first])) ++first;
    // Blank lines and lines whose first non-blank is ';' stay Kind::Other; a ';' later in a line
    // is not a comment.
    if (first == line.contentEnd || data[first] == ';') return;

    auto trimmedText = [&](qsizetype from, qsizetype to) {
        while (from < to && isBlank(data[from])) ++from;
        while (to > from && isBlank(data[to - 1])) --to;
        return QString::fromLatin1(data + from, to - from);
    };

    // The name runs to the first ']', or to the line end without one; text after ']' is ignored.
    if (data[first] == '[') {
        qsizetype close = first + 1;
        while (close < line.contentEnd && data[close] != ']') ++close;
        line.kind = Kind::Section;
        line.name = trimmedText(first + 1, close);
        return;
    }

    qsizetype equals = first;
    while (equals < line.contentEnd && data[equals] != '=') ++equals;
    // The key is everything before the first '=', so "a=b=c" is key "a" with value "b=c"; a line
    // without '=' or with an empty key such as "=5" stays Other.
    if (equals == line.contentEnd) return;
    line.name = trimmedText(first, equals);
    if (line.name.isEmpty()) return;
    line.kind = Kind::Entry;
    line.valueStart = equals + 1;
    while (line.valueStart < line.contentEnd && isBlank(data[line.valueStart])) ++line.valueStart;
    line.valueEnd = line.contentEnd;
    while (line.valueEnd > line.valueStart && isBlank(data[line.valueEnd - 1])) --line.valueEnd;
}

// Entries before any header never match. A key is found in any section of that name, but
// lastOfSection tracks only the first: for lines [A], x=1, [B], [A] and key z, it is the "x=1"
// line. Comments and blank lines do not move it.
IniText::Match IniText::find(const QString& section, const QString& key) const {
    Match match;
    bool inMatchingSection = false;
    bool inFirstMatchingSection = false;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            inMatchingSection = sameName(line.name, section);
            inFirstMatchingSection = inMatchingSection && match.lastOfSection < 0;
            if (inFirstMatchingSection) match.lastOfSection = i;
        } else if (line.kind == Kind::Entry && inMatchingSection) {
            if (sameName(line.name, key)) {
                match.entry = i;
                return match;
            }
            if (inFirstMatchingSection) match.lastOfSection = i;
        }
    }
    return match;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const Match match = find(section, key);
    if (match.entry < 0) return std::nullopt;
    const Line& line = lines_[match.entry];
    const qsizetype length = qMin(line.valueEnd - line.valueStart, kMaxValueLength);
    return QString::fromLatin1(bytes_.constData() + line.valueStart, length);
}

QByteArray IniText::lineEnd() const {
    // Only the first '\n' decides; a text with no line break gets "\n".
    const qsizetype newline = bytes_.indexOf('\n');
    return newline > 0 && bytes_[newline - 1] == '\r' ? QByteArrayLiteral("\r\n")
                                                      : QByteArrayLiteral("\n");
}

// What a line that ends at `end` still needs before another line can follow it.
QByteArray IniText::endOfLastLine(qsizetype end, const QByteArray& eol) const {
    if (end > 0 && bytes_[end - 1] == '\n') return {};
    if (end > 0 && bytes_[end - 1] == '\r') return QByteArrayLiteral("\n");
    return eol;
}

QByteArray IniText::withValue(const QString& section, const QString& key,
                              const QString& value) const {
    const Match match = find(section, key);
    const QByteArray eol = lineEnd();

    if (match.entry >= 0) {
        const Line& line = lines_[match.entry];
        // The key, its spacing, the '=' and the line end stay; trailing blanks go with the old
        // value: "Rent = 700  \r\n" becomes "Rent = 650\r\n".
        return bytes_.left(line.valueStart) + valueBytes(value) + bytes_.mid(line.contentEnd);
    }

    const QByteArray entry = key.toLatin1() + '=' + valueBytes(value) + eol;
    if (match.lastOfSection >= 0) {
        const Line& last = lines_[match.lastOfSection];
        return bytes_.left(last.end) + endOfLastLine(last.end, eol) + entry + bytes_.mid(last.end);
    }

    QByteArray result = bytes_;
    const bool hasContent = !lines_.empty();
    // An empty text, or one holding only a byte-order mark, gets the section first with no blank
    // line before it.
    if (hasContent) result += endOfLastLine(result.size(), eol);
    // A blank line between the last section and the new one, unless one is there already.
    if (hasContent && !result.endsWith("\n\n") && !result.endsWith("\n\r\n")) result += eol;
    return result + '[' + section.toLatin1() + ']' + eol + entry;
}

}  // namespace tenvara
