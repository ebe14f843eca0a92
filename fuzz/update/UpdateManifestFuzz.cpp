// Feeds arbitrary bytes to the reader of the signed update manifest. It may not crash or hang,
// and whatever it accepts is well formed and reads back the same when written out again.
#include <cstdint>
#include <cstdlib>

#include "update/UpdateManifest.h"

using namespace tenvara;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool HasControl(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const std::optional<UpdateManifest> manifest = ParseUpdateManifest(bytes, &why);
    Check(manifest.has_value() == why.isEmpty());
    if (!manifest) return 0;

    Check(bytes.size() <= kMaxManifestSize);
    Check(!manifest->product.isEmpty() && !manifest->version.isEmpty());
    Check(manifest->sha256.size() == 32);
    Check(manifest->size >= 0);
    for (const QString* field : {&manifest->product, &manifest->version, &manifest->runParams})
        Check(!HasControl(*field) && !field->contains(u'\n'));

    const QByteArray written =
        "Product: " + manifest->product.toUtf8() + "\nVersion: " + manifest->version.toUtf8() +
        "\nSHA256: " + manifest->sha256.toHex() + "\nSize: " + QByteArray::number(manifest->size) +
        "\nRunParams: " + manifest->runParams.toUtf8() + "\n";
    // Written out with a blank after every colon it may grow past the limit; else it reads back.
    const std::optional<UpdateManifest> again = ParseUpdateManifest(written);
    if (written.size() <= kMaxManifestSize) {
        Check(again.has_value());
        Check(again->product == manifest->product && again->version == manifest->version &&
              again->sha256 == manifest->sha256 && again->size == manifest->size &&
              again->runParams == manifest->runParams);
    }
    return 0;
}
