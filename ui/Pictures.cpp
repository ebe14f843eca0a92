// The 16x16 pictures. Every glyph is drawn on a 16-unit grid in one manner: shapes filled with a
// light-to-full gradient of their colour and outlined one unit wide in a darker shade of it, small
// badges at the lower right. The disabled look is the same drawing in greys, the pointer-over
// look a little brighter.
#include "ui/Pictures.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tenvara::pictures {

namespace {

const QColor Blue(0x2f, 0x6f, 0xd0);
const QColor Green(0x36, 0x9a, 0x3a);
const QColor Red(0xd2, 0x3f, 0x31);
const QColor Gold(0xf0, 0xb0, 0x20);
const QColor Grey(0x8a, 0x90, 0x98);
const QColor Brown(0xa8, 0x6a, 0x32);
const QColor Teal(0x1d, 0x9a, 0x9a);
const QColor Purple(0x7a, 0x4a, 0xc0);
const QColor Paper(0xfb, 0xfb, 0xf6);

// Draws in the 16-unit grid with the colours of one look.
class Sketch {
public:
    Sketch(QPainter& p, QIcon::Mode mode) : p_(p), mode_(mode) {}

    // Maps a colour to the current look. For Disabled, a grey level g from 0 to 255 becomes a
    // light grey from 150 to 240 with alpha kept; g of 128 gives 150 + 11520 / 255 = 150 + 45 =
    // 195. Active gives a slightly lighter colour, and any other mode leaves it unchanged.
    QColor tone(const QColor& c) const {
        if (mode_ == QIcon::Disabled) {
            const int g = qGray(c.rgb());
            const int light = 150 + g * 90 / 255;
            return QColor(light, light, light, c.alpha());
        }
        if (mode_ == QIcon::Active) return c.lighter(122);
        return c;
    }

    // A filled, outlined shape.
    void shape(const QPainterPath& path, const QColor& colour) {
        // The gradient runs from the top to the bottom of the shape's own bounds, lighter at the
        // top and full colour at the bottom. The outline is one grid unit wide, so it scales with
        // the painter.
        const QRectF box = path.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, tone(colour.lighter(150)));
        fill.setColorAt(1, tone(colour));
        p_.setBrush(fill);
        p_.setPen(QPen(tone(colour.darker(170)), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(path);
    }
    // Fill only, with no outline and one even colour.
    void flat(const QPainterPath& path, const QColor& colour) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(tone(colour));
        p_.drawPath(path);
    }
    // Stroke only; the brush is cleared so a gradient left by an earlier shape does not fill the
    // path.
    void line(const QPainterPath& path, const QColor& colour, qreal width) {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(tone(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(path);
    }
    // Lays out the text at 100 pixels, then scales it so its ink is size units tall and centres
    // the ink's bounds on box. Because it measures the outline rather than the font metrics,
    // letters centre by their visible shape.
    void text(const QString& s, const QRectF& box, const QColor& colour, qreal size,
              bool outline = false) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(100);
        QPainterPath path;
        path.addText(0, 0, font, s);
        const QRectF r = path.boundingRect();
        // Example: if the laid-out "?" is 70 units tall, size 9.5 gives k of about 0.136.
        const qreal k = size / r.height();
        QTransform t;
        t.translate(box.center().x() - r.center().x() * k, box.center().y() - r.center().y() * k);
        t.scale(k, k);
        const QPainterPath placed = t.map(path);
        // The outline goes down first and 1.2 wide, so the fill drawn over it covers its inner
        // half.
        if (outline) line(placed, colour.darker(170), 1.2);
        flat(placed, colour);
    }

    QPainter& painter() { return p_; }

private:
    QPainter& p_;
    QIcon::Mode mode_;
};

// Rounded rectangle in grid units; corners default to a 1.5 radius.
QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal r = 1.5) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}
QPainterPath circle(qreal cx, qreal cy, qreal r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}
// Closed, so the last point joins the first.
QPainterPath poly(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}
// Needs at least one point, since it starts from the first; the path is left open, so line draws
// no closing segment.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it) path.lineTo(*it);
    return path;
}

