// The "Read Me" window: the text read-me of an update in a box the user can scroll through.
#pragma once

#include <QByteArray>

class QDialog;
class QFont;

namespace tenvara {

// The most lines of a read-me that are shown; the rest is left out.
inline constexpr int kMaxReadMeLines = 5000;

// A new top-level window (not yet shown) that holds `text` split into lines at CR, LF or CR LF,
// at most kMaxReadMeLines of them, four fifths of the screen in each direction, centred, in the
// given font. Its "&Ok" button
// closes it with QDialog::Accepted. The caller shows it modally and deletes it.
QDialog* BuildReadMeDialog(const QByteArray& text, const QFont& UIFont);

}  // namespace tenvara
