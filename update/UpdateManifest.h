// The manifest that the maker signs for each update: what the update file is, which product and
// version it is, and how it is started. It travels inside the update's signature, so a page on
// the network path can neither offer an older file as new nor choose its arguments.
//
// Format: UTF-8 text of "Key: value" lines, each ended by a line feed (the last one may lack
// it). Every key below appears exactly once, in any order; the value follows the colon and one
// optional blank and runs to the end of the line, taken as written.
//
//   Product: Tenvara
//   Version: 1.5.01
//   SHA256: <the update file's SHA-256, 64 hexadecimal digits>
//   Size: <the update file's size in bytes, decimal digits>
//   RunParams: <the parameters the update is started with; may be empty>
//
// Refused as a whole: more than kMaxManifestSize bytes, text that is not UTF-8, an unknown,
// repeated or missing key, an empty line, a control character (tab and carriage return
// included), an empty product or version, a malformed digest or size.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tenvara {

struct UpdateManifest {
    QString product;
    QString version;
    QByteArray sha256;  // the 32 bytes of the digest
    qint64 size = 0;
    QString runParams;
};

inline constexpr qsizetype kMaxManifestSize = 4096;

// The manifest of `text`; none, with the reason in `why`, when it breaks any rule above.
std::optional<UpdateManifest> ParseUpdateManifest(const QByteArray& text, QString* why = nullptr);

}  // namespace tenvara
