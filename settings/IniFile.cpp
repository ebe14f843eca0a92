#include "settings/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "settings/IniText.h"

namespace tenvara {

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return IniText(file.readAll()).value(section, key);
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    return value(section, key).value_or(fallback);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const auto fail = [this] {
        throw IniWriteError(QStringLiteral("Unable to write to %1").arg(fileName_).toStdString());
    };

    // A file that is there but cannot be read must not be replaced by one holding only this key.
    QByteArray current;
    if (QFileInfo::exists(fileName_)) {
        QFile file(fileName_);
        if (!file.open(QIODevice::ReadOnly)) fail();
        current = file.readAll();
        if (file.error() != QFileDevice::NoError) fail();
    }

    const QByteArray next = IniText(std::move(current)).withValue(section, key, value);
    // Unbuffered, so a full disk shows in write() itself: with a buffer, the failure happens
    // inside commit(), which then renames the shortened file over the good one.
    QSaveFile out(fileName_);
    // A folder that cannot take the temporary file (a read-only folder holding a writable
    // file) still gets its values: the file is then written in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail();
    if (out.write(next) != next.size() || !out.flush()) {
        out.cancelWriting();
        fail();
    }
    if (!out.commit()) fail();
}

}  // namespace tenvara
