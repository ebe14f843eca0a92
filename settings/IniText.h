// One INI text in memory, kept as the bytes it came from. Sections are "[name]" lines, entries
// are "key=value" lines, lines starting with ';' are comments; names match without regard to
// case. Bytes are single-byte characters (Latin-1), so any input decodes and every byte that
// is not rewritten comes back unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tenvara {

class IniText {
public:
    static constexpr qsizetype kMaxValueLength = 2047;

    explicit IniText(QByteArray bytes);

    const QByteArray& bytes() const { return bytes_; }

    // The value of the first matching key in the sections of that name, without surrounding
    // blanks and cut to kMaxValueLength characters; nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // The text with that key's value replaced where it stands, or the key added at the end of
    // its section, or the section added at the end. Every other line keeps its bytes.
    QByteArray withValue(const QString& section, const QString& key, const QString& value) const;

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        qsizetype start = 0;
        qsizetype contentEnd = 0;  // before the line end ("\n" or "\r\n")
        qsizetype end = 0;         // after the line end
        Kind kind = Kind::Other;
        QString name;              // section or key name
        qsizetype valueStart = 0;  // after "=" and the blanks that follow it
        qsizetype valueEnd = 0;    // before trailing blanks
    };
    struct Match {
        qsizetype entry = -1;  // line of the key
        qsizetype lastOfSection =
            -1;  // last header or entry line of the first section of that name
    };

    void parseLine(Line& line) const;
    Match find(const QString& section, const QString& key) const;
    QByteArray lineEnd() const;
    QByteArray endOfLastLine(qsizetype end, const QByteArray& eol) const;

    QByteArray bytes_;
    std::vector<Line> lines_;
};

}  // namespace tenvara