// Draws an ocean disc, two land masses, a translucent white meridian ellipse and equator, and
// finally the rim again, so the land and grid edges sit under a clean outline.
void globe(Sketch& s, qreal cx, qreal cy, qreal r) {
    s.shape(circle(cx, cy, r), Blue);
    QPainterPath land;
    land.moveTo(cx - r * 0.55, cy - r * 0.55);
    land.cubicTo(cx - r * 0.1, cy - r * 0.8, cx + r * 0.1, cy - r * 0.2, cx - r * 0.2,
                 cy + r * 0.05);
    land.cubicTo(cx - r * 0.45, cy + r * 0.3, cx - r * 0.2, cy + r * 0.7, cx - r * 0.55,
                 cy + r * 0.6);
    land.cubicTo(cx - r * 0.95, cy + r * 0.2, cx - r * 0.85, cy - r * 0.3, cx - r * 0.55,
                 cy - r * 0.55);
    s.flat(land, Green);
    QPainterPath land2;
    land2.addEllipse(QPointF(cx + r * 0.42, cy + r * 0.25), r * 0.28, r * 0.38);
    s.flat(land2, Green);
    QPainterPath grid;
    grid.addEllipse(QPointF(cx, cy), r * 0.45, r);
    grid.moveTo(cx - r, cy);
    grid.lineTo(cx + r, cy);
    s.line(grid, QColor(255, 255, 255, 110), 0.6);
    s.line(circle(cx, cy, r), Blue.darker(170), 1);
}

// k scales the 16-unit house and x, y offset it. The wall, door and roof are drawn in that order,
// so the roof overlaps the top of the wall.
void house(Sketch& s, qreal x, qreal y, qreal k) {
    auto at = [&](qreal u, qreal v) { return QPointF(x + u * k, y + v * k); };
    s.shape(poly({at(2.5, 7), at(13.5, 7), at(13.5, 14.5), at(2.5, 14.5)}),
            QColor(0xf2, 0xd8, 0xa8));
    s.shape(rect(x + 6.5 * k, y + 9.5 * k, 3 * k, 5 * k, 0.3), Brown);
    s.shape(poly({at(0.5, 8), at(8, 1), at(15.5, 8)}), Red);
}

// The flap is an open V from near the two top corners to 58 percent of the height at the middle.
void envelope(Sketch& s, qreal x, qreal y, qreal w, qreal h) {
    s.shape(rect(x, y, w, h, 1), Paper.darker(104));
    s.line(polyline({{x + 0.5, y + 0.8}, {x + w / 2, y + h * 0.58}, {x + w - 0.5, y + 0.8}}),
           Grey.darker(130), 1);
}

// The glass, then a base overlapping its bottom, then a translucent highlight on the upper left; k
// scales all three.
void bulb(Sketch& s, qreal cx, qreal top, qreal k) {
    QPainterPath glass;
    glass.addEllipse(QPointF(cx, top + 4.5 * k), 4.2 * k, 4.2 * k);
    s.shape(glass, Gold);
    s.shape(rect(cx - 2.2 * k, top + 8.6 * k, 4.4 * k, 3.4 * k, 0.6 * k), Grey);
    s.flat(circle(cx - 1.5 * k, top + 3 * k, 1.2 * k), QColor(255, 255, 255, 170));
}

// Seven points: a shaft 4k wide from top to 5k down, widening to a head 9k across whose point is
// 9.5k below top.
void arrowDown(Sketch& s, qreal cx, qreal top, qreal k, const QColor& colour) {
    s.shape(poly({{cx - 2 * k, top},
                  {cx + 2 * k, top},
                  {cx + 2 * k, top + 5 * k},
                  {cx + 4.5 * k, top + 5 * k},
                  {cx, top + 9.5 * k},
                  {cx - 4.5 * k, top + 5 * k},
                  {cx - 2 * k, top + 5 * k}}),
            colour);
}

