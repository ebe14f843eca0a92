/*
 * Paints a tornado chart of savings about an axis amount. setBars stores the data and schedules a
 * repaint. paintEvent does everything in one pass: it finds the amount range, widens it to whole
 * steps, lays out a plot beside the labels, then draws grid and amounts, the bars row by row, the
 * axis, and a title with a legend that is left out when it does not fit.
 */
#include "widgets/SensitivityChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/ChartScale.h"

namespace tenvara {

namespace {

// The years chart's colours: the lowered side in its buying blue, the raised in its renting
// orange.
const QColor& kLoweredColor = ChartWidget::kBuyingColor;
const QColor& kRaisedColor = ChartWidget::kRentingColor;
const QColor kAxisColor(0x30, 0x30, 0x30);

using chart::AxisAmount;
using chart::NiceStep;

}  // namespace

SensitivityChart::SensitivityChart(QWidget* parent) : ChartWidget(parent) {
    setObjectName("SensitivityChart");
    // A size smaller than the window's, so that a dozen bars and their names fit a page.
    QFont small = font();
    // A pixel size rather than a point size, so the chart's text is 11 pixels whatever font the
    // window has.
    small.setPixelSize(11);
    setFont(small);
}

void SensitivityChart::setBars(double axis, const QVector<Bar>& bars) {
    axis_ = axis;
    bars_ = bars;
    update();
}

QSize SensitivityChart::sizeHint() const { return {600, 200}; }
QSize SensitivityChart::minimumSizeHint() const { return {240, 120}; }

void SensitivityChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::Text);

    // The amounts take in the axis, every end and 0, where the answer turns.
    double low = std::min(axis_, 0.0);
    double high = std::max(axis_, 0.0);
    for (const Bar& bar : bars_) {
        for (const std::optional<double>& end : {bar.lowered, bar.raised}) {
            if (end && std::isfinite(*end)) {
                low = std::min(low, *end);
                high = std::max(high, *end);
            }
        }
    }
    // Only axis_ can make the range non-finite, since non-finite ends were skipped; the chart then
    // falls back to 0..1.
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    // Equal ends, e.g. no bars and an axis of 0, give a span of 1, so xOf never divides by zero.
    if (high == low) high = low + 1;
    const double step = NiceStep(high - low, 5);
    // The range widens outward to whole steps; e.g. with a step of 1000, -1200..4700 becomes
    // -2000..5000.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    int labelWidth = 0;
    for (const Bar& bar : bars_) labelWidth = std::max(labelWidth, fm.horizontalAdvance(bar.label));
    // Labels take at most two fifths of the width; longer ones are elided when drawn.
    labelWidth = std::min(labelWidth, width() * 2 / 5);

    const int titleHeight = fm.height() + 4;
    // Half the width of the amount at high, plus 4 px, stays free on the right so the last centred
    // amount is not clipped.
    const double margin = fm.horizontalAdvance(AxisAmount(high)) / 2.0 + 4;
    const QRectF plot(labelWidth + 12, titleHeight + 2, width() - labelWidth - 12 - margin,
                      height() - titleHeight - 2 - fm.height() - 6);
    // Too small to draw anything: not even the title is painted.
    if (plot.width() < 10 || plot.height() < 10) return;

    auto xOf = [&](double amount) {
        return plot.left() + (amount - low) / (high - low) * plot.width();
    };

    // Grid and the amounts along the bottom, at a step that keeps them apart.
    int widest = 0;
    // The extra half step absorbs floating-point drift so the tick at high is still reached.
    for (double v = low; v <= high + step / 2; v += step)
        widest = std::max(widest, fm.horizontalAdvance(AxisAmount(v)) + 8);
    const double tick = step / (high - low) * plot.width();
    // Amounts are written on every labelEvery-th tick; e.g. labels 70 px wide, margin included, on
    // ticks 30 px apart give ceil(70/30) = 3, a label on every third tick.
    const int labelEvery = std::max(1, static_cast<int>(std::ceil(widest / tick)));
    int index = 0;
    for (double v = low; v <= high + step / 2; v += step, ++index) {
        // Rounding to a pixel and adding 0.5 puts a 1-px line on one pixel column instead of
        // smearing it over two.
        const double x = std::round(xOf(v)) + 0.5;
        // The line at 0, where the saving changes sign, takes the Mid colour instead of the grid
        // colour.
        p.setPen(std::fabs(v) < step / 2 ? palette().color(QPalette::Mid) : kGridColor);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (index % labelEvery != 0) continue;
        p.setPen(text);
        p.drawText(QRectF(x - 60, plot.bottom() + 3, 120, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, AxisAmount(v));
    }

    // One row per bar: its label on the left, the two halves from the axis.
    const int rows = std::max<int>(static_cast<int>(bars_.size()), 1);
    const double rowHeight = plot.height() / rows;
    // Bars are at most 14 px tall, 3 px shorter than a tight row, and never under 3 px.
    const double barHeight = std::max(3.0, std::min(rowHeight - 3, 14.0));
    const double axisX = xOf(axis_);
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i) {
        const Bar& bar = bars_[i];
        const double middle = plot.top() + (i + 0.5) * rowHeight;
        p.setPen(text);
        p.drawText(QRectF(0, middle - fm.height() / 2.0, labelWidth + 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(bar.label, Qt::ElideRight, labelWidth));

        struct Half {
            std::optional<double> end;
            QColor colour;
            int side;  // where "does not compute" is written: -1 left of the axis, +1 right
        };
        Half halves[] = {{bar.lowered, kLoweredColor, -1}, {bar.raised, kRaisedColor, +1}};
        // The longer half first, so that a shorter one on the same side stays in sight.
        if (halves[0].end && halves[1].end &&
            std::fabs(*halves[0].end - axis_) < std::fabs(*halves[1].end - axis_))
            std::swap(halves[0], halves[1]);
        for (const Half& half : halves) {
            // A missing or non-finite end gets the italic note beside the axis on its half's side
            // instead of a bar; the font is restored so later text is upright.
            if (!half.end || !std::isfinite(*half.end)) {
                QFont small = font();
                small.setItalic(true);
                p.setFont(small);
                p.setPen(palette().color(QPalette::Mid).darker(150));
                const QString fails = tr("does not compute");
                const int w = fm.horizontalAdvance(fails) + 4;
                p.drawText(QRectF(half.side < 0 ? axisX - w - 2 : axisX + 2,
                                  middle - fm.height() / 2.0, w, fm.height()),
                           Qt::AlignCenter, fails);
                p.setFont(font());
                continue;
            }
            const double x = xOf(*half.end);
            // min and max let the bar run from the axis either way: left for an end below the
            // axis, right for one above.
            p.fillRect(QRectF(QPointF(std::min(axisX, x), middle - barHeight / 2),
                              QPointF(std::max(axisX, x), middle + barHeight / 2)),
                       half.colour);
        }
    }

    // The axis: the saving now.
    p.setPen(QPen(kAxisColor, 1.5));
    // Starts 2 px above the plot so the axis rises past the grid lines.
    p.drawLine(QPointF(axisX, plot.top() - 2), QPointF(axisX, plot.bottom()));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(QPointF(plot.left(), std::round(plot.bottom()) + 0.5),
               QPointF(plot.right(), std::round(plot.bottom()) + 0.5));

    // Title on the left, legend on the right.
    p.setPen(text);
    const QString title = tr("Saving by buying with one input lowered or raised");
    p.drawText(QRectF(0, 2, width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QString entries[] = {tr("Lowered"), tr("Raised"), tr("Now: %1").arg(AxisAmount(axis_))};
    const QColor colours[] = {kLoweredColor, kRaisedColor, kAxisColor};
    const int swatch = 12;
    const int gap = 12;
    int legendWidth = 0;
    for (const QString& entry : entries)
        legendWidth += swatch + 4 + fm.horizontalAdvance(entry) + gap;
    // Right-aligned 4 px from the edge; the gap after the last entry is not counted.
    double x = width() - 4 - (legendWidth - gap);
    if (x < fm.horizontalAdvance(title) + gap) return;  // no room beside the title
    const double y = 2 + fm.height() / 2.0;
    // Two colour swatches, then for the axis entry a short vertical line in the axis's own pen.
    for (int i = 0; i < 3; ++i) {
        if (i < 2) {
            p.fillRect(QRectF(x, y - 4, swatch, 8), colours[i]);
        } else {
            p.setPen(QPen(colours[i], 1.5));
            p.drawLine(QPointF(x + swatch / 2.0, y - 6), QPointF(x + swatch / 2.0, y + 6));
        }
        x += swatch + 4;
        p.setPen(text);
        p.drawText(QRectF(x, 2, fm.horizontalAdvance(entries[i]) + 2, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, entries[i]);
        x += fm.horizontalAdvance(entries[i]) + gap;
    }
}

}  // namespace tenvara
