/*
 * Finds a program data file, preferring the copy beside the executable. For /opt/x/bin the help
 * file is /opt/x/bin/freetnv.hlp, otherwise /opt/x/share/tenvara/freetnv.hlp, with cleanPath
 * folding the ".." away.
 */
#include "platform/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace tenvara {

QString locateProgramFile(const QString& programFolder, const QString& installedFolder,
                          const QString& fileName) {
    const QDir folder(programFolder);
    const QString beside = QDir::cleanPath(folder.filePath(fileName));
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = QDir::cleanPath(folder.filePath(installedFolder + u'/' + fileName));
    return QFileInfo::exists(installed) ? installed : beside;
}

QString locateHelpFile(const QString& programFolder) {
    return locateProgramFile(programFolder, QStringLiteral("../share/tenvara"),
                             QString::fromLatin1(kHelpFileName));
}

}  // namespace tenvara