// Arc of 280 degrees starting at 60 degrees. It is stroked twice, 4.2 wide in the dark shade and
// then 2.2 wide in the colour, leaving a dark rim of (4.2 - 2.2) / 2 = 1 unit on each side.
void circularArrow(Sketch& s, qreal cx, qreal cy, qreal r, const QColor& colour) {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 60);
    arc.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 60, 280);
    s.line(arc, colour.darker(170), 4.2);
    s.line(arc, colour, 2.2);
    // The arrow head at the start of the arc, pointing along it.
    const QPointF tip = arc.pointAtPercent(0);
    // Qt counts arc angles counterclockwise from three o'clock with y pointing down, so at angle a
    // the arc's point lies in direction (cos a, -sin a) from the centre and moves along (-sin a,
    // -cos a).
    const qreal a = 60 * M_PI / 180;
    const QPointF along(std::sin(a), std::cos(a));  // direction of travel, reversed
    // across is the outward radius at the tip. The triangle's point lies 3.2 units from the tip
    // against along, and its base lies 1.2 units the other way, 7.2 units wide.
    const QPointF across(std::cos(a), -std::sin(a));
    s.shape(poly({tip - along * 3.2, tip + across * 3.6 + along * 1.2,
                  tip - across * 3.6 + along * 1.2}),
            colour);
}

// The handle is drawn first, so the lens covers its inner end.
void magnifier(Sketch& s, qreal cx, qreal cy, qreal r) {
    s.line(polyline({{cx + r * 0.7, cy + r * 0.7}, {cx + r * 1.75, cy + r * 1.75}}),
           Brown.darker(150), 3);
    s.shape(circle(cx, cy, r), QColor(0xcf, 0xe6, 0xff));
    s.line(circle(cx, cy, r), Grey.darker(150), 1.4);
}

// The cover, a paper strip of pages at the bottom, and a darker spine line near the left edge.
void book(Sketch& s, const QColor& cover) {
    s.shape(rect(3, 1.5, 10.5, 13, 1), cover);
    s.flat(rect(4.8, 12.3, 8.2, 1.6, 0.3), Paper);
    s.line(polyline({{5, 1.8}, {5, 12}}), cover.darker(170), 1);
}

void printer(Sketch& s) {
    s.shape(rect(4, 1.5, 8, 5, 0.3), Paper);
    s.shape(rect(1, 6, 14, 6.5, 1.5), Grey);
    s.shape(rect(3.5, 10, 9, 5, 0.3), Paper);
    s.line(polyline({{5, 12}, {11, 12}}), Grey, 0.8);
    s.flat(circle(12.7, 8, 0.8), Green);
}

void productBox(Sketch& s, const QColor& colour, const QString& letter) {
    // A product's package: a box in its colour with its initial.
    s.shape(poly({{2, 4.5}, {7, 1.5}, {14, 3.5}, {9, 6.5}}), colour.lighter(135));
    // The top face is lighter and the right face darker than the front face drawn next, which
    // gives the box depth.
    s.shape(poly({{9, 6.5}, {14, 3.5}, {14, 11.5}, {9, 14.5}}), colour.darker(125));
    s.shape(poly({{2, 4.5}, {9, 6.5}, {9, 14.5}, {2, 12.5}}), colour);
    // The letter is centred on the front face, 5.6 units tall.
    s.text(letter, QRectF(2.2, 6, 6.6, 7.5), Qt::white, 5.6);
}

// Centred at 11.5 with radius 4, so it reaches the grid's lower right corner at 15.5.
void badgeGlobe(Sketch& s) { globe(s, 11.5, 11.5, 4); }

