// A button that shows a 16x16 picture (and optionally a caption beside it) and never takes the
// keyboard focus. The picture has three looks: normal, disabled, and with the pointer over it
// (the icon's Active mode). Its hint goes to the status bar, not into a tooltip.
#pragma once

#include <QToolButton>

namespace tenvara {

class PictureButton : public QToolButton {
    Q_OBJECT

public:
    // flat: drawn flat until the pointer is over it, as on a toolbar.
    explicit PictureButton(QWidget* parent = nullptr, bool flat = true);

    void setHint(const QString& hint);
    QString hint() const;

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override;
};

}  // namespace tenvara
