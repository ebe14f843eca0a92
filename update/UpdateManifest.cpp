/*
 * Reads the update manifest, a UTF-8 text of "Key: value" lines, into an UpdateManifest. Each of
 * the five keys must appear exactly once, with no empty line and no control character. The product
 * and version must be present, the digest must be 64 hexadecimal digits and the size a plain byte
 * count. Any breach gives no result, with the reason stored in *why when why is given.
 */
#include "update/UpdateManifest.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tenvara {

namespace {

// The order matches kKeyNames, and values is indexed by it. KeyCount sizes both.
enum Key { Product, Version, Sha256, Size, RunParams, KeyCount };
constexpr std::array<QLatin1StringView, KeyCount> kKeyNames{
    QLatin1StringView("Product"), QLatin1StringView("Version"), QLatin1StringView("SHA256"),
    QLatin1StringView("Size"), QLatin1StringView("RunParams")};

// When why is null, the empty result is the only sign of failure.
std::optional<UpdateManifest> Refused(QString* why, const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Decimal digits without a leading zero (but "0"), few enough for a 64-bit count.
std::optional<qint64> ReadSize(const QString& text) {
    // At most 18 digits stay below the qint64 maximum, so the sum cannot overflow. "007" is
    // refused, while "0" is accepted.
    if (text.isEmpty() || text.size() > 18 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

std::optional<UpdateManifest> ParseUpdateManifest(const QByteArray& text, QString* why) {
    // The size limit applies to the raw bytes, before decoding.
    if (text.size() > kMaxManifestSize)
        return Refused(
            why, QStringLiteral("The manifest is larger than %1 bytes").arg(kMaxManifestSize));
    // A byte-order mark is kept as a character, so it spoils the first key instead of vanishing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(text);
    if (decoder.hasError()) return Refused(why, QStringLiteral("The manifest is not UTF-8"));
    if (decoded.isEmpty()) return Refused(why, QStringLiteral("The manifest is empty"));
    // Only one final LF is dropped. A text ending in two LFs still has an empty last line and is
    // refused.
    if (decoded.endsWith(u'\n')) decoded.chop(1);

    std::array<std::optional<QString>, KeyCount> values;
    for (const QString& line : decoded.split(u'\n')) {
        if (line.isEmpty()) return Refused(why, QStringLiteral("The manifest has an empty line"));
        // A CR is a control character, so a manifest with CR LF line endings is refused here.
        for (const QChar c : line)
            if (c.category() == QChar::Other_Control)
                return Refused(why, QStringLiteral("The manifest holds a control character"));
        const qsizetype colon = line.indexOf(u':');
        const QString name = line.left(colon);  // the whole line when there is no colon
        const auto key = std::find(kKeyNames.begin(), kKeyNames.end(), name);
        // Without this colon check, a bare line such as "Size" would match a key, because left(-1)
        // returns the whole line.
        if (colon < 0 || key == kKeyNames.end())
            return Refused(why, QStringLiteral("The manifest has an unknown key"));
        std::optional<QString>& value = values[key - kKeyNames.begin()];
        if (value) return Refused(why, QStringLiteral("The manifest repeats the key %1").arg(name));
        // A single blank after the colon is dropped: "Version: 1.2" gives "1.2", "Version:  1.2"
        // keeps " 1.2", and "Version:" gives an empty value.
        const qsizetype start =
            colon + 1 < line.size() && line.at(colon + 1) == u' ' ? colon + 2 : colon + 1;
        value = line.mid(start);
    }
    for (int key = 0; key < KeyCount; ++key)
        if (!values[key])
            return Refused(why,
                           QStringLiteral("The manifest lacks the key %1").arg(kKeyNames[key]));

    UpdateManifest manifest;
    manifest.product = *values[Product];
    manifest.version = *values[Version];
    manifest.runParams = *values[RunParams];
    // RunParams may be empty, but Product and Version may not.
    if (manifest.product.isEmpty() || manifest.version.isEmpty())
        return Refused(why, QStringLiteral("The manifest names no product or no version"));
    const QString& digest = *values[Sha256];
    if (digest.size() != 64 || !std::all_of(digest.begin(), digest.end(), IsHexDigit))
        return Refused(why, QStringLiteral("The manifest's SHA256 is not 64 hexadecimal digits"));
    // 64 hex digits of either case become the 32-byte digest.
    manifest.sha256 = QByteArray::fromHex(digest.toLatin1());
    const std::optional<qint64> size = ReadSize(*values[Size]);
    if (!size) return Refused(why, QStringLiteral("The manifest's Size is not a byte count"));
    manifest.size = *size;
    return manifest;
}

}  // namespace tenvara
