#include "update/WebFileInfo.h"

#include <QCoreApplication>
#include <QWidget>

#include "update/InfoPage.h"
#include "update/ProductDate.h"
#include "update/VersionCompare.h"

namespace tenvara {

TWebFileInfo::TWebFileInfo(QObject* owner) : QObject(owner) {}

TWebFileInfo::~TWebFileInfo() {
    delete FHttpClient.data();
    delete FHttpEvents;
    FHttpEvents = nullptr;
    if (QCoreApplication::instance() && Application::instance().onException().owner == this)
        Application::instance().setOnException(SavedOnException);
    delete WaitDialog.data();
    delete ProgressDialog.data();
}

void TWebFileInfo::SetActive(bool value) {
    if (!value) FActive = false;
}

void TWebFileInfo::SetHomeURL(const QString& value) {
    if (!value.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive)) return;
    FHomeURL = value;
    FActive = false;
}

void TWebFileInfo::SetOptions(TWfiOptions value) { FOptions = value.with(wfioDisplayUI); }

QFont TWebFileInfo::UIFont() {
    if (FUIOwnerFont)
        if (auto* form = qobject_cast<QWidget*>(parent())) FUIFont = form->font();
    return FUIFont;
}

void TWebFileInfo::SetUIFont(const QFont& value) {
    FUIFont = value;
    FUIOwnerFont = false;
}

bool TWebFileInfo::IsNewVersion() const {
    if (FVersionFormat == wfivSimpleString)
        return IsNewerSimpleString(FCurrentVersion, FProductVersion);
    return IsNewerBuildNumber(FCurrentVersion, FProductVersion);
}

void TWebFileInfo::ParseInfoPage(const QStringList& lines) {
    const std::array<QString, 10> values = ReadInfoItems(lines, FInfoTags);
    // Same order as TWfiTags::Members.
    QString* const targets[] = {
        &FProductAuthor, &FProductAuthorEMail, &FProductDateStr, &FDownloadURL, &FProductName,
        &FProductReadMe, &FProductReadMeExt,   &RedirectURL,     &FRunParams,   &FProductVersion,
    };
    static_assert(std::size(targets) == TWfiTags::kMembers.size());
    for (std::size_t i = 0; i < values.size(); ++i) *targets[i] = values[i];
    if (!FProductDateStr.isEmpty()) FProductDate = ParseProductDate(FProductDateStr);
}

double TWebFileInfo::ParseProductDate(const QString& text) const {
    if (FDateFormat == wfidNone) return 0;
    return ReadDfsDate(text);
}

void TWebFileInfo::ClearResults() {
    for (QString* result :
         {&FDownloadURL, &FProductName, &FProductAuthor, &FProductAuthorEMail, &FProductDateStr,
          &FProductReadMe, &FProductReadMeExt, &FProductVersion, &RedirectURL, &FRunParams})
        result->clear();
    FProductDate = 0;
}

void TWebFileInfo::ReadInfoPage(const QByteArray& page) {
    ParseInfoPage(SplitPageLines(page));
    FDownloadFileName = TextAfterLastSlash(FDownloadURL);
}

}  // namespace tenvara
