/*
 * Owns one request's stream and waiting dialog. Its destructor undoes Attach on a client that
 * still exists, then frees both.
 */
#include "update/RequestGuard.h"

namespace tenvara {

TRequestGuard::TRequestGuard(QIODevice* stream) : stream_(stream) {}

TRequestGuard::~TRequestGuard() {
    if (client_) {
        // A stream that a later request set on the client is left alone.
        if (stream_ && client_->RcvdStream.data() == stream_.data()) client_->RcvdStream = nullptr;
        if (notifies_) client_->OnDocData = nullptr;
    }
    delete stream_.data();
    delete dialog_.data();
}

void TRequestGuard::Attach(THttpCli& client, THttpCli::TDocData onDocData) {
    client_ = &client;
    client.RcvdStream = stream_;
    notifies_ = static_cast<bool>(onDocData);
    if (notifies_) client.OnDocData = std::move(onDocData);
}

}  // namespace tenvara
