// TWebFileInfo: the update procedure after a successful check: the read-me, the download with
// its progress dialog, the check of the signed manifest and the start of the downloaded update.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <limits>

#include "config/TenvaraConfig.h"
#include "platform/MessageBox.h"
#include "platform/PrivateCopy.h"
#include "platform/SaveFileDialog.h"
#include "platform/ShellOpen.h"
#include "update/InfoPage.h"
#include "update/PageBuffer.h"
#include "update/ReadMeDialog.h"
#include "update/ReadMeFileName.h"
#include "update/RequestGuard.h"
#include "update/UpdateFileName.h"
#include "update/VersionCompare.h"
#include "update/WebFileInfo.h"

namespace tenvara {

namespace {

// Joins the version lines and the question with "\r", the line break every message text here uses;
// only the product version goes through ShownValue, the current version is shown as it stands.
QString VersionQuestion(const QString& current, const QString& product, const char* question) {
    return QStringLiteral("Current version is %1.\rVersion %2 is available.")
               .arg(current, ShownValue(product)) +
           u'\r' + QLatin1StringView(question);
}

// "<what>\rError: \"<reason>.\"", or "<what>\rError unknown." without a reason.
QString ErrorText(const char* what, const QString& reason) {
    // For example, what "Download failed." with reason "Not Found" gives "Download failed.\rError:
    // \"Not Found.\"", and an empty reason gives "Download failed.\rError unknown.".
    const QString text = QLatin1StringView(what) + u'\r';
    return reason.isEmpty() ? text + QStringLiteral("Error unknown.")
                            : text + QStringLiteral("Error: \"%1.\"").arg(reason);
}

void CanNotStartProgram() { MessageBox::warning("Error", "Can not start program."); }

// The event reports 32-bit counts; larger files report the largest one.
qint32 EventCount(qint64 count) {
    // A count of 5,000,000,000 is reported as 2,147,483,647; smaller counts, negative ones
    // included, pass unchanged because qMin only caps from above.
    return static_cast<qint32>(qMin<qint64>(count, std::numeric_limits<qint32>::max()));
}

// Opens a downloaded read-me with the program the desktop associates with it. A desktop entry
// would be run rather than shown, so it is never handed over.
bool OpenReadMeDocument(const QString& file) {
    // Compared without regard to case, so ".DESKTOP" is refused as well.
    if (file.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive)) return false;
    const QFile::Permissions exec =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // Every execute bit is cleared before the hand-over; when the permissions cannot be changed,
    // nothing is opened and the caller reports that the program could not be started.
    if (!QFile::setPermissions(file, QFile::permissions(file) & ~exec)) return false;
    return ShellOpen::openAddress(QUrl::fromLocalFile(file).toString());
}

}  // namespace

// Every refusal or failure before the download ends in false; once the update is on disk, the
// result is true whether or not it is installed or starts.
bool TWebFileInfo::ExecuteUpdate() {
    if (!RetrieveInfo()) {
        MessageBox::warning(
            "Connection Error",
            ErrorText("Could not retrieve version information from the Internet.", lastError_));
        return false;
    }
    if (!IsNewVersion()) {
        MessageBox::information("No Update Found", "There is no update available.");
        return false;
    }
    // The read-me result is ignored; the download question follows either way.
    if (options_.contains(wfioDisplayReadMe)) ShowReadMe(true);
    if (MessageBox::question("Update Available", VersionQuestion(currentVersion_, productVersion_,
                                                                 "Download the update?")) !=
        QMessageBox::Yes)
        return false;

    const QString target = ChooseUpdateFile();
    if (target.isEmpty()) return false;

    if (!DownloadUpdate(target)) {
        MessageBox::warning("Download Error",
                            ErrorText("Error occurred while downloading update.", lastError_));
        return false;
    }
    if (!options_.contains(wfioRunUpdate)) return true;

    // Read before the question so that the same choice decides both the question's text and the
    // termination after a successful start.
    const bool exits = options_.contains(wfioExitDuringUpdate);
    const QString install =
        exits ? QStringLiteral("Do you want to install the update now?\rThis will close %1.")
                    .arg(Application::instance().title())
              : QStringLiteral("Do you want to install the update now?");
    if (MessageBox::question("Install Update", install) != QMessageBox::Yes) return true;

    if (!StartSignedUpdate()) {
        CanNotStartProgram();
        return true;
    }
    // Reached only after StartSignedUpdate succeeded; a refused start keeps the application
    // running.
    if (exits) Application::instance().terminate();
    return true;
}

