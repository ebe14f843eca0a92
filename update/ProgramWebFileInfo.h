// The settings of the program's one update component, the WebFileInfo of the main window.
#pragma once

namespace tenvara {

class TWebFileInfo;

// Our version, the names of the page's items we read, the options, and the dialogs' font.
// HomeURL is left to the update-check dialog, which sets it before every fetch.
void ConfigureProgramWebFileInfo(TWebFileInfo& info);

}  // namespace tenvara
