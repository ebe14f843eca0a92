// TWebFileInfo: the component that learns about newer versions of the program from the
// product information page on the maker's site: its properties and their setter rules, the
// HTTP client it shares with every other instance, the fetch with its "Please Wait" dialog, its
// hold on the application's exception event, the page reader, and the update procedure that
// downloads, verifies and starts a newer version.
#pragma once

#include <QDialog>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

#include "platform/Application.h"
#include "platform/CodeSignature.h"
#include "update/HttpCli.h"
#include "update/UpdateManifest.h"
#include "update/WebDlProgress.h"
#include "update/WfiTypes.h"

namespace tenvara {

class TRequestGuard;
class TWebFileInfo;

// Installed as the shared client's OnRequestDone: hands the notification to the component whose
// request it is.
class THttpEvents {
public:
    explicit THttpEvents(TWebFileInfo* component);
    void RequestDone(THttpCli* Sender, THttpRequest RqType, quint16 Error);

    QPointer<TWebFileInfo> Component;
};

class TWebFileInfo : public QObject {
    Q_OBJECT

public:
    explicit TWebFileInfo(QObject* owner = nullptr);
    ~TWebFileInfo() override;

    // True after a successful fetch. Writing true is ignored; writing false forces a new fetch.
    bool Active() const { return active_; }
    void SetActive(bool value);

    QString CurrentVersion() const { return currentVersion_; }
    void SetCurrentVersion(const QString& value) { currentVersion_ = value; }

    TWfiDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TWfiDateFormat value) { dateFormat_ = value; }

    // Accepts only an address that begins with "http://" in any case; an accepted one clears
    // Active. Anything else leaves the old address in place.
    QString HomeURL() const { return homeURL_; }
    void SetHomeURL(const QString& value);

    TWfiTags& InfoTags() { return infoTags_; }
    const TWfiTags& InfoTags() const { return infoTags_; }

    QString LastError() const { return lastError_; }

    // Always holds wfioDisplayUI: the component shows its own dialogs.
    TWfiOptions Options() const { return options_; }
    void SetOptions(TWfiOptions value);

    QString ProxyHost() const { return proxyHost_; }
    void SetProxyHost(const QString& value) { proxyHost_ = value; }
    qint32 ProxyPort() const { return proxyPort_; }
    void SetProxyPort(qint32 value) { proxyPort_ = value; }

    // Reading while UIOwnerFont is set first takes over the owning widget's font; writing
    // copies the font and clears UIOwnerFont.
    QFont UIFont();
    void SetUIFont(const QFont& value);
    bool UIOwnerFont() const { return uiOwnerFont_; }
    void SetUIOwnerFont(bool value) { uiOwnerFont_ = value; }

    TWfiVersionFormat VersionFormat() const { return versionFormat_; }
    void SetVersionFormat(TWfiVersionFormat value) { versionFormat_ = value; }

    // How long a fetch of the product information page may take in all, redirects included,
    // before it ends as failed with "Connection timed out".
    static constexpr int kDefaultPageDeadlineMs = 60000;
    int PageDeadlineMs() const { return pageDeadlineMs_; }
    void SetPageDeadlineMs(int value) { pageDeadlineMs_ = value; }

    TDownloadProgressEvent OnDownloadProgress;

    // Results read from the page.
    QString DownloadURL() const { return downloadURL_; }
    QString ProductName() const { return productName_; }
    QString ProductAuthor() const { return productAuthor_; }
    QString ProductAuthorEMail() const { return productAuthorEMail_; }
    double ProductDate() const { return productDate_; }
    QString ProductDateStr() const { return productDateStr_; }
    QString ProductReadMe() const { return productReadMe_; }
    QString ProductReadMeExt() const { return productReadMeExt_; }
    QString ProductVersion() const { return productVersion_; }
    QString RunParams() const { return runParams_; }
    // The part of DownloadURL after its last "/", computed after each page that was read.
    QString DownloadFileName() const { return downloadFileName_; }

    // Whether ProductVersion is newer than CurrentVersion, as VersionFormat says.
    bool IsNewVersion() const;

    // Fetches and reads the product information page (no request while Active), following the
    // redirects the page names, at most kMaxRedirects of them, within PageDeadlineMs. Waits in the
    // modal "Please Wait" dialog, which Escape or its close box end as an abort. False with the
    // reason in LastError when the page could not be had. A client exception from starting the
    // request, and a date text that does not convert, are thrown.
    bool RetrieveInfo();
    static constexpr int kMaxRedirects = 10;

    // A new, hidden "Please Wait" dialog with the given text in UIFont; the caller shows it
    // modally and frees it. Escape or its close box abort the running request.
    QDialog* CreateWaitDialog(const QString& Text);

    // The hold on the application's exception event: while it is in place, HandleAppException
    // gets every exception, reports the client's own and passes every other one on.
    void HookAppException();
    void UnhookAppException();
    void HandleAppException(QObject* Sender, const std::exception& E);

    // The end of a request of the shared client: the reason for a failure goes to LastError and
    // the dialog that waits for the request is ended.
    void RequestDone(THttpCli* Sender, THttpRequest RqType, quint16 Error);

    // The client shared by every instance; none until the first request, freed with the
    // component that is destroyed first.
    static THttpCli* HttpClient() { return httpClient_; }

