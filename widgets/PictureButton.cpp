#include "widgets/PictureButton.h"

#include <QStyleOptionToolButton>

#include "platform/HintTracker.h"

namespace tenvara {

PictureButton::PictureButton(QWidget* parent, bool flat) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(flat);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void PictureButton::setHint(const QString& hint) { HintTracker::setHint(this, hint); }

QString PictureButton::hint() const { return HintTracker::ownHint(this); }

void PictureButton::initStyleOption(QStyleOptionToolButton* option) const {
    QToolButton::initStyleOption(option);
    // A picture alone is centred; with a caption the two sit side by side.
    if (text().isEmpty()) option->toolButtonStyle = Qt::ToolButtonIconOnly;
}

}  // namespace tenvara
