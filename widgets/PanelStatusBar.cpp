/*
 * Panels are laid out from x = 0 with kPanelGap between them. panelRect derives each area from the
 * widths before it, and painting, hit tests and partial repaints all use it. Painting draws each
 * panel's bevel and its clipped text. A mouse release over a panel emits panelClicked with a copy
 * of that panel, and moves and resizes go out as signals.
 */
#include "widgets/PanelStatusBar.h"

#include <qdrawutil.h>

#include <QMouseEvent>
#include <QPainter>

namespace tenvara {

namespace {
constexpr int kTextMargin = 3;
}

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setMouseTracking(true);
    // Every button, the right one included, reaches the panels; no shortcut menu here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMinimumSize(0, 0);
}

int PanelStatusBar::addPanel(const Panel& panel) {
    panels_.append(panel);
    update();
    // The returned index is the new panel's position: a third panel gets 2.
    return panelCount() - 1;
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
    // An unchanged text schedules no repaint.
    if (panels_[index].text == text) return;
    panels_[index].text = text;
    // Only this panel's area is repainted, since a text change moves nothing; a width change
    // repaints the whole bar because later panels shift.
    update(panelRect(index));
}

void PanelStatusBar::setPanelWidth(int index, int width) {
    panels_[index].width = width;
    update();
}

QRect PanelStatusBar::panelRect(int index) const {
    int left = 0;
    // Example: with widths 100 and 50, the third panel starts at 100 + 2 + 50 + 2 = 154.
    for (int i = 0; i < index; ++i) left += panels_[i].width + kPanelGap;
    return QRect(left, 0, panels_[index].width, height());
}

int PanelStatusBar::panelAt(const QPoint& point) const {
    // Points in the gaps between panels or past the last panel give -1.
    for (int i = 0; i < panelCount(); ++i)
        if (panelRect(i).contains(point)) return i;
    return -1;
}

void PanelStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < panelCount(); ++i) {
        const Panel& p = panels_[i];
        const QRect area = panelRect(i);
        if (p.bevel == Bevel::Lowered) {
            qDrawShadePanel(&painter, area, palette(), true, 1);
        }
        painter.setFont(p.font);
        painter.setPen(p.color);
        // Text that does not fit is cut at the panel's edge.
        painter.save();
        painter.setClipRect(area.adjusted(1, 1, -1, -1));
        // Centred text too wide for its panel starts at the left edge, so its beginning shows.
        Qt::Alignment alignment = p.alignment;
        if ((alignment & Qt::AlignHCenter) &&
            painter.fontMetrics().horizontalAdvance(p.text) > area.width())
            alignment = Qt::AlignLeft;
        // Non-centred text keeps 1 pixel from each side, and bevelled panels add kTextMargin - 1 =
        // 2 more on the left.
        const int margin = alignment & Qt::AlignHCenter ? 0 : 1;
        painter.drawText(
            area.adjusted(margin + (p.bevel == Bevel::None ? 0 : kTextMargin - 1), 0, -margin, 0),
            int(alignment | Qt::AlignVCenter | Qt::TextDontClip), p.text);
        painter.restore();
    }
}

void PanelStatusBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseMoved(event->modifiers(), at.x(), at.y());
}

// Accepting the press keeps the matching release coming to this bar rather than to its parent.
void PanelStatusBar::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PanelStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    const int index = panelAt(at);
    if (index >= 0) {
        const Panel panel = panels_[index];  // a copy: the handler may change the panels
        emit panelClicked(panel, event->button(), event->modifiers(), at);
    }
}

void PanelStatusBar::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first, so handlers of resized see the new size.
    QStatusBar::resizeEvent(event);
    emit resized();
}

}  // namespace tenvara
