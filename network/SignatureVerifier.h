// The OpenSSL side of CodeSignature::check.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/CodeSignature.h"

namespace tenvara {

CodeSignatureCheck VerifyCodeSignature(const QByteArray& trustedRootPem,
                                       const QString& makerCodeSigner, const QByteArray& signature);

}  // namespace tenvara
