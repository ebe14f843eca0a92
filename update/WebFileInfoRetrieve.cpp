// TWebFileInfo: the shared HTTP client, the fetch of the product information page, the wait for
// a request, and the hold on the application's exception event.
#include "platform/MessageBox.h"
#include "update/InfoPage.h"
#include "update/PageBuffer.h"
#include "update/RequestGuard.h"
#include "update/WaitDialog.h"
#include "update/WebFileInfo.h"

namespace tenvara {

THttpEvents::THttpEvents(TWebFileInfo* component) : Component(component) {}

void THttpEvents::RequestDone(THttpCli* Sender, THttpRequest RqType, quint16 Error) {
    if (Component) Component->RequestDone(Sender, RqType, Error);
}

void TWebFileInfo::PrepareHttpClient() {
    if (!FHttpClient) {
        delete FHttpEvents;
        FHttpEvents = new THttpEvents(this);
        FHttpClient = new THttpCli(this);
        FHttpClient->OnRequestDone = [](THttpCli* Sender, THttpRequest RqType, quint16 Error) {
            if (FHttpEvents) FHttpEvents->RequestDone(Sender, RqType, Error);
        };
    }
    // Several instances may share the client; the one that starts a request hears its end.
    FHttpEvents->Component = this;
}

bool TWebFileInfo::RetrieveInfo() { return RetrieveInfoPass(0, QDeadlineTimer(FPageDeadlineMs)); }

bool TWebFileInfo::RetrieveInfoPass(int redirectsFollowed, QDeadlineTimer deadline) {
    if (FActive) return true;
    if (FHomeURL.isEmpty()) {
        MessageBox::warning(
            "Missing Home URL",
            "Can not retrieve version information\rbecause no home url was provided.");
        return false;
    }
    if (FInfoTags.allEmpty()) {
        MessageBox::warning(
            "Missing Tag Information",
            "Can not retrieve version information\rbecause no tag information was provided.");
        return false;
    }

    HookAppException();
    PrepareHttpClient();
    THttpCli* client = FHttpClient;
    if (!FProxyHost.isEmpty()) {
        client->Proxy = FProxyHost;
        client->ProxyPort = QString::number(FProxyPort);
    } else {
        client->Proxy.clear();
        client->ProxyPort = "80";
    }

    // The page is freed with the request, or before by HandleAppException when a client
    // exception ends the wait.
    TRequestGuard request(new TPageBuffer(kMaxInfoPageSize, this));
    request.Attach(*client);
    FLastError.clear();
    client->URL = RedirectURL.isEmpty() ? FHomeURL : RedirectURL;
    // One deadline for the whole chain: each part arriving in time must not keep it waiting.
    client->GetASync(deadline);

    // The chain's first request owns the wait dialog: the redirects reuse it, and it goes when
    // the last page has been read, however the chain ends.
    if (!WaitDialog) WaitDialog = CreateWaitDialog("Checking For Update...");
    if (redirectsFollowed == 0) request.SetDialog(WaitDialog);
    WaitDialog->exec();

    if (FHttpClient && FHttpClient->StatusCode() > 200) {
        FLastError = FHttpClient->ReasonPhrase();
        MessageBox::showMessage(QString::number(FHttpClient->StatusCode()));
    }

    ClearResults();
    // A page that is gone was freed with a client exception: nothing to read.
    auto* page = static_cast<TPageBuffer*>(request.Stream());
    const bool succeeded = FLastError.isEmpty() && page;
    // A date that does not convert goes on to the application's handler.
    if (succeeded) ReadInfoPage(page->data());

    if (!RedirectURL.isEmpty()) {
        if (redirectsFollowed >= kMaxRedirects) {
            ClearResults();
            FLastError = "Too many redirects";
            FActive = false;
            return false;
        }
        FActive = RetrieveInfoPass(redirectsFollowed + 1, deadline);
        return FActive;
    }
    FActive = succeeded;
    return succeeded;
}

void TWebFileInfo::RequestDone(THttpCli* Sender, THttpRequest /*RqType*/, quint16 Error) {
    if (Error != 0)
        FLastError = Sender->ReasonPhrase();
    else
        FLastError.clear();
    if (WaitDialog) WaitDialog->done(QDialog::Accepted);
    if (ProgressDialog)
        ProgressDialog->done(ProgressDialog->Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

QDialog* TWebFileInfo::CreateWaitDialog(const QString& Text) {
    auto* dialog = new TWaitDialog(Text, FUIFont);
    // The request's end closes the dialog, as for any other ending.
    QObject::connect(dialog, &TWaitDialog::AbortRequested, this, [] {
        if (FHttpClient) FHttpClient->Abort();
    });
    return dialog;
}

void TWebFileInfo::HookAppException() {
    Application& app = Application::instance();
    if (app.onException().owner == this) return;
    SavedOnException = app.onException();
    app.setOnException(
        {[this](QObject* Sender, const std::exception& E) { HandleAppException(Sender, E); },
         this});
}

void TWebFileInfo::UnhookAppException() {
    Application::instance().setOnException(SavedOnException);
    SavedOnException = {};
}

void TWebFileInfo::HandleAppException(QObject* Sender, const std::exception& E) {
    if (!dynamic_cast<const EHttpException*>(&E)) {
        if (SavedOnException) SavedOnException.call(Sender, E);
        return;
    }
    const QString message = QString::fromUtf8(E.what());
    FLastError = message;
    ReleaseDialog(WaitDialog);
    ReleaseDialog(ProgressDialog);
    if (FHttpClient) {
        delete FHttpClient->RcvdStream.data();
        FHttpClient->RcvdStream = nullptr;
        FHttpClient->OnDocData = nullptr;
    }
    UnhookAppException();
    MessageBox::warning(
        "Exception", QString("Error retrieving update information.\rException: %1.").arg(message));
}

}  // namespace tenvara
