// An INI file on disk. Every call opens the file, does its work and closes it again, so the
// file is never held open between calls. Each write replaces the whole file atomically:
// the new text goes to a temporary file beside it, which is flushed and renamed over the old
// one, so a crash leaves either the old or the new file. Where the folder cannot take the
// temporary file but the file itself is writable, the file is written in place.
#pragma once

#include <QString>
#include <optional>

#include "calc/Exceptions.h"

namespace tenvara {

// A key could not be written: "Unable to write to <file>".
class IniWriteError : public Exception {
public:
    using Exception::Exception;
};

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    // Nothing when the key is missing. A missing or unreadable file has no sections.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

    // Creates the file on the first write. Throws IniWriteError when the file cannot be read
    // back or replaced; the file then keeps its old text.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString fileName_;
};

}  // namespace tenvara
