/*
 * Shows HTML through a QTextDocument that is laid out lazily. setHtml and font changes only mark
 * the layout stale; the next paint, anchor lookup or document() call rebuilds it with the widget's
 * font and width. A resize rewraps a document that is already built. A press on an outside link
 * opens it through the desktop.
 */
#include "widgets/HtmlLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ShellOpen.h"

namespace tenvara {

HtmlLabel::HtmlLabel(QWidget* parent) : QWidget(parent) {
    document_.setDocumentMargin(0);
    // The default style sheet must be in place before layOut calls setHtml for links to pick up
    // the colour.
    document_.setDefaultStyleSheet(QStringLiteral("a { color: blue; }"));
}

void HtmlLabel::setHtml(const QString& html) {
    html_ = html;
    laidOut_ = false;
    update();
}

void HtmlLabel::layOut() const {
    if (laidOut_) return;
    laidOut_ = true;
    document_.setDefaultFont(font());
    document_.setHtml(html_);
    // Wrapping at the widget's width; resizeEvent keeps this in step afterwards.
    document_.setTextWidth(width());
}

const QTextDocument& HtmlLabel::document() const {
    layOut();
    return document_;
}

QString HtmlLabel::anchorAt(const QPoint& point) const {
    return document().documentLayout()->anchorAt(point);
}

void HtmlLabel::paintEvent(QPaintEvent*) {
    layOut();
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The text takes the colour of the label's foreground role rather than the plain text colour.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = rect();
    painter.setClipRect(rect());
    document_.documentLayout()->draw(&painter, context);
}

void HtmlLabel::resizeEvent(QResizeEvent*) {
    // Before the first layout there is nothing to rewrap, and layOut sets the width itself.
    if (laidOut_) document_.setTextWidth(width());
}

void HtmlLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        laidOut_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

void HtmlLabel::mousePressEvent(QMouseEvent* event) {
    const QString address = anchorAt(event->position().toPoint());
    // Other presses, links without such an address included, go on to QWidget's handling.
    if (address.contains(QStringLiteral("://")) || address.contains(QStringLiteral("mailto:"))) {
        event->accept();
        ShellOpen::openAddress(address);
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace tenvara
