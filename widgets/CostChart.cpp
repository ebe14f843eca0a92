/*
 * Plots buying and renting costs over holding years 1 to n. Each setter stores its value and
 * schedules a repaint, and paintEvent redraws everything from that state. It fits a rounded amount
 * range that takes in 0 and places the plot inside margins for the labels and the legend. It then
 * draws the grid, the year axis, the markers, both lines, the break-even dot, the title and the
 * legend, each over the ones before.
 */
#include "widgets/CostChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "widgets/ChartScale.h"

namespace tenvara {

namespace {

const QColor kBreakEvenColor(0x1a, 0x8a, 0x3a);
const QColor kChosenColor(0x60, 0x60, 0x60);

using chart::AxisAmount;
using chart::NiceStep;

}  // namespace

CostChart::CostChart(QWidget* parent) : ChartWidget(parent) { setObjectName("CostChart"); }

void CostChart::setBuyingLabel(const QString& label) {
    buyingLabel_ = label;
    update();
}

void CostChart::setCosts(const QVector<double>& buying, const QVector<double>& renting) {
    buying_ = buying;
    // A renting series of another length is replaced by zeros of buying's length, so paintEvent
    // can read renting_[i] for every buying index.
    renting_ = renting.size() == buying.size() ? renting : QVector<double>(buying.size(), 0.0);
    update();
}

void CostChart::setBreakEvenYear(int year) {
    breakEvenYear_ = year;
    update();
}

void CostChart::setChosenYear(int year) {
    chosenYear_ = year;
    update();
}

QSize CostChart::sizeHint() const { return {600, 140}; }
QSize CostChart::minimumSizeHint() const { return {240, 100}; }

void CostChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int years = static_cast<int>(buying_.size());

    // The vertical range always takes in 0, so that the lines read as amounts from nothing.
    double low = 0;
    double high = 0;
    for (int i = 0; i < years; ++i) {
        low = std::min({low, buying_[i], renting_[i]});
        high = std::max({high, buying_[i], renting_[i]});
    }
    // Infinite or NaN costs collapse the range to 0, and an equal low and high is widened by 1, so
    // the divisions in yOf and NiceStep never get a zero span.
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    if (high == low) high = low + 1;
    // Example: costs from 0 to 130000 give a span of 130000, and NiceStep(130000, 4) rounds 32500
    // up to 50000; the range then widens outward to whole steps, 0 to 150000, with grid lines at
    // 0, 50000, 100000 and 150000.
    const double step = NiceStep(high - low, 4);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    int labelWidth = 0;
    // The half-step slack keeps the top value despite rounding in the repeated addition, and this
    // loop visits the same values as the drawing loop below.
    for (double v = low; v <= high + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(AxisAmount(v)));

    const int legendHeight = fm.height() + 4;
    // Room is left for the amount labels on the left, the legend row on top, 12 pixels on the
    // right and the year labels below; a plot under 10 pixels either way draws nothing more.
    const QRectF plot(labelWidth + 10, legendHeight + 4, width() - labelWidth - 10 - 12,
                      height() - legendHeight - 4 - fm.height() - 6);
    if (plot.width() < 10 || plot.height() < 10) return;

    // At least one year, so an empty series still gets an axis and xOf never divides by zero. Year
    // 1 maps to the left edge and lastYear to the right edge: year 16 of 30 on a 580-pixel plot
    // sits 15/29 × 580 = 300 pixels in.
    const int lastYear = std::max(years, 1);
    auto xOf = [&](double year) {
        return lastYear == 1 ? plot.center().x()
                             : plot.left() + (year - 1) / (lastYear - 1) * plot.width();
    };
    auto yOf = [&](double amount) {
        return plot.bottom() - (amount - low) / (high - low) * plot.height();
    };

    // Grid and the amounts of the vertical axis.
    p.setPen(palette().color(QPalette::Text));
    for (double v = low; v <= high + step / 2; v += step) {
        // Rounding to a pixel and adding a half puts each one-pixel line on a single row of
        // pixels; antialiasing is switched on only after the grid and axes.
        const double y = std::round(yOf(v)) + 0.5;
        p.setPen(v == 0 ? palette().color(QPalette::Mid) : kGridColor);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(0, y - fm.height() / 2.0, labelWidth + 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, AxisAmount(v));
    }

