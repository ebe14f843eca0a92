// What the program uses of the network and of OpenSSL. Their code lies in a module of its own
// (network/), loaded by NetworkModule when an update is first checked, so that a start of the
// program never pays for loading those libraries.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/CodeSignature.h"

namespace tenvara {

// One HTTP client's connection to the network: a GET at a time, whose reply it holds until it
// is dropped. Its handlers are raised from the event loop.
class HttpTransport {
public:
    // Why a request ended without a usable response. A response with an error status (404,
    // 500) is usable: its failure is None.
    enum class Failure { None, HostNotFound, ConnectionRefused, ConnectionClosed, TimedOut, Other };

    struct Handlers {
        std::function<void()> metaDataChanged;
        std::function<void()> readyRead;
        std::function<void()> finished;
    };

    virtual ~HttpTransport() = default;

    // Starts a GET of `url` without following redirects, caches or compression, through the
    // proxy when `proxyHost` is not empty and directly otherwise. At most `readBufferSize`
    // bytes of the body wait unread; the rest stays in the socket.
    virtual void get(const QUrl& url, const QString& proxyHost, quint16 proxyPort,
                     qint64 readBufferSize, Handlers handlers) = 0;
    // Whether a reply is held.
    virtual bool hasReply() const = 0;
    virtual bool isFinished() const = 0;
    // Ends the held request; its finished handler is raised.
    virtual void abort() = 0;
    // Lets go of the held reply: none of its handlers is raised any more.
    virtual void drop() = 0;

    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    // The status code; invalid when no status line came.
    virtual QVariant statusCode() const = 0;
    virtual QString reasonPhrase() const = 0;
    // From the Content-Length header; 0 when it has none.
    virtual qint64 contentLength() const = 0;
    virtual QByteArray rawHeader(const QByteArray& name) const = 0;
    virtual Failure failure() const = 0;
    virtual QString errorString() const = 0;
};

class NetworkServices {
public:
    virtual std::unique_ptr<HttpTransport> makeHttpTransport() = 0;
    // The check CodeSignature::check describes, against the given root and signer.
    virtual CodeSignatureCheck checkCodeSignature(const QByteArray& trustedRootPem,
                                                  const QString& makerCodeSigner,
                                                  const QByteArray& signature) = 0;

protected:
    ~NetworkServices() = default;
};

// Raised when the services' interface changes, so that a module of another build is refused.
inline constexpr int kNetworkServicesVersion = 1;

}  // namespace tenvara

// The module's one entry point: its services, or null when it was built for another version.
using TenvaraNetworkServicesEntry = tenvara::NetworkServices* (*)(int version);
inline constexpr char kTenvaraNetworkServicesEntry[] = "tenvara_network_services";