// Every case draws on the 16-unit grid, and later calls paint over earlier ones, so the order
// within a case sets the layering. A Glyph value without a case draws nothing.
void draw(Sketch& s, Glyph glyph) {
    switch (glyph) {
        case Glyph::Reset:
            circularArrow(s, 8, 8, 5.3, Green);
            break;
        case Glyph::PrintSetup:
            printer(s);
            s.shape(circle(12, 12, 3.3), Gold);
            s.flat(circle(12, 12, 1.2), Paper);
            break;
        case Glyph::Print:
            printer(s);
            break;
        case Glyph::Exit:
            s.shape(rect(1.5, 1.5, 8.5, 13, 0.5), Brown);
            s.flat(circle(8, 8.5, 0.8), Gold);
            s.shape(poly({{7.5, 6.5},
                          {11, 6.5},
                          {11, 3.5},
                          {15.5, 8},
                          {11, 12.5},
                          {11, 9.5},
                          {7.5, 9.5}}),
                    Red);
            break;
        case Glyph::Online:
            globe(s, 8, 8, 6.5);
            break;
        case Glyph::Web:
            s.shape(rect(1.5, 0.5, 10, 13, 0.5), Paper);
            for (qreal y : {3.5, 5.5, 7.5}) s.line(polyline({{3.5, y}, {9.5, y}}), Grey, 0.9);
            badgeGlobe(s);
            break;
        case Glyph::ProductPage:
            house(s, 0, 0, 0.8);
            badgeGlobe(s);
            break;
        case Glyph::Home:
            house(s, 0, 0, 1);
            break;
        case Glyph::Freeware:
            s.shape(rect(2, 7, 12, 8, 0.5), Blue);
            s.shape(rect(1, 4.5, 14, 3.5, 0.5), Blue);
            s.flat(rect(6.8, 4.5, 2.4, 10.5, 0), Red);
            s.line(
                polyline(
                    {{8, 4.5}, {4.5, 1.5}, {3.5, 4}, {8, 4.5}, {11.5, 1.5}, {12.5, 4}, {8, 4.5}}),
                Red, 1.3);
            break;
        case Glyph::Suggest:
            bulb(s, 8, 0.8, 1.2);
            break;
        case Glyph::PartnerCalculators:
            s.shape(rect(2.5, 0.5, 11, 15, 1.5), Grey.darker(115));
            s.shape(rect(4, 2, 8, 3.5, 0.5), QColor(0xb8, 0xe0, 0x9a));
            // A 3 by 3 grid of keys, 2.9 apart across and 2.8 down; only the bottom-right key is
            // red.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    s.flat(rect(4 + c * 2.9, 7 + r * 2.8, 2.2, 2.1, 0.4),
                           c == 2 && r == 2 ? Red : Paper);
            break;
        case Glyph::PartnerPromotion:
            s.shape(poly({{1.5, 6}, {5, 6}, {13, 1.5}, {13, 14.5}, {5, 10}, {1.5, 10}}),
                    Gold.darker(110));
            s.shape(rect(4, 9.5, 2.5, 5, 0.5), Grey);
            s.line(polyline({{14.5, 5.5}, {15, 8}, {14.5, 10.5}}), Red, 1);
            break;
        case Glyph::Blog:
            s.shape(rect(1.5, 1.5, 10, 13, 0.5), Paper);
            for (qreal y : {4.5, 7.0, 9.5}) s.line(polyline({{3.5, y}, {9.5, y}}), Blue, 0.9);
            s.shape(poly({{13.5, 3.5}, {15.5, 5.5}, {9, 12}, {6.5, 13}, {7.5, 10.5}}), Gold);
            break;
        case Glyph::Mail:
            envelope(s, 0.5, 3, 15, 10);
            break;
        case Glyph::MailSuggest:
            envelope(s, 0.5, 2, 13, 9);
            bulb(s, 12, 7, 0.72);
            break;
        case Glyph::MailSupport:
            envelope(s, 0.5, 2, 13, 9);
            // A ring stroked 3.4 wide in the dark shade under a 2.2 wide paper stroke, then four
            // red 50-degree segments starting at 20, 110, 200 and 290 degrees.
            s.line(circle(11.8, 11.8, 2.9), Red.darker(150), 3.4);
            s.line(circle(11.8, 11.8, 2.9), Paper, 2.2);
            for (int q = 0; q < 4; ++q) {
                QPainterPath arc;
                arc.arcMoveTo(QRectF(8.9, 8.9, 5.8, 5.8), 20 + q * 90);
                arc.arcTo(QRectF(8.9, 8.9, 5.8, 5.8), 20 + q * 90, 50);
                s.line(arc, Red, 2.2);
            }
            break;
        case Glyph::Download:
            s.shape(rect(1, 11, 14, 4, 1), Grey);
            arrowDown(s, 8, 0.8, 1.15, Green);
            break;
        case Glyph::TryLindqvar:
            productBox(s, Teal, "L");
            break;
        case Glyph::TryOstrel:
            productBox(s, Gold.darker(115), "O");
            break;
        case Glyph::TryPemberlin:
            productBox(s, Purple, "P");
            break;
        case Glyph::TrySorvik:
            productBox(s, Red, "S");
            break;
        case Glyph::TryKestrum:
            productBox(s, Blue, "K");
            break;
        case Glyph::TryQuillmark:
            productBox(s, Green, "Q");
            break;
        case Glyph::Update:
            globe(s, 7, 7, 6);
            s.shape(circle(11.7, 11.7, 4), Green);
            arrowDown(s, 11.7, 8.6, 0.62, Paper);
            break;
        case Glyph::Help:
            s.shape(circle(8, 8, 7), Blue);
            s.text(QStringLiteral("?"), QRectF(1, 1, 14, 14), Qt::white, 9.5);
            break;
        case Glyph::Contents:
            book(s, Blue);
            s.text(QStringLiteral("?"), QRectF(5, 2, 8.5, 9.5), Paper, 7);
            break;
        case Glyph::Search:
            book(s, Blue);
            magnifier(s, 9.5, 8.5, 3.4);
            break;
        case Glyph::HowToUseHelp:
            s.shape(poly({{0.5, 3}, {7.5, 4.5}, {7.5, 15}, {0.5, 13.5}}), Paper);
            s.shape(poly({{15.5, 3}, {8.5, 4.5}, {8.5, 15}, {15.5, 13.5}}), Paper);
            s.shape(circle(11.5, 5, 4.3), Blue);
            s.text(QStringLiteral("?"), QRectF(7.2, 0.7, 8.6, 8.6), Qt::white, 6);
            break;
        case Glyph::About:
            s.shape(circle(8, 8, 7), Blue);
            s.text(QStringLiteral("i"), QRectF(1, 1, 14, 14), Qt::white, 9.5);
            break;
        case Glyph::Disclaimer:
            s.shape(poly({{8, 0.8}, {15.3, 14.5}, {0.7, 14.5}}), Gold);
            s.text(QStringLiteral("!"), QRectF(5, 4.5, 6, 9.5), Qt::black, 7.8);
            break;
        case Glyph::Ok: {
            QPainterPath tick = polyline({{2, 8.5}, {6, 12.5}, {14, 3.5}});
            // Stroked wide and dark, then narrower and lighter, leaving a 1-unit rim on each side
            // of the tick.
            s.line(tick, Green.darker(170), 4.6);
            s.line(tick, Green.lighter(115), 2.6);
            break;
        }
    }
}

