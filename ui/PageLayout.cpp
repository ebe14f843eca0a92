/*
 * Places page captions and boxes at fixed coordinates, right-aligning each caption to a given edge
 * and colouring each box by whether it is an input or a result.
 */
#include "ui/PageLayout.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace tenvara::page {

QLabel* addLabel(QWidget* page, const QString& text, int rightEdge, int top, const QString& hint,
                 QWidget* buddy) {
    // With a buddy, "Save & Load" becomes "Save && Load", so the ampersand is shown rather than
    // taken as an access key.
    auto* label = new QLabel(buddy ? QString(text).replace('&', "&&") : text, page);
    label->setBuddy(buddy);
    label->adjustSize();
    // Sized first so its width is known: a 60-pixel caption ending at 531 starts at 471.
    label->move(rightEdge - label->width(), top);
    if (!hint.isEmpty()) label->setToolTip(hint);
    return label;
}

void placeBox(QWidget* box, int left, int top, bool isResult) {
    box->setGeometry(left, top, kBoxWidth, kBoxHeight);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, isResult ? QColor(Qt::yellow) : QColor(Qt::white));
    box->setPalette(palette);
}

QLabel* addHeader(QWidget* page, const QString& text, int rightEdge) {
    auto* label = addLabel(page, text, rightEdge, 13);
    QFont font = label->font();
    font.setPixelSize(11);  // 8 point at 96 dots per inch
    font.setBold(true);
    label->setFont(font);
    // The bold font changes the width, so the label is sized and moved again to keep its right
    // edge at rightEdge.
    label->adjustSize();
    label->move(rightEdge - label->width(), 13);
    return label;
}

}  // namespace tenvara::page
