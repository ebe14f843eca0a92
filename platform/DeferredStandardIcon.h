// A standard icon of a style that is fetched from the style the first time it is drawn or
// measured. Fetching some of them reads a picture file, which loads every image format plugin
// of the system: too dear for a picture that may never show.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <optional>

namespace tenvara {

class DeferredStandardIcon {
public:
    // The icon `style` gives for `pixmap`, with the option and widget it was asked with.
    static QIcon make(const QStyle* style, QStyle::StandardPixmap pixmap,
                      const QStyleOption* option, const QWidget* widget);
};

}  // namespace tenvara
