// Where the program's own data files lie. A build folder or a portable copy keeps them beside the
// executable; an installed copy keeps them under share/tenvara/ beside its bin/ folder.
#pragma once

#include <QString>

namespace tenvara {

inline constexpr char kHelpFileName[] = "freetnv.hlp";

// A file of the program's own for a program in programFolder: beside the program when it is there,
// otherwise the installed one in `installedFolder` (relative to programFolder). When neither
// exists, the path beside the program, so that an error names the file looked for.
QString locateProgramFile(const QString& programFolder, const QString& installedFolder,
                          const QString& fileName);

// The help file for a program in programFolder: beside the program when it is there, otherwise
// the installed one in ../share/tenvara/. When neither exists, the path beside the program, so
// that the help viewer names the file it looked for.
QString locateHelpFile(const QString& programFolder);

}  // namespace tenvara
