// A picture that reports clicks and pointer movements, for pictures that act as links.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <functional>

namespace tenvara {

class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The picture is painted by `paint` when the box first shows, at the pixel density it shows
    // at: a picture on a page not yet opened costs nothing at start-up.
    using Painter = std::function<QPixmap(qreal devicePixelRatio)>;
    void setPicture(Painter paint);

signals:
    // The left button was pressed and released over the picture.
    void clicked();
    // The pointer moved over the picture; x and y are in the picture's coordinates.
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool pressed_ = false;
    Painter paint_;
};

}  // namespace tenvara