// The steps run in a fixed order: signature, manifest parse, manifest checks, private copy, hash
// comparison, test hook, start. The first failing step records its reason through refuse and
// stops, so a successful run leaves startRefusal_ empty.
bool TWebFileInfo::StartSignedUpdate() {
    const auto refuse = [this](const QString& reason) {
        startRefusal_ = reason;
        return false;
    };
    startRefusal_.clear();
    const CodeSignatureCheck signature = codeSignature_.check(signature_);
    if (!signature.valid) return refuse(signature.reason);
    QString why;
    const std::optional<UpdateManifest> manifest = ParseUpdateManifest(signature.content, &why);
    if (!manifest) return refuse(why);
    if (const std::optional<QString> refusal = ManifestRefusal(*manifest)) return refuse(*refusal);

    // From here on only the private copy counts: it is what was hashed and what is started.
    const QString copyParent = PrivateCopy::runnableFolder(
        {ShellOpen::tempPath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)});
    // The copy is taken from localFileName_, with the manifest's size passed to it, into the first
    // runnable folder found among the temporary and runtime locations.
    PrivateCopy copy(localFileName_, manifest->size, copyParent);
    if (!copy.isValid()) return refuse(copy.error());
    // Both size and SHA-256 of the copy must match the manifest; on a mismatch the copy is
    // discarded before the refusal.
    if (copy.size() != manifest->size || copy.sha256() != manifest->sha256) {
        copy.discard();
        return refuse(QStringLiteral("The downloaded file is not the one the manifest names"));
    }
    // Runs after every check and before the start, so a test can change things in exactly that
    // gap.
    if (beforeStart_) beforeStart_();
    if (!ShellOpen::startProgram(copy.path(), manifest->runParams)) {
        copy.discard();
        return refuse(QStringLiteral("The update could not be started"));
    }
    return true;
}

// Returns the first failing check: product, then newer than the running version, then an exact
// match with the page's version, then with the page's run parameters. Parameters "--quiet" from
// the page and "--quiet " in the manifest already differ.
std::optional<QString> TWebFileInfo::ManifestRefusal(const UpdateManifest& manifest) const {
    if (manifest.product != QLatin1StringView(config::ProductName))
        return QStringLiteral("The update is for another product");
    // wfivSimpleString uses the simple string comparison; any other format uses the build-number
    // one.
    const bool newer = versionFormat_ == wfivSimpleString
                           ? IsNewerSimpleString(currentVersion_, manifest.version)
                           : IsNewerBuildNumber(currentVersion_, manifest.version);
    if (!newer) return QStringLiteral("The update is not newer than the running version");
    if (manifest.version != productVersion_)
        return QStringLiteral("The update's version is not the one the page offers");
    if (manifest.runParams != runParams_)
        return QStringLiteral("The page's parameters are not the signed ones");
    return std::nullopt;
}