// Paints a glyph afresh for each size and look, so it is sharp at every pixel density.
class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph glyph) : glyph_(glyph) {}

    // Uses the smaller side so the glyph stays square, drawn from the rect's top-left corner; a
    // non-square rect leaves the spare space at the right or bottom.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        painter->save();
        painter->translate(rect.topLeft());
        pictures::paint(*painter, glyph_, mode, side);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Filled transparent so the pixels the glyph does not touch show whatever lies behind the
        // icon.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // QIcon copies its engine through clone; the glyph is all the state there is to copy.
    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_); }
    QString key() const override { return QStringLiteral("tenvara-glyph"); }

private:
    Glyph glyph_;
};

}  // namespace

// Draws a glyph at side pixels for the given look. save and restore give the caller back its
// painter state, including the scale and the antialiasing hint.
void paint(QPainter& painter, Glyph glyph, QIcon::Mode mode, qreal side) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps 16 grid units onto side pixels: a side of 24 scales by 1.5.
    painter.scale(side / 16, side / 16);
    Sketch sketch(painter, mode);
    draw(sketch, glyph);
    painter.restore();
}

// The icon holds only the glyph and paints each size and look on demand through GlyphIconEngine.
QIcon icon(Glyph glyph) { return QIcon(new GlyphIconEngine(glyph)); }

}  // namespace tenvara::pictures
