// Where the settings file lives. Beside the program wherever that works, so a portable copy
// keeps its settings with it and existing files are read as before; on a read-only install,
// in the user's configuration folder.
#pragma once

#include <QString>

namespace tenvara {

class SettingsLocation {
public:
    enum class Place { ProgramFolder, UserFolder };

    struct Facts {
        bool fileExists = false;             // FreeTNV.ini beside the program
        bool fileWritable = false;           // ... and the user can write it
        bool programFolderWritable = false;  // the user can create files beside the program
    };

    // The file beside the program if it is there and writable; otherwise the program's folder
    // if it is writable; otherwise the user's folder.
    static Place choose(const Facts& facts);

    // $XDG_CONFIG_HOME/tenvara/, or ~/.config/tenvara/ when that is unset or not an absolute
    // path; ends with a separator.
    static QString userFolder();

    // The folder to load and save the settings file in, ending with a separator. Choosing the
    // user's folder creates it for the user alone and, while it holds no settings file yet,
    // copies the one beside the program into it (an administrator's defaults).
    static QString folderFor(const QString& programFolder);
};

}  // namespace tenvara
