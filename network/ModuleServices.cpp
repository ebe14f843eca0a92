/*
 * Gives the module's exported services object. Each transport request builds a new Qt HTTP
 * transport, and signature checks go to the OpenSSL verifier. One function-local static serves
 * every caller.
 */
#include "network/ModuleServices.h"

#include "network/QtHttpTransport.h"
#include "network/SignatureVerifier.h"

namespace tenvara {

namespace {

class ModuleServices final : public NetworkServices {
public:
    std::unique_ptr<HttpTransport> makeHttpTransport() override {
        return std::make_unique<QtHttpTransport>();
    }
    CodeSignatureCheck checkCodeSignature(const QByteArray& trustedRootPem,
                                          const QString& makerCodeSigner,
                                          const QByteArray& signature) override {
        return VerifyCodeSignature(trustedRootPem, makerCodeSigner, signature);
    }
};

}  // namespace

NetworkServices& ModuleNetworkServices() {
    // Built on the first call and kept until the program exits.
    static ModuleServices services;
    return services;
}

}  // namespace tenvara
