// The About logo and the advertised product's screenshot, painted in the manner of the small
// pictures: gradient fills, darker outlines, the same colours.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/Pictures.h"

namespace tenvara::pictures {

namespace {

// The three shared colours. Every shape below takes its fill, outline or text colour from these or
// from their lighter() and darker() shades, so changing one recolours both pictures.
const QColor Ink(0x1f, 0x3f, 0x6f);
const QColor Leaf(0x36, 0x9a, 0x3a);
const QColor Blue(0x2f, 0x6f, 0xd0);

// Makes a white pixmap with size times dpr device pixels but size logical units, so the painting
// code works in the nominal size at any density; for the logo at dpr 2, 277x43 becomes 554x86
// pixels that are drawn as 277x43.
QPixmap canvas(QSize size, qreal dpr) {
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    return pm;
}

// The size is set in pixels, not points, so text keeps in step with the pixmap's logical units
// whatever the screen's DPI.
QFont arial(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A curled fern frond: the maker's emblem.
void frond(QPainter& p, QPointF base, qreal k) {
    // The stem is two cubic curves from base, with every offset scaled by k: first up and right to
    // the top of the curl, then back down into it. y grows downward, so negative offsets go up.
    QPainterPath stem;
    stem.moveTo(base);
    stem.cubicTo(base + QPointF(2 * k, -14 * k), base + QPointF(14 * k, -22 * k),
                 base + QPointF(20 * k, -16 * k));
    stem.cubicTo(base + QPointF(24 * k, -12 * k), base + QPointF(18 * k, -7 * k),
                 base + QPointF(15 * k, -11 * k));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Leaf.darker(150), 2.2 * k, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    // Six pairs of leaves sit along the first 60 % of the stem. For i from 1 to 6, t times 0.8
    // runs 0.1, 0.2 … 0.6, and size shrinks from 6.5*1.15*k to 1.5*1.15*k, which is about 11.6
    // down to 2.7 at the logo's k of 1.55.
    for (int i = 1; i <= 6; ++i) {
        const qreal t = i / 8.0;
        const QPointF at = stem.pointAtPercent(t * 0.8);
        const qreal angle = stem.angleAtPercent(t * 0.8);
        const qreal size = (7.5 - i) * 1.15 * k;
        for (int side : {-1, 1}) {
            p.save();
            p.translate(at);
            // angleAtPercent counts degrees anticlockwise, while rotate() turns clockwise on the
            // y-down painter, so negating it lines the leaf's x axis up with the stem; plus or
            // minus 62 degrees then splays one leaf to each side. save() and restore() stop each
            // leaf's transform from piling onto the next.
            p.rotate(-angle + side * 62);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            // Each leaf is a lens from the stem point to 1.3 times size along its axis, with two
            // quadratic curves bulging symmetrically above and below.
            leaf.quadTo(size * 0.5, -size * 0.45, size * 1.3, 0);
            leaf.quadTo(size * 0.5, size * 0.45, 0, 0);
            QLinearGradient fill(0, 0, size * 1.3, 0);
            fill.setColorAt(0, Leaf);
            fill.setColorAt(1, Leaf.lighter(145));
            p.setBrush(fill);
            p.setPen(QPen(Leaf.darker(160), 0.6 * k));
            p.drawPath(leaf);
            p.restore();
        }
    }
}

// Fills from a lighter left edge to the full colour at the right edge and outlines the bar one
// unit wide in a darker shade of the same colour.
void bar(QPainter& p, const QRectF& r, const QColor& colour) {
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, colour.lighter(140));
    fill.setColorAt(1, colour);
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(160), 1));
    p.drawRect(r);
}

}  // namespace