// Loops until a path is accepted or the dialog is cancelled; each pass starts from the previously
// chosen path and filter.
QString TWebFileInfo::ChooseUpdateFile() {
    SaveFileRequest request;
    request.filter = QString::fromLatin1(kUpdateFileFilter);
    request.filterIndex = 1;
    request.fileName = ShownValue(downloadFileName_);
    request.overwritePrompt = true;
    request.pathMustExist = true;
    for (;;) {
        const SaveFileResult chosen = SaveFileDialog::exec(request);
        if (!chosen.accepted) return {};
        const QString path = WithUpdateExtension(chosen.path, chosen.filterIndex);
        // The signature is saved beside the update: a file of its name is replaced only as the
        // dialog replaces the update itself, after the same question.
        const QString signature = CodeSignature::SignatureFileName(path);
        const QFileInfo existing(signature);
        // A dangling link reports exists() as false, so isSymLink() is also checked to keep such a
        // link from being written through.
        if (!existing.exists() && !existing.isSymLink()) return path;
        const MessageBoxRequest question{
            QStringLiteral("Save As"),
            QStringLiteral("%1 already exists.\rDo you want to replace it?")
                .arg(existing.fileName()),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
        // On Yes, a regular file is kept and overwritten later; a link is removed first, and if
        // that removal fails, the dialog opens again.
        if (MessageBox::show(question) == QMessageBox::Yes) {
            // A link is replaced by the new file, never written through.
            if (!existing.isSymLink() || QFile::remove(signature)) return path;
        }
        // On No, or when the link could not be removed, the dialog reopens on the same choice.
        request.fileName = chosen.path;
        request.filterIndex = chosen.filterIndex;
    }
}

// Fetches the page only when not yet Active. Without either read-me address it ends in false,
// before any question is asked.
bool TWebFileInfo::ShowReadMe(bool Ask) {
    if (!active_ && !RetrieveInfo()) return false;
    if (productReadMe_.isEmpty() && productReadMeExt_.isEmpty()) return false;
    if (Ask && MessageBox::question("Update Available",
                                    VersionQuestion(currentVersion_, productVersion_,
                                                    "Would you like to view the ReadMe file?")) !=
                   QMessageBox::Yes)
        return false;

    // The external read-me is tried first. If it cannot be downloaded or opened, the error is
    // shown and the text read-me is tried when the page names one.
    if (!productReadMeExt_.isEmpty()) {
        // A plain name inside the temporary folder, whatever the address holds.
        const QString target = ReadMeTarget(ShellOpen::tempPath(), productReadMeExt_);
        // An empty target means no usable name was found; nothing is downloaded, and the error
        // message follows.
        if (!target.isEmpty() && DownloadFile(productReadMeExt_, target, "Downloading ReadMe") &&
            OpenReadMeDocument(target))
            return true;
        CanNotStartProgram();
    }

    if (!productReadMe_.isEmpty()) {
        if (QDialog* window = CreateReadMeDialog()) {
            window->exec();
            delete window;
        }
    }
    return true;
}

// Unlike RetrieveInfo, this fetch runs without a deadline; the wait dialog is handed to the
// request, which frees it.
QDialog* TWebFileInfo::CreateReadMeDialog() {
    PrepareHttpClient();
    THttpCli* client = httpClient_;
    // The text is freed with the request, or before by HandleAppException when a client
    // exception ends the wait.
    TRequestGuard request(new TPageBuffer(kMaxInfoPageSize, this));
    request.Attach(*client);
    lastError_.clear();
    client->URL = productReadMe_;
    client->GetASync();

    WaitDialog = CreateWaitDialog("Retrieving ReadMe...");
    request.SetDialog(WaitDialog);
    WaitDialog->exec();

    auto* text = static_cast<TPageBuffer*>(request.Stream());
    // A status above 200 or a missing buffer, freed by a client exception, yields no dialog.
    if (httpClient_ && httpClient_->StatusCode() > 200)
        lastError_ = httpClient_->ReasonPhrase();
    else if (text && lastError_.isEmpty())
        return BuildReadMeDialog(text->data(), uiFont_);
    return nullptr;
}

// A Target ending in "/" gets the page's file name: "/home/u/dl/" with DownloadFileName
// "setup.bin" becomes "/home/u/dl/setup.bin".
bool TWebFileInfo::DownloadUpdate(const QString& Target) {
    if (!active_ && !RetrieveInfo()) return false;
    // Cleared first, so that a failed signature download leaves it empty and StartSignedUpdate
    // refuses the start.
    signature_.clear();
    localFileName_ = Target.endsWith(u'/') ? Target + downloadFileName_ : Target;
    if (!DownloadFile(downloadURL_, localFileName_, "Downloading Update")) return false;
    // The signature is kept for the start and saved beside the file. Without it the file is not
    // started, but it stays downloaded, so its failure is left to the signature check.
    const QString reason = lastError_;
    {
        // The buffer is capped at kMaxSignatureSize; the signature address is the update's address
        // plus ".sig", for example ".../setup.bin.sig".
        TRequestGuard request(new TPageBuffer(CodeSignature::kMaxSignatureSize, this));
        if (DownloadInto(downloadURL_ + QStringLiteral(".sig"), request, "Downloading Update") &&
            request.Stream()) {
            signature_ = static_cast<TPageBuffer*>(request.Stream())->data();
            CodeSignature::SaveSignature(localFileName_, signature_);
        }
    }
    // DownloadInto clears lastError_, so the update download's own state is put back and a failed
    // signature does not count as a failed download.
    lastError_ = reason;
    return true;
}

bool TWebFileInfo::DownloadFile(const QString& Address, const QString& FileName,
                                const QString& Caption) {
    lastError_.clear();
    // The request owns the file: a client exception may free it while the download waits.
    TRequestGuard request(new QFile(FileName, this));
    auto* file = static_cast<QFile*>(request.Stream());
    // Truncate empties an existing file of that name before the first data arrives.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(FileName, file->errorString())
                            .toStdString());
    return DownloadInto(Address, request, Caption);
}

