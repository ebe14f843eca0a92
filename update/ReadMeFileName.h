// Where an external read-me file is saved before it is opened: a plain file name, taken from
// the end of its address, inside the folder for temporary files.
#pragma once

#include <QString>

namespace tenvara {

// The text after the last "/" or "\" of `address`. Empty when that is no usable file name
// (empty, "." or ".."), so nothing is ever written outside the temporary folder.
QString ReadMeFileName(const QString& address);

// `tempFolder` (ending with a separator) followed by ReadMeFileName(address); empty when the
// address gives no usable name.
QString ReadMeTarget(const QString& tempFolder, const QString& address);

}  // namespace tenvara