QPixmap logo(qreal dpr) {
    QPixmap pm = canvas(kLogoSize, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The frond stands at the left of the canvas with its base near the bottom, scaled by 1.55;
    // the text starts at x 50, to its right.
    frond(p, QPointF(10, 40), 1.55);

    // The name and the small "SOFTWARE" beside it share the width right of the frond.
    const QString name = QStringLiteral("Brackenfold");
    const QString kind = QStringLiteral("SOFTWARE");
    QFont small = arial(10, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    const int kindWidth = QFontMetrics(small).horizontalAdvance(kind);
    // Shrinks the name's font one pixel at a time from 28 until the name, a 6-unit gap and the tag
    // fit in 222 units, and stops at 12 even if they still do not fit. At the widest this ends at
    // x 272, inside the 277-unit canvas.
    int size = 28;
    while (size > 12 &&
           QFontMetrics(arial(size, true)).horizontalAdvance(name) + 6 + kindWidth > 222)
        --size;
    p.setPen(Ink);
    p.setFont(arial(size, true));
    p.drawText(QRectF(50, 0, 225, 30), Qt::AlignLeft | Qt::AlignBottom, name);
    // The tag is placed 6 units past where the name actually ends, so it follows the name at
    // whatever size the loop chose; both are bottom-aligned in rows that end near y 30.
    const int wordRight = 50 + QFontMetrics(arial(size, true)).horizontalAdvance(name);
    p.setPen(Leaf.darker(130));
    p.setFont(small);
    p.drawText(QRectF(wordRight + 6, 0, kindWidth + 2, 28), Qt::AlignLeft | Qt::AlignBottom, kind);

    // Draws a 1.5-unit rule under the name, fading from Leaf to white across the text's width,
    // then the tagline in the 10 units beneath it, down to the canvas bottom at 43.
    QLinearGradient rule(50, 0, 275, 0);
    rule.setColorAt(0, Leaf);
    rule.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRectF(51, 31, 224, 1.5), rule);
    p.setPen(Ink.lighter(160));
    p.setFont(arial(9));
    p.drawText(QRectF(52, 33, 224, 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Software that works for you"));
    return pm;
}

QPixmap screenshot(qreal dpr) {
    QPixmap pm = canvas(kScreenshotSize, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Offset by half a unit so that the one-unit border drawn at the end falls on whole pixels at
    // a ratio of 1 instead of blurring across two.
    const QRectF frame(0.5, 0.5, 249, 180);
    const QColor face(0xec, 0xe9, 0xe2);

    // Window frame, title bar and menu line.
    p.fillRect(frame, face);
    QLinearGradient title(0, 0, 250, 0);
    title.setColorAt(0, Blue.darker(130));
    title.setColorAt(1, Blue.lighter(150));
    p.fillRect(QRectF(1, 1, 248, 15), title);
    p.setPen(Qt::white);
    p.setFont(arial(10, true));
    p.drawText(QRectF(20, 1, 200, 15), Qt::AlignVCenter,
               QStringLiteral("Quillmark - Real Estate Calculators"));
    p.setBrush(Leaf);
    p.setPen(QPen(Leaf.darker(160), 1));
    p.drawRoundedRect(QRectF(5, 4, 10, 9), 2, 2);
    // Three caption boxes sit at x 212, 224 and 236; the third takes its own colour and the other
    // two the window face.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(212 + i * 12, 4, 10, 9), i == 2 ? QColor(0xd2, 0x3f, 0x31) : face);
    p.setPen(Qt::black);
    p.setFont(arial(9));
    p.drawText(QPointF(6, 27), QStringLiteral("File   Calculators   Reports   Help"));

    // The list of calculators.
    const QRectF list(5, 32, 78, 143);
    p.fillRect(list, Qt::white);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(list);
    const char* const names[] = {"Affordability", "Mortgage",     "Refinance", "Rent vs. Buy",
                                 "Closing Costs", "Amortization", "Points",    "Prepayment",
                                 "Net Proceeds",  "Tax Savings"};
    p.setFont(arial(9));
    // Ten rows 14 units apart from y 34; the last ends at 173, inside the list's bottom at 175.
    // Row 3, "Rent vs. Buy", is drawn selected, in white on Blue.
    for (int i = 0; i < 10; ++i) {
        const QRectF row(6, 34 + i * 14, 76, 13);
        if (i == 3) {
            p.fillRect(row, Blue);
            p.setPen(Qt::white);
        } else {
            p.setPen(Qt::black);
        }
        p.drawText(row.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QString::fromLatin1(names[i]));
    }

    // The form of the chosen calculator.
    const char* const fields[] = {"Purchase price", "Down payment", "Interest rate", "Years"};
    const char* const values[] = {"$185,000", "$18,500", "6.25 %", "30"};
    // Four label-and-box pairs 18 units apart from y 34; the last box ends at 103, above the chart
    // at 108. Values are right-aligned 4 units in from the box's edge.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 34 + i * 18;
        p.setPen(Qt::black);
        p.drawText(QRectF(90, y, 80, 15), Qt::AlignVCenter, QString::fromLatin1(fields[i]));
        const QRectF box(172, y, 72, 15);
        p.fillRect(box, Qt::white);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.drawRect(box);
        p.setPen(Qt::black);
        p.drawText(box.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QString::fromLatin1(values[i]));
    }

    // A chart of renting against buying over the years.
    const QRectF chart(90, 108, 154, 67);
    p.fillRect(chart, Qt::white);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(chart);
    const QColor gold(0xf0, 0xb0, 0x20);
    // Eight pairs of bars 18 units apart from x 98. Rent grows by 6.2 a step from 10 and buying by
    // 3.1 from 26, so the gold bar is the shorter up to pair 5 (41 against 41.5) and the taller
    // from pair 6 (47.2 against 44.6). The tallest, 53.4 plus the 4-unit margin, fits within the
    // chart's 67.
    for (int i = 0; i < 8; ++i) {
        const qreal x = chart.left() + 8 + i * 18;
        const qreal rent = 10 + i * 6.2;
        const qreal buy = 26 + i * 3.1;
        bar(p, QRectF(x, chart.bottom() - 4 - rent, 6, rent), gold);
        bar(p, QRectF(x + 7, chart.bottom() - 4 - buy, 6, buy), Leaf);
    }
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(Qt::NoBrush);
    // The border is drawn last so that the title bar and panels painted after the face fill do not
    // cover it.
    p.drawRect(frame);
    return pm;
}

}  // namespace tenvara::pictures
