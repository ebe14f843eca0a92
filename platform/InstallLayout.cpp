#include "platform/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace tenvara {

QString locateHelpFile(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString beside = QDir::cleanPath(folder.filePath(QString::fromLatin1(kHelpFileName)));
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = QDir::cleanPath(
        folder.filePath(QStringLiteral("../share/tenvara/") + QString::fromLatin1(kHelpFileName)));
    return QFileInfo::exists(installed) ? installed : beside;
}

}  // namespace tenvara
