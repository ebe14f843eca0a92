// A picture that reports clicks and pointer movements, for pictures that act as links.
#pragma once

#include <QLabel>

namespace tenvara {

class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

signals:
    // The left button was pressed and released over the picture.
    void clicked();
    // The pointer moved over the picture; x and y are in the picture's coordinates.
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace tenvara
