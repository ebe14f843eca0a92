// The name the downloaded update is saved under, from the save dialog's answer.
#pragma once

#include <QString>

namespace tenvara {

// The save dialog's filter: programs, zipped files, everything.
inline constexpr const char* kUpdateFileFilter =
    "Application (*.EXE)|*.EXE|Zipped File|*.ZIP|All Files (*.*)|*.*";

// `path` as chosen in the save dialog. When its file name has no extension (no "." after the
// last separator), ".EXE" is added for the first filter entry and ".ZIP" for the second;
// with any other entry, or with an extension, the path stays as typed.
QString WithUpdateExtension(const QString& path, int filterIndex);

}  // namespace tenvara
