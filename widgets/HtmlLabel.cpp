#include "widgets/HtmlLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ShellOpen.h"

namespace tenvara {

HtmlLabel::HtmlLabel(QWidget* parent) : QWidget(parent) {
    document_.setDocumentMargin(0);
    document_.setDefaultStyleSheet(QStringLiteral("a { color: blue; }"));
}

void HtmlLabel::setHtml(const QString& html) {
    html_ = html;
    layoutText();
}

void HtmlLabel::layoutText() {
    document_.setDefaultFont(font());
    document_.setHtml(html_);
    document_.setTextWidth(width());
    update();
}

QString HtmlLabel::anchorAt(const QPoint& point) const {
    return document_.documentLayout()->anchorAt(point);
}

void HtmlLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = rect();
    painter.setClipRect(rect());
    document_.documentLayout()->draw(&painter, context);
}

void HtmlLabel::resizeEvent(QResizeEvent*) { document_.setTextWidth(width()); }

void HtmlLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) layoutText();
    QWidget::changeEvent(event);
}

void HtmlLabel::mousePressEvent(QMouseEvent* event) {
    const QString address = anchorAt(event->position().toPoint());
    if (address.contains(QStringLiteral("://")) || address.contains(QStringLiteral("mailto:"))) {
        event->accept();
        ShellOpen::openAddress(address);
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace tenvara