// Each call makes its own progress dialog and hands it to the request. After the wait, it checks
// in order: stream freed, HTTP status above 200, an error reported by RequestDone, then the flush
// of a file stream.
bool TWebFileInfo::DownloadInto(const QString& Address, TRequestGuard& request,
                                const QString& Caption) {
    lastError_.clear();
    PrepareHttpClient();
    THttpCli* client = httpClient_;
    // Each data notification goes through HttpDocData, which reads the counts from the client
    // rather than from the callback's arguments.
    request.Attach(*client, [this](THttpCli*, const char*, qint64) { HttpDocData(); });
    client->URL = Address;
    client->GetASync();

    ProgressDialog = CreateProgressDialog();
    request.SetDialog(ProgressDialog);
    ProgressDialog->lblDownloading->setText(Caption);
    QObject::connect(ProgressDialog, &TWebDlProgress::AbortRequested, this, [] {
        if (httpClient_) httpClient_->Abort();
    });
    ProgressDialog->exec();

    QIODevice* target = request.Stream();
    if (!target) {
        // A client exception ended the wait and freed the stream; its request must not go on.
        if (httpClient_ && httpClient_->Busy()) httpClient_->Abort();
        return false;
    }
    if (httpClient_ && httpClient_->StatusCode() > 200) {
        lastError_ = httpClient_->ReasonPhrase();
        return false;
    }
    if (!lastError_.isEmpty()) return false;
    // A stream that is not a QFileDevice, such as the signature buffer, skips the flush.
    auto* file = qobject_cast<QFileDevice*>(target);
    if (file && !file->flush()) {
        lastError_ = file->errorString();
        return false;
    }
    return true;
}

void TWebFileInfo::HttpDocData() {
    if (httpClient_) DoDownloadProgress(httpClient_->RcvdCount(), httpClient_->ContentLength());
}

// The dialog is updated first, then the event gets both counts limited by EventCount.
void TWebFileInfo::DoDownloadProgress(qint64 BytesReceived, qint64 FileSize) {
    ShowDownloadProgress(BytesReceived, FileSize);
    if (OnDownloadProgress)
        OnDownloadProgress(this, EventCount(BytesReceived), EventCount(FileSize));
}

void TWebFileInfo::ShowDownloadProgress(qint64 BytesReceived, qint64 FileSize) {
    if (ProgressDialog) ProgressDialog->ShowDownloadProgress(BytesReceived, FileSize);
}

TWebDlProgress* TWebFileInfo::CreateProgressDialog() {
    // Passes uiFont_ directly rather than UIFont(), so the owner's font is not taken over here.
    return tenvara::CreateProgressDialog(uiFont_);
}

}  // namespace tenvara
