// TRequestGuard: what one request of the shared HTTP client holds, let go of on every way out
// of its handling, a thrown one included.
#pragma once

#include <QDialog>
#include <QIODevice>
#include <QPointer>

#include "update/HttpCli.h"

namespace tenvara {

class TRequestGuard {
public:
    // Owns `stream` from here on.
    explicit TRequestGuard(QIODevice* stream);
    // The client lets go of the stream (when it still has it) and of the data notification
    // given to Attach; the stream and the dialog are freed. A client exception may have freed
    // either already.
    ~TRequestGuard();

    TRequestGuard(const TRequestGuard&) = delete;
    TRequestGuard& operator=(const TRequestGuard&) = delete;

    // The stream; none once a client exception has freed it.
    QIODevice* Stream() const { return stream_; }
    // Makes the stream the client's received-data stream and, when given, `onDocData` its
    // notification of arriving data.
    void Attach(THttpCli& client, THttpCli::TDocData onDocData = nullptr);
    // The dialog that waits for the request; freed with it.
    void SetDialog(QDialog* dialog) { dialog_ = dialog; }

private:
    QPointer<QIODevice> stream_;
    QPointer<THttpCli> client_;
    bool notifies_ = false;
    QPointer<QDialog> dialog_;
};

}  // namespace tenvara
