/*
 * Picks the folder for the settings file: folderFor gathers three facts about the program's
 * folder, and choose turns them into a place. The program-folder answer is returned without
 * touching the disk. Only the user-folder answer creates that folder, parent by parent, and copies
 * a settings file found beside the program into it when it holds none yet.
 */
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/SavedValues.h"

namespace tenvara {

namespace {

// Owner read, write and enter only, so each folder made here is closed to group and others.
constexpr QFileDevice::Permissions kUserOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString withSeparator(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// Creates the folder and any missing parent for the user alone; a folder that is already
// there is left as it is.
void makeFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir()) return;
    const QString parent = QFileInfo(clean).path();
    // Stops at the root, whose parent path is itself; each missing ancestor is made before its
    // child, so mkdir only ever has to create one level.
    if (parent != clean) makeFolder(parent);
    QDir().mkdir(clean, kUserOnly);
}

}  // namespace

SettingsLocation::Place SettingsLocation::choose(const Facts& facts) {
    if (facts.fileExists && facts.fileWritable) return Place::ProgramFolder;
    // A file that is there but read-only still leads here when the folder itself is writable.
    if (facts.programFolderWritable) return Place::ProgramFolder;
    return Place::UserFolder;
}

QString SettingsLocation::userFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative value, such as "cfg", falls back to .config in the home folder.
    if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return withSeparator(QDir::cleanPath(base + QStringLiteral("/tenvara")));
}

QString SettingsLocation::folderFor(const QString& programFolder) {
    const QFileInfo besideProgram(
        QDir(programFolder).filePath(QString::fromLatin1(kSettingsFileName)));
    Facts facts;
    facts.fileExists = besideProgram.isFile();
    facts.fileWritable = facts.fileExists && besideProgram.isWritable();
    const QFileInfo programFolderInfo(programFolder);
    facts.programFolderWritable = programFolderInfo.isDir() && programFolderInfo.isWritable();
    if (choose(facts) == Place::ProgramFolder) return withSeparator(programFolder);

    const QString folder = userFolder();
    makeFolder(folder);
    const QString target = settingsFilePath(folder);
    // The copy is made only while the target is absent, so a settings file the user already has is
    // kept as it is.
    if (facts.fileExists && !QFileInfo::exists(target) &&
        QFile::copy(besideProgram.filePath(), target)) {
        // The copy is the user's own now: the administrator's read-only permission stays behind.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return folder;
}

}  // namespace tenvara
