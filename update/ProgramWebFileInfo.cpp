#include "update/ProgramWebFileInfo.h"

#include "config/TenvaraConfig.h"
#include "update/WebFileInfo.h"

namespace tenvara {

void ConfigureProgramWebFileInfo(TWebFileInfo& info) {
    info.SetCurrentVersion(config::ProductVersion);

    TWfiTags& tags = info.InfoTags();
    tags.AuthorTag = "author";
    tags.AuthorEMailTag = "email";
    tags.DateTag = "date";
    tags.DownloadTag = "url";
    tags.ProductNameTag = "name";
    tags.ReadMeTag = "readme";
    tags.RedirectTag = "redirect";
    tags.RunParamsTag = "runparams";
    tags.VersionTag = "version";
    // No read-me file to open with another program: only the text read-me is offered.
    tags.ReadMeExtTag.clear();

    info.SetOptions({wfioDisplayUI, wfioDisplayReadMe, wfioRunUpdate, wfioExitDuringUpdate});

    QFont font("Arial");
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setFixedPitch(false);
    info.SetUIFont(font);
    // The dialogs keep this font; reading UIFont takes over the window's, which is the same.
    info.SetUIOwnerFont(true);
}

}  // namespace tenvara
