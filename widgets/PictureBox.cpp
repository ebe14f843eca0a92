/*
 * A QLabel that paints its picture only when it shows, and turns a left press and release into
 * clicked() and pointer moves into mouseMoved().
 */
#include "widgets/PictureBox.h"

#include <QMouseEvent>

namespace tenvara {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void PictureBox::setPicture(Painter paint) {
    paint_ = std::move(paint);
    // The old pixmap goes at once; a hidden box paints later in showEvent, which paints only while
    // the pixmap is null.
    clear();
    if (isVisible()) setPixmap(paint_(devicePixelRatioF()));
}

void PictureBox::showEvent(QShowEvent* event) {
    if (paint_ && pixmap().isNull()) setPixmap(paint_(devicePixelRatioF()));
    QLabel::showEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // A drag that leaves the box before release is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseMoved(event->modifiers(), at.x(), at.y());
}

}  // namespace tenvara
