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
    if (!httpClient_) {
        delete httpEvents_;
        httpEvents_ = new THttpEvents(this);
        httpClient_ = new THttpCli(this);
        httpClient_->OnRequestDone = [](THttpCli* Sender, THttpRequest RqType, quint16 Error) {
            if (httpEvents_) httpEvents_->RequestDone(Sender, RqType, Error);
        };
    }
    // Several instances may share the client; the one that starts a request hears its end.
    httpEvents_->Component = this;
}

bool TWebFileInfo::RetrieveInfo() { return RetrieveInfoPass(0, QDeadlineTimer(pageDeadlineMs_)); }

bool TWebFileInfo::RetrieveInfoPass(int redirectsFollowed, QDeadlineTimer deadline) {
    if (active_) return true;
    if (homeURL_.isEmpty()) {
        MessageBox::warning(
            "Missing Home URL",
            "Can not retrieve version information\rbecause no home url was provided.");
        return false;
    }
    if (infoTags_.allEmpty()) {
        MessageBox::warning(
            "Missing Tag Information",
            "Can not retrieve version information\rbecause no tag information was provided.");
        return false;
    }

    HookAppException();
    PrepareHttpClient();
    THttpCli* client = httpClient_;
    if (!proxyHost_.isEmpty()) {
        client->Proxy = proxyHost_;
        client->ProxyPort = QString::number(proxyPort_);
    } else {
        client->Proxy.clear();
        client->ProxyPort = "80";
    }

    // The page is freed with the request, or before by HandleAppException when a client
    // exception ends the wait.
    TRequestGuard request(new TPageBuffer(kMaxInfoPageSize, this));
    request.Attach(*client);
    lastError_.clear();
    client->URL = RedirectURL.isEmpty() ? homeURL_ : RedirectURL;
    // One deadline for the whole chain: each part arriving in time must not keep it waiting.
    client->GetASync(deadline);

    // The chain's first request owns the wait dialog: the redirects reuse it, and it goes when
    // the last page has been read, however the chain ends.
    if (!WaitDialog) WaitDialog = CreateWaitDialog("Checking For Update...");
    if (redirectsFollowed == 0) request.SetDialog(WaitDialog);
    WaitDialog->exec();

    if (httpClient_ && httpClient_->StatusCode() > 200) {
        lastError_ = httpClient_->ReasonPhrase();
        MessageBox::showMessage(QString::number(httpClient_->StatusCode()));
    }

    ClearResults();
    // A page that is gone was freed with a client exception: nothing to read.
    auto* page = static_cast<TPageBuffer*>(request.Stream());
    const bool succeeded = lastError_.isEmpty() && page;
    // A date that does not convert goes on to the application's handler.
    if (succeeded) ReadInfoPage(page->data());

    if (!RedirectURL.isEmpty()) {
        if (redirectsFollowed >= kMaxRedirects) {
            ClearResults();
            lastError_ = "Too many redirects";
            active_ = false;
            return false;
        }
        active_ = RetrieveInfoPass(redirectsFollowed + 1, deadline);
        return active_;
    }
    active_ = succeeded;
    return succeeded;
}

void TWebFileInfo::RequestDone(THttpCli* Sender, THttpRequest /*RqType*/, quint16 Error) {
    if (Error != 0)
        lastError_ = Sender->ReasonPhrase();
    else
        lastError_.clear();
    if (WaitDialog) WaitDialog->done(QDialog::Accepted);
    if (ProgressDialog)
        ProgressDialog->done(ProgressDialog->Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

QDialog* TWebFileInfo::CreateWaitDialog(const QString& Text) {
    auto* dialog = new TWaitDialog(Text, uiFont_);
    // The request's end closes the dialog, as for any other ending.
    QObject::connect(dialog, &TWaitDialog::AbortRequested, this, [] {
        if (httpClient_) httpClient_->Abort();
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
    lastError_ = message;
    ReleaseDialog(WaitDialog);
    ReleaseDialog(ProgressDialog);
    if (httpClient_) {
        delete httpClient_->RcvdStream.data();
        httpClient_->RcvdStream = nullptr;
        httpClient_->OnDocData = nullptr;
    }
    UnhookAppException();
    MessageBox::warning(
        "Exception", QString("Error retrieving update information.\rException: %1.").arg(message));
}

}  // namespace tenvara