    // The update procedure: confirms a newer version, offers the read-me, asks where to save the
    // update, downloads it with its signature, and starts it once the signed manifest inside the
    // signature vouches for it: this product, the page's version and newer than the running
    // one, the page's parameters, and the very bytes that are started.
    bool ExecuteUpdate();
    // Offers (when Ask) and shows the read-me; true when one was shown or opened.
    bool ShowReadMe(bool Ask);
    // Fetches the text read-me and builds its window, hidden; none when the fetch failed.
    QDialog* CreateReadMeDialog();
    // Downloads DownloadURL into Target (a file, or a folder ending with a separator, which
    // gets DownloadFileName), then its signature (at most CodeSignature::kMaxSignatureSize),
    // which is kept for the start and saved beside the file, never through a symbolic link.
    bool DownloadUpdate(const QString& Target);
    // Downloads one address into one file with the progress dialog. The file is written as the
    // data arrives. False with the reason in LastError when the transfer failed, was cancelled
    // or was cut short by a client exception; the partly written file stays. A file that
    // cannot be created is thrown as an Exception.
    bool DownloadFile(const QString& Address, const QString& FileName, const QString& Caption);
    void HttpDocData();
    void DoDownloadProgress(qint64 BytesReceived, qint64 FileSize);
    void ShowDownloadProgress(qint64 BytesReceived, qint64 FileSize);
    TWebDlProgress* CreateProgressDialog();

    // Full path of the last downloaded update.
    QString LocalFileName() const { return localFileName_; }

    // What an update must be signed with before it is started: the built-in root and the
    // maker by default; tests put a root of their own here.
    void SetCodeSignature(const CodeSignature& signature) { codeSignature_ = signature; }

    // Fills the results from the page's lines by InfoTags, then converts the date text.
    // Throws EConvertError (from ParseProductDate) when the date does not convert.
    void ParseInfoPage(const QStringList& lines);
    // The date text as days since 30 December 1899; 0 when DateFormat is wfidNone.
    double ParseProductDate(const QString& text) const;

private:
    // Checks the downloaded update against the manifest in its signature and starts a copy of it
    // taken through one descriptor, with the manifest's parameters. False, with the reason in
    // startRefusal_, when nothing was started.
    bool StartSignedUpdate();
    // Why the manifest does not vouch for the update the page offers; none when it does.
    std::optional<QString> ManifestRefusal(const UpdateManifest& manifest) const;
    bool RetrieveInfoPass(int redirectsFollowed, QDeadlineTimer deadline);
    // The save dialog, until the user picks a file whose signature may be written beside it;
    // empty when the user cancels.
    QString ChooseUpdateFile();
    // Runs the shared client's request into the stream of `request` with the progress dialog,
    // which goes with the request. A client exception may free the stream meanwhile.
    bool DownloadInto(const QString& Address, TRequestGuard& request, const QString& Caption);
    // Makes the shared client and its event adapter when there are none yet, and points the
    // adapter at this component, so that the next done notification reaches it.
    void PrepareHttpClient();
    // Ends a wait early: result Cancel, released once the current event has been handled.
    template <class Dialog>
    static void ReleaseDialog(QPointer<Dialog>& dialog) {
        if (!dialog) return;
        dialog->done(QDialog::Rejected);
        dialog->deleteLater();
        dialog = nullptr;
    }

    // Empties every result of the page and RedirectURL.
    void ClearResults();
    // Reads a received page: its lines through ParseInfoPage, then DownloadFileName.
    void ReadInfoPage(const QByteArray& page);

    bool active_ = false;
    QString currentVersion_;
    TWfiDateFormat dateFormat_ = wfidDFSDate;
    QString homeURL_;
    TWfiTags infoTags_;
    QString lastError_;
    TWfiOptions options_{wfioDisplayUI, wfioDisplayReadMe, wfioRunUpdate, wfioExitDuringUpdate};
    QString proxyHost_;
    qint32 proxyPort_ = 80;
    QFont uiFont_;  // the dialogs use this object directly
    bool uiOwnerFont_ = true;
    TWfiVersionFormat versionFormat_ = wfivBuildNumber;
    int pageDeadlineMs_ = kDefaultPageDeadlineMs;

    QString downloadURL_;
    QString productName_;
    QString productAuthor_;
    QString productAuthorEMail_;
    double productDate_ = 0;
    QString productDateStr_;
    QString productReadMe_;
    QString productReadMeExt_;
    QString productVersion_;
    QString runParams_;

    QString RedirectURL;  // when set, the next request goes here instead of HomeURL
    QString downloadFileName_;

    Application::ExceptionHandler SavedOnException;  // the handler in place before the hook
    QPointer<QDialog> WaitDialog;                    // the open "Please Wait" dialog
    QPointer<TWebDlProgress> ProgressDialog;         // the open download dialog
    QString localFileName_;
    CodeSignature codeSignature_;
    QByteArray signature_;               // downloaded with the update, checked before its start
    QString startRefusal_;               // why the last update was not started
    std::function<void()> beforeStart_;  // between the check and the start (a test's seam)

    static inline QPointer<THttpCli> httpClient_;
    static inline THttpEvents* httpEvents_ = nullptr;

    friend class WebFileInfoTestAccess;
};

}  // namespace tenvara