    // Years along the bottom, at a step that keeps the labels apart.
    const int yearStep = static_cast<int>(std::max(1.0, NiceStep(lastYear, 10)));
    const double textTop = plot.bottom() + 3;
    // yearStep is NiceStep of the year count over ten parts, at least 1: 30 years give 3, which
    // rounds to 5, so years 1, 5, 10 … 30 are labelled. Year 1 is always labelled.
    for (int year = 1; year <= lastYear; ++year) {
        if (year != 1 && year % yearStep != 0) continue;
        const double x = std::round(xOf(year)) + 0.5;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(x - 20, textTop, 40, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(year));
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(QPointF(plot.left(), std::round(plot.bottom()) + 0.5),
               QPointF(plot.right(), std::round(plot.bottom()) + 0.5));

    p.setRenderHint(QPainter::Antialiasing);

    // Markers go under the lines.
    // Labels sit at the top of the plot; the second one drops a line when the two would meet.
    QRectF firstLabel;
    auto marker = [&](int year, const QColor& color, Qt::PenStyle style, const QString& label) {
        if (year < 1 || year > years) return;
        const double x = xOf(year);
        p.setPen(QPen(color, 1.5, style));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const int w = fm.horizontalAdvance(label) + 6;
        // The label sits right of the line, or left of it near the right edge.
        const double left = x + w + 2 <= plot.right() ? x + 3 : x - w - 3;
        QRectF box(left, plot.top() + 1, w, fm.height());
        // The first label drawn sets firstLabel. The test widens it by 4 pixels on each side, so
        // labels closer than that also count as meeting.
        if (firstLabel.isNull()) {
            firstLabel = box;
        } else if (box.intersects(firstLabel.adjusted(-4, 0, 4, 0))) {
            box.translate(0, fm.height() + 1);
        }
        p.fillRect(box, palette().color(QPalette::Base));
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, label);
    };
    // Break-even goes first, so when the two labels meet it is the chosen year's label that moves
    // down.
    marker(breakEvenYear_, kBreakEvenColor, Qt::DashLine, tr("Break-even: %1").arg(breakEvenYear_));
    marker(chosenYear_, kChosenColor, Qt::DotLine, tr("You sell: %1").arg(chosenYear_));

    auto series = [&](const QVector<double>& costs, const QColor& color) {
        if (costs.isEmpty()) return;
        p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A lone value is drawn as a dot, since a one-point path has no segment to stroke.
        if (costs.size() == 1) {
            p.setBrush(color);
            p.drawEllipse(QPointF(xOf(1), yOf(costs[0])), 3, 3);
            p.setBrush(Qt::NoBrush);
            return;
        }
        QPainterPath path(QPointF(xOf(1), yOf(costs[0])));
        for (int i = 1; i < costs.size(); ++i) path.lineTo(xOf(i + 1), yOf(costs[i]));
        p.drawPath(path);
    };
    series(renting_, kRentingColor);
    series(buying_, kBuyingColor);

    if (breakEvenYear_ >= 1 && breakEvenYear_ <= years) {
        p.setPen(QPen(kBreakEvenColor, 2));
        p.setBrush(palette().color(QPalette::Base));
        // The range test above keeps buying_[breakEvenYear_ - 1] in bounds; the ring filled with
        // the base colour sits on top of both lines.
        p.drawEllipse(QPointF(xOf(breakEvenYear_), yOf(buying_[breakEvenYear_ - 1])), 4, 4);
        p.setBrush(Qt::NoBrush);
    }

    // Title above the plot on the left, legend on the right.
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRectF(0, 2, plot.left() + 200, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tr("Total cost by years until selling"));
    const QString& buyingLabel = buyingLabel_;
    const QString rentingLabel = tr("Cost if renting");
    const int swatch = 18;
    const int gap = 14;
    const int legendWidth = swatch + 4 + fm.horizontalAdvance(buyingLabel) + gap + swatch + 4 +
                            fm.horizontalAdvance(rentingLabel);
    // The legend is measured in full so that it ends at the plot's right edge; legendEntry moves
    // the shared x past each swatch, label and gap.
    double x = plot.right() - legendWidth;
    const double y = 2 + fm.height() / 2.0;
    auto legendEntry = [&](const QColor& color, const QString& label) {
        p.setPen(QPen(color, 2));
        p.drawLine(QPointF(x, y), QPointF(x + swatch, y));
        x += swatch + 4;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(x, 2, fm.horizontalAdvance(label) + 2, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, label);
        x += fm.horizontalAdvance(label) + gap;
    };
    legendEntry(kBuyingColor, buyingLabel);
    legendEntry(kRentingColor, rentingLabel);
}

}  // namespace tenvara
