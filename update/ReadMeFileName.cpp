#include "update/ReadMeFileName.h"

namespace tenvara {

QString ReadMeFileName(const QString& address) {
    // A backslash separates folders on other systems; taking the text after it too keeps a
    // name written for them from carrying folder parts here.
    const qsizetype last = qMax(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\'));
    const QString name = address.mid(last + 1);
    if (name.isEmpty() || name == QLatin1StringView(".") || name == QLatin1StringView("..") ||
        name.contains(QChar(0)))
        return {};
    return name;
}

QString ReadMeTarget(const QString& tempFolder, const QString& address) {
    const QString name = ReadMeFileName(address);
    return name.isEmpty() ? QString() : tempFolder + name;
}

}  // namespace tenvara
