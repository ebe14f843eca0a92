/*
 * Holds the product information taken from the info page and the settings that govern fetching it.
 * ReadInfoPage splits the page into lines, ParseInfoPage stores the ten tagged values and the
 * parsed date, and the download file name is taken from the download address. ClearResults empties
 * all of these. IsNewVersion compares the stored current and product versions in the chosen
 * format.
 */
#include "update/WebFileInfo.h"

#include <QCoreApplication>
#include <QWidget>

#include "update/InfoPage.h"
#include "update/ProductDate.h"
#include "update/VersionCompare.h"

namespace tenvara {

TWebFileInfo::TWebFileInfo(QObject* owner) : QObject(owner) {}

TWebFileInfo::~TWebFileInfo() {
    // The client is deleted first. The exception handler is put back only when an application
    // exists and this object still owns the handler. Open wait and progress dialogs are then
    // freed; their QPointers give null once they are gone.
    delete httpClient_.data();
    delete httpEvents_;
    httpEvents_ = nullptr;
    if (QCoreApplication::instance() && Application::instance().onException().owner == this)
        Application::instance().setOnException(SavedOnException);
    delete WaitDialog.data();
    delete ProgressDialog.data();
}

void TWebFileInfo::SetActive(bool value) {
    // Only false is taken; true is ignored here.
    if (!value) active_ = false;
}

void TWebFileInfo::SetHomeURL(const QString& value) {
    if (!value.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive)) return;
    homeURL_ = value;
    active_ = false;
}

// wfioDisplayUI is always added, whatever the caller passes.
void TWebFileInfo::SetOptions(TWfiOptions value) { options_ = value.with(wfioDisplayUI); }

QFont TWebFileInfo::UIFont() {
    // While uiOwnerFont_ holds, each call copies the parent widget's current font; SetUIFont ends
    // that.
    if (uiOwnerFont_)
        if (auto* form = qobject_cast<QWidget*>(parent())) uiFont_ = form->font();
    return uiFont_;
}

void TWebFileInfo::SetUIFont(const QFont& value) {
    uiFont_ = value;
    uiOwnerFont_ = false;
}

bool TWebFileInfo::IsNewVersion() const {
    if (versionFormat_ == wfivSimpleString)
        return IsNewerSimpleString(currentVersion_, productVersion_);
    return IsNewerBuildNumber(currentVersion_, productVersion_);
}

void TWebFileInfo::ParseInfoPage(const QStringList& lines) {
    const std::array<QString, 10> values = ReadInfoItems(lines, infoTags_);
    // Same order as TWfiTags::Members.
    QString* const targets[] = {
        &productAuthor_, &productAuthorEMail_, &productDateStr_, &downloadURL_, &productName_,
        &productReadMe_, &productReadMeExt_,   &RedirectURL,     &runParams_,   &productVersion_,
    };
    // Ties targets to the tag list, so the loop pairs the ten values with their fields one to one.
    static_assert(std::size(targets) == TWfiTags::kMembers.size());
    for (std::size_t i = 0; i < values.size(); ++i) *targets[i] = values[i];
    // An empty date string leaves productDate_ as it was; only ClearResults resets it to 0.
    if (!productDateStr_.isEmpty()) productDate_ = ParseProductDate(productDateStr_);
}

double TWebFileInfo::ParseProductDate(const QString& text) const {
    if (dateFormat_ == wfidNone) return 0;
    return ReadDfsDate(text);
}

void TWebFileInfo::ClearResults() {
    for (QString* result :
         {&downloadURL_, &productName_, &productAuthor_, &productAuthorEMail_, &productDateStr_,
          &productReadMe_, &productReadMeExt_, &productVersion_, &RedirectURL, &runParams_})
        result->clear();
    productDate_ = 0;
}

void TWebFileInfo::ReadInfoPage(const QByteArray& page) {
    ParseInfoPage(SplitPageLines(page));
    downloadFileName_ = TextAfterLastSlash(downloadURL_);
}

}  // namespace tenvara
