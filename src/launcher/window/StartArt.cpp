#include "launcher/window/StartArt.h"

#include "ui/Art.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QSvgRenderer>
#include <QtMath>
#include <cmath>

namespace velorin::StartArt {

namespace {

void renderSvg(QPainter &p, const QString &name, const QRectF &target)
{
    // The picture is parsed again from the Qt resources on each call. A missing or malformed one
    // draws nothing and leaves the target area as it was.
    QSvgRenderer renderer(QStringLiteral(":/assets/") + name);
    if (renderer.isValid())
        renderer.render(&p, target);
}

// An eighth note (or two beamed ones), head centred on `at`.
void paintNote(QPainter &p, QPointF at, double size, const QColor &color, bool beamed, double angle)
{
    p.save();
    // With the origin on the head, everything below is an offset from it. Negative y is up, so the
    // stem rises from the head, and a positive angle tips the note clockwise.
    p.translate(at);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Each measure scales with size: at 13 the head is about 9.4 wide and 6.8 high before its
    // tilt, and the stem about 15 long.
    const double rx = size * 0.36, ry = size * 0.26;
    const double stem = size * 1.15;
    // The nested save and restore confine the 22 degree tilt to the oval; without them stem, beam
    // and flag would lean as well.
    auto head = [&](double x, double y) {
        p.save();
        p.translate(x, y);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), rx, ry);
        p.restore();
    };
    head(0, 0);
    const double w = size * 0.09;
    // Starting one stem width inside rx puts the stem's right edge level with the side of the
    // untilted head.
    p.drawRect(QRectF(rx - w, -stem, w, stem));
    if (beamed) {
        // The second head and its stem sit size * 0.2 higher than the first, so both stems keep
        // one length and the beam slopes upwards to the right.
        const double dx = size * 1.05;
        head(dx, -size * 0.2);
        p.drawRect(QRectF(dx + rx - w, -stem - size * 0.2, w, stem));
        QPainterPath beam;
        beam.moveTo(rx - w, -stem);
        beam.lineTo(dx + rx, -stem - size * 0.2);
        // The beam is size * 0.2 thick, measured vertically. At this end the thickness cancels the
        // rise, so the corner lies at -stem again.
        beam.lineTo(dx + rx, -stem - size * 0.2 + size * 0.2);
        beam.lineTo(rx - w, -stem + size * 0.2);
        beam.closeSubpath();
        p.drawPath(beam);
    } else {
        QPainterPath flag;
        flag.moveTo(rx, -stem);
        // The first curve sweeps out and down from the top of the stem to the flag's tip; the
        // second returns to the stem size * 0.3 below the top, which makes the flag taper.
        flag.cubicTo(rx + size * 0.1, -stem + size * 0.35, rx + size * 0.55, -stem + size * 0.4,
                     rx + size * 0.35, -stem + size * 0.85);
        flag.cubicTo(rx + size * 0.4, -stem + size * 0.5, rx + size * 0.1, -stem + size * 0.45, rx, -stem + size * 0.3);
        flag.closeSubpath();
        p.drawPath(flag);
    }
    p.restore();
}

void paintStars(QPainter &p, const QRectF &r)
{
    // The fixed seed restarts the same sequence on each call, so the stars keep their places when
    // the window is repainted.
    quint32 seed = 0x5eed1234u;
    auto next = [&seed] {
        // A linear congruential step; unsigned overflow wraps modulo 2^32, as it needs to. The low
        // 8 bits are dropped because they repeat soonest in such a generator, and the remaining 24
        // bits give a value from 0 up to, but not including, 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        // A star takes four draws, in the order x, y, radius, alpha. One draw more or less here
        // changes all the stars after it.
        const double x = r.left() + next() * r.width();
        // The power crowds the stars towards the top: a draw of 0.5 becomes about 0.33 and lands
        // about 26% of the way down. None lies lower than 78% of the height, which keeps the
        // ground clear.
        const double y = r.top() + std::pow(next(), 1.6) * r.height() * 0.78;
        const double radius = 0.5 + next() * 1.2;
        const int alpha = 50 + int(next() * 150);
        // Stars 0, 7, 14 and so on up to 84 are amber, 13 of the 90; alpha runs from 50 to 199.
        p.setBrush(Art::withAlpha(i % 7 == 0 ? Art::Amber : Art::Ivory, alpha));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    // A few brighter twinkles with a cross of light.
    const QPointF twinkles[] = {{64, 42}, {668, 36}, {598, 150}, {150, 160}, {704, 390}};
    for (const QPointF &t : twinkles) {
        QRadialGradient g(t, 7);
        g.setColorAt(0, Art::withAlpha(Art::Ivory, 200));
        g.setColorAt(1, Art::withAlpha(Art::Ivory, 0));
        p.setBrush(g);
        p.drawEllipse(t, 7, 7);
        p.setPen(QPen(Art::withAlpha(Art::Ivory, 110), 0.8));
        p.drawLine(t - QPointF(9, 0), t + QPointF(9, 0));
        p.drawLine(t - QPointF(0, 9), t + QPointF(0, 9));
        // The cross needs a pen, the disc must not have one; dropping it here keeps an outline off
        // the next twinkle.
        p.setPen(Qt::NoPen);
    }
}

// Five flowing staff lines across the window, with notes riding on them.
void paintStaff(QPainter &p, const QRectF &r)
{
    auto at = [&](double t, int line) {
        // the same cubic as below, evaluated by hand for the notes
        const QPointF a(r.left() - 10, 330 + line * 8), b(180, 228 + line * 8), c(460, 420 + line * 8),
            d(r.right() + 10, 262 + line * 8);
        const double u = 1 - t;
        return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
    };
    for (int line = 0; line < 5; ++line) {
        // Each line is 80 short straight pieces computed by at(), which also places the notes, so
        // a change to the curve moves both together.
        QPainterPath path;
        path.moveTo(at(0, line));
        for (int i = 1; i <= 80; ++i)
            path.lineTo(at(i / 80.0, line));
        // The colour fades in over the first fifth of the width and out over the last fifth.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, Art::withAlpha(Art::Mist, 0));
        g.setColorAt(0.2, Art::withAlpha(Art::Mist, 55));
        g.setColorAt(0.8, Art::withAlpha(Art::Mist, 55));
        g.setColorAt(1, Art::withAlpha(Art::Mist, 0));
        p.setPen(QPen(QBrush(g), 1.1));
        // paintStars leaves a gradient brush set, and drawPath would fill the area between the
        // curve and its chord with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    const struct {
        double t;
        double line;
        bool beamed;
    } notes[] = {{0.06, 1.5, false}, {0.13, 3, false}, {0.83, 0.5, true}, {0.92, 2.5, false}};
    for (const auto &n : notes) {
        const QPointF pt = at(n.t, 0) + QPointF(0, n.line * 8);
        paintNote(p, pt, 13, Art::withAlpha(Art::Amber, 150), n.beamed, 0);
    }
}

void paintSnake(QPainter &p)
{
    // The body's centre line, from the tail at (700, 340) for t = 0 to the neck near (550, 280)
    // for t = 1, with a little over one sine wave on the way.
    auto at = [](double t) {
        return QPointF(700 - 150 * t, 340 - 72 * t + 15 * std::sin(t * 2 * M_PI * 1.15));
    };
    const int steps = 90;
    p.setPen(Qt::NoPen);
    // The shadow has a pass of its own before the body, otherwise each disc's shadow would fall on
    // the discs already painted. Alpha 14 is faint alone, but neighbouring discs overlap and add
    // up.
    for (int i = 0; i <= steps; ++i) {  // soft shadow on the ground
        const double t = i / double(steps);
        const double radius = 4 + 7.5 * std::sqrt(t);
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawEllipse(at(t) + QPointF(3, 6), radius + 1.5, radius + 1.5);
    }
    for (int i = 0; i <= steps; ++i) {
        const double t = i / double(steps);
        // The square root thickens the body quickly near the tail: radius 4 at the tip, 7.75 a
        // quarter of the way along and 11.5 at the neck. The shadow and the markings use the same
        // formula and have to change with it.
        const double radius = 4 + 7.5 * std::sqrt(t);
        const QPointF c = at(t);
        // Painted from tail to neck, each disc covers most of the one before. The highlight sits
        // up and to the left of the centre, so the run of discs reads as a round body.
        QRadialGradient g(c + QPointF(-radius * 0.35, -radius * 0.45), radius * 1.4);
        g.setColorAt(0, Art::AmberLight);
        g.setColorAt(0.55, Art::Amber);
        g.setColorAt(1, Art::AmberDeep);
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
    for (double t : {0.18, 0.34, 0.5, 0.66, 0.8}) {  // markings
        const double radius = 4 + 7.5 * std::sqrt(t);
        p.setBrush(Art::withAlpha(Art::Coral, 210));
        p.drawEllipse(at(t) + QPointF(0, -radius * 0.2), radius * 0.34, radius * 0.34);
    }
    const QPointF neck = at(1.0);
    // The heading comes from the last 4% of the curve. Scaled to length 1, its multiples below are
    // plain distances; side is the same vector turned by a quarter turn.
    QPointF dir = neck - at(0.96);
    dir /= std::hypot(dir.x(), dir.y());
    const QPointF side(-dir.y(), dir.x());
    const QPointF head = neck + dir * 7;
    const double angle = qRadiansToDegrees(std::atan2(dir.y(), dir.x()));
    // tongue
    const QPointF tip = head + dir * 26;
    p.setPen(QPen(Art::Coral, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tongue starts 14 from the head's centre, within the head's half length of 16, and is
    // drawn first so that the head hides its root.
    p.drawLine(head + dir * 14, tip);
    p.drawLine(tip, tip + dir * 5 + side * 3.5);
    p.drawLine(tip, tip + dir * 5 - side * 3.5);
    p.setPen(Qt::NoPen);
    p.save();
    p.translate(head);
    // From here the head faces along positive x whatever the heading, so the eyes are simply
    // mirrored at y = -6 and y = 6.
    p.rotate(angle);
    QRadialGradient hg(QPointF(-3, -5), 20);
    hg.setColorAt(0, QColor(0xff, 0xd8, 0x96));
    hg.setColorAt(0.6, Art::Amber);
    hg.setColorAt(1, Art::AmberDeep);
    p.setBrush(hg);
    p.drawEllipse(QPointF(0, 0), 16, 13);
    for (double s : {-1.0, 1.0}) {
        p.setBrush(Art::Ivory);
        p.drawEllipse(QPointF(5, s * 6), 4.2, 4.2);
        p.setBrush(Art::Ink);
        p.drawEllipse(QPointF(6.5, s * 6), 2.2, 2.2);
        p.setBrush(Qt::white);
        // The glint is raised by 1.2 in both eyes, not mirrored, so the light seems to come from
        // one side.
        p.drawEllipse(QPointF(5.6, s * 6 - 1.2), 0.9, 0.9);
    }
    p.restore();
}

// A food tile of the mini-game: a scale degree in numbered notation.
void paintTile(QPainter &p, QPointF centre, const QString &digit, double angle, const QColor &accent)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // Centred on the origin, so the tile turns about its own middle and the digit turns with it.
    const QRectF r(-14, -14, 28, 28);
    Art::Plate tile;
    tile.radius = 6;
    tile.top = Art::Ivory;
    tile.bottom = QColor(0xea, 0xdd, 0xc6);
    tile.rim = accent;
    tile.rimWidth = 1.6;
    tile.shadowOffset = QPointF(1.5, 3);
    tile.shadow = QColor(0, 0, 0, 70);
    Art::paintPlate(p, r, tile);
    p.setFont(Art::font(13, QFont::Black));
    p.setPen(accent.darker(115));
    p.drawText(r, Qt::AlignCenter, digit);
    p.restore();
}

void paintKeyboard(QPainter &p, const QRectF &area)
{
    // Key 0 is a C, judging by where the black keys fall, so 36 white keys make five octaves and a
    // closing C.
    const int whites = 36;
    const double w = area.width() / whites;
    // the felt strip and the key bed's shadow
    p.fillRect(QRectF(area.left(), area.top() - 6, area.width(), 6), QColor(0, 0, 0, 70));
    QLinearGradient felt(0, area.top() - 4, 0, area.top());
    felt.setColorAt(0, Art::Coral);
    felt.setColorAt(1, QColor(0x9e, 0x2d, 0x27));
    p.fillRect(QRectF(area.left(), area.top() - 4, area.width(), 4), felt);
    // Counted from a C, 15, 17 and 19 are 1, 3 and 5 within their octave: the notes D, F and A.
    const QSet<int> litWhite = {15, 17, 19};
    for (int i = 0; i < whites; ++i) {
        // Half a unit is left free on each side, giving a gap of 1 between keys. The extra height
        // of 4 carries the rounded lower corners beyond the area, which in paintTitle ends at the
        // window's bottom edge.
        const QRectF key(area.left() + i * w + 0.5, area.top(), w - 1, area.height() + 4);
        QPainterPath path;
        path.addRoundedRect(key, 3, 3);
        QLinearGradient g(key.topLeft(), key.bottomLeft());
        if (litWhite.contains(i)) {
            g.setColorAt(0, QColor(0xff, 0xe0, 0xa8));
            g.setColorAt(1, Art::Amber);
        } else {
            g.setColorAt(0, QColor(0xe7, 0xdc, 0xc9));
            g.setColorAt(0.15, Art::Ivory);
            g.setColorAt(1, QColor(0xe2, 0xd3, 0xbb));
        }
        p.fillPath(path, g);
    }
    // Places within an octave that have a black key to their right. 2 and 6 are left out, because
    // no black key stands between E and F or between B and C.
    const QSet<int> blackAfter = {0, 1, 3, 4, 5};
    // A second pass, so that the black keys lie over both white neighbours. It stops one short
    // because the last white key has no neighbour on its right.
    for (int i = 0; i < whites - 1; ++i) {
        if (!blackAfter.contains(i % 7))
            continue;
        // Centred on the joint between keys i and i + 1: it starts 0.3 of a white key's width
        // before the joint and is 0.6 wide.
        const QRectF key(area.left() + (i + 1) * w - w * 0.3, area.top() - 1, w * 0.6, area.height() * 0.6);
        QPainterPath path;
        path.addRoundedRect(key, 2, 2);
        p.fillPath(path.translated(1, 2), QColor(0, 0, 0, 80));
        QLinearGradient g(key.topLeft(), key.bottomLeft());
        const bool lit = i == 22;
        g.setColorAt(0, lit ? Art::AmberDeep : QColor(0x2a, 0x31, 0x55));
        g.setColorAt(1, lit ? QColor(0xb0, 0x60, 0x1a) : Art::Ink);
        p.fillPath(path, g);
        p.fillRect(QRectF(key.left() + 2, key.bottom() - 5, key.width() - 4, 2), QColor(255, 255, 255, 45));
    }
    // a glow over the keys being played
    const double reach = w * 4;
    // 17.5 widths from the left is the middle of key 17, the central one of the three lit white
    // keys.
    QRadialGradient glow(area.left() + 17.5 * w, area.top(), reach);
    glow.setColorAt(0, Art::withAlpha(Art::Amber, 80));
    glow.setColorAt(1, Art::withAlpha(Art::Amber, 0));
    // The rectangle ends 4 above the keys, where the felt begins, so just the upper half of the
    // glow shows and the keys keep their colours.
    p.fillRect(QRectF(area.left(), area.top() - reach - 4, area.width(), reach), glow);
}

void paintTitleText(QPainter &p, const QRectF &r)
{
    QFont titleFont = Art::font(42, QFont::Black);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const QString title = QStringLiteral("Velorin");
    QPainterPath text;
    text.addText(0, 0, titleFont, title);
    const QRectF box = text.boundingRect();
    text.translate(r.center().x() - box.center().x(), 82 - box.bottom());
    const QRectF placed = text.boundingRect();
    // glow, then a soft shadow, then the gradient letters with a rim
    for (int i = 3; i >= 1; --i) {
        p.setPen(QPen(Art::withAlpha(Art::Amber, 18), i * 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
    }
    p.fillPath(text.translated(0, 4), QColor(0, 0, 0, 90));
    QLinearGradient g(placed.topLeft(), placed.bottomLeft());
    g.setColorAt(0, QColor(0xff, 0xf9, 0xee));
    g.setColorAt(0.45, QColor(0xff, 0xd6, 0x8f));
    g.setColorAt(1, Art::AmberDeep);
    p.fillPath(text, g);
    p.setPen(QPen(QColor(0x7a, 0x3a, 0x0c, 120), 0.8));
    p.drawPath(text);

    QFont sub = Art::font(14, QFont::Medium);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    const QString subtitle = QCoreApplication::translate("StartArt", "随心弹奏的音乐工坊");
    const QFontMetricsF fm(sub);
    const double width = fm.horizontalAdvance(subtitle) - 5;
    const double y = 108;
    p.setFont(sub);
    p.setPen(Art::Mist);
    p.drawText(QPointF(r.center().x() - width / 2, y), subtitle);
    // flourishes either side
    for (double s : {-1.0, 1.0}) {
        const double inner = r.center().x() + s * (width / 2 + 14);
        const double outer = inner + s * 70;
        QLinearGradient lg(inner, 0, outer, 0);
        lg.setColorAt(0, Art::withAlpha(Art::Amber, 200));
        lg.setColorAt(1, Art::withAlpha(Art::Amber, 0));
        p.setPen(QPen(QBrush(lg), 1.4));
        p.drawLine(QPointF(inner, y - 6), QPointF(outer, y - 6));
        p.setPen(Qt::NoPen);
        p.setBrush(Art::Amber);
        QPainterPath diamond;
        diamond.moveTo(inner, y - 9.5);
        diamond.lineTo(inner + 3.5, y - 6);
        diamond.lineTo(inner, y - 2.5);
        diamond.lineTo(inner - 3.5, y - 6);
        diamond.closeSubpath();
        p.drawPath(diamond);
    }
}

}  // namespace

// The order of the calls is the layering, with later ones covering earlier ones. Backdrop,
// keyboard and frame follow r, but drum, tiles, snake and loose notes have fixed coordinates, so a
// change of window size or origin means adjusting those numbers too.
void paintTitle(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Art::paintBackdrop(p, r);
    // Beyond its radius a gradient keeps its last colour, here fully transparent, so filling the
    // whole of r leaves no visible edge. The same holds for the warm wash.
    QRadialGradient cool(r.left() + r.width() * 0.1, r.bottom() - 80, r.width() * 0.45);
    cool.setColorAt(0, Art::withAlpha(Art::Periwinkle, 55));
    cool.setColorAt(1, Art::withAlpha(Art::Periwinkle, 0));
    p.fillRect(r, cool);
    QRadialGradient warm(r.right() - r.width() * 0.1, r.top() + r.height() * 0.55, r.width() * 0.35);
    warm.setColorAt(0, Art::withAlpha(Art::Coral, 40));
    warm.setColorAt(1, Art::withAlpha(Art::Coral, 0));
    p.fillRect(r, warm);
    paintStars(p, r);
    paintStaff(p, r);

    // the drum on the left, with a stage light on it
    QRadialGradient spot(QPointF(118, 262), 120);
    spot.setColorAt(0, Art::withAlpha(Art::Ivory, 38));
    spot.setColorAt(1, Art::withAlpha(Art::Ivory, 0));
    p.fillRect(QRectF(0, 130, 240, 260), spot);
    renderSvg(p, QStringLiteral("title-drum.svg"), QRectF(36, 186, 160, 150));
    paintNote(p, QPointF(40, 176), 16, Art::withAlpha(Art::Coral, 220), false, -12);
    paintNote(p, QPointF(190, 190), 14, Art::withAlpha(Art::Amber, 220), true, 10);

    // the snake of the mini-game, reaching for its next note
    paintTile(p, QPointF(520, 214), QStringLiteral("5"), -10, Art::AmberDeep);
    paintTile(p, QPointF(600, 176), QStringLiteral("3"), 8, Art::Coral);
    paintTile(p, QPointF(668, 214), QStringLiteral("1"), -4, Art::Periwinkle);
    paintSnake(p);

    paintKeyboard(p, QRectF(r.left(), r.bottom() - 58, r.width(), 58));
    paintNote(p, QPointF(118, 70), 18, Art::withAlpha(Art::Amber, 200), true, -8);
    paintNote(p, QPointF(590, 64), 17, Art::withAlpha(Art::Coral, 200), false, 12);
    paintNote(p, QPointF(640, 108), 12, Art::withAlpha(Art::Mist, 170), false, -6);
    paintTitleText(p, r);

    // a fine frame so the borderless window has a finished edge
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // No brush may be set here: paintTitleText leaves an amber one, and drawRect would fill the
    // window with it. The half-unit insets put the centre of the pen in the middle of a pixel, so
    // at a pixel ratio of 1 each line stays one pixel wide and crisp.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    p.restore();
}

void paintCentreMotif(QPainter &p, const QRectF &window)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = window.center().x();
    const QColor from = Art::Amber, to = Art::Coral;
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const double x = cx + (i - 3) * 34;
        const double y = 206 - 22 * std::sin(t * M_PI) + (i - 3) * -3.0;
        const QColor c = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                          from.greenF() + (to.greenF() - from.greenF()) * t,
                                          from.blueF() + (to.blueF() - from.blueF()) * t);
        QRadialGradient halo(QPointF(x, y), 24);
        halo.setColorAt(0, Art::withAlpha(c, 70));
        halo.setColorAt(1, Art::withAlpha(c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(x, y), 24, 24);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(x + 1, y + 3), 14, 14);
        QRadialGradient ball(QPointF(x - 4, y - 5), 18);
        ball.setColorAt(0, c.lighter(135));
        ball.setColorAt(1, c.darker(112));
        p.setBrush(ball);
        p.drawEllipse(QPointF(x, y), 14, 14);
        p.setFont(Art::font(13, QFont::Black));
        p.setPen(Art::Ink);
        p.drawText(QRectF(x - 14, y - 14, 28, 28), Qt::AlignCenter, QString::number(i + 1));
    }
    p.setFont(Art::font(11.5));
    p.setPen(Art::withAlpha(Art::Mist, 230));
    p.drawText(QRectF(window.left(), 240, window.width(), 26), Qt::AlignCenter,
               QCoreApplication::translate("StartArt", "不识五线谱，也能尽情弹奏"));
    p.restore();
}

void paintStartButton(QPainter &p, const QRectF &r, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::paintButton(p, r, QString(), state, Art::ButtonStyle::Warm);
    const double shift = state == 2 ? 1.5 : 0;
    const QRectF body = r.adjusted(1.5, 1.0 + shift, -1.5, -3.0 + shift);
    const QPointF c(body.left() + 26, body.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(Art::withAlpha(Art::Ink, state == 1 ? 235 : 215));
    p.drawEllipse(c, 15, 15);
    QPainterPath play;
    play.moveTo(c + QPointF(-4.5, -7.5));
    play.lineTo(c + QPointF(8, 0));
    play.lineTo(c + QPointF(-4.5, 7.5));
    play.closeSubpath();
    p.fillPath(play, Art::Amber);
    QFont f = Art::font(15, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(Art::Ink);
    p.drawText(body.adjusted(46, 0, -6, 0), Qt::AlignVCenter | Qt::AlignHCenter,
               QCoreApplication::translate("StartArt", "开始使用"));
    p.restore();
}

void paintMenuPanel(QPainter &p, const QRectF &r, const char *const *badgeIcons, const int *entryTops,
                    const bool *dim, int count)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = r.adjusted(1, 1, -1, -5);
    Art::Plate plate;
    plate.radius = 14;
    plate.top = QColor(0x36, 0x43, 0x86);
    plate.bottom = QColor(0x1d, 0x24, 0x4c);
    plate.rim = Qt::transparent;  // drawn over the sheen below
    plate.shadowOffset = QPointF(0, 4);
    plate.shadow = QColor(0, 0, 0, 80);
    const QPainterPath path = Art::paintPlate(p, body, plate);
    QRadialGradient sheen(body.center().x(), body.top(), body.width() * 0.7);
    sheen.setColorAt(0, Art::withAlpha(Art::Amber, 40));
    sheen.setColorAt(1, Art::withAlpha(Art::Amber, 0));
    p.fillPath(path, sheen);
    p.setPen(QPen(QColor(255, 255, 255, 55), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    // title with a divider
    QFont f = Art::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(Art::Amber);
    const QRectF titleBox(body.left(), body.top() + 7, body.width(), 22);
    p.drawText(titleBox, Qt::AlignCenter, QCoreApplication::translate("StartArt", "选择一项活动"));
    paintNote(p, QPointF(body.left() + 48, body.top() + 24), 9, Art::withAlpha(Art::Amber, 200), false, 0);
    paintNote(p, QPointF(body.right() - 62, body.top() + 24), 9, Art::withAlpha(Art::Amber, 200), true, 0);
    QLinearGradient divider(body.left() + 16, 0, body.right() - 16, 0);
    divider.setColorAt(0, Art::withAlpha(Art::Mist, 0));
    divider.setColorAt(0.5, Art::withAlpha(Art::Mist, 110));
    divider.setColorAt(1, Art::withAlpha(Art::Mist, 0));
    p.setPen(QPen(QBrush(divider), 1));
    p.drawLine(QPointF(body.left() + 16, body.top() + 33), QPointF(body.right() - 16, body.top() + 33));

    // the badges beside the entries, joined by a thin line
    const double bx = r.left() + 36;
    if (count > 1) {
        p.setPen(QPen(Art::withAlpha(Art::Mist, 60), 1.2, Qt::DotLine));
        p.drawLine(QPointF(bx, r.top() + entryTops[0] + 17), QPointF(bx, r.top() + entryTops[count - 1] + 17));
    }
    for (int i = 0; i < count; ++i) {
        const QPointF c(bx, r.top() + entryTops[i] + 17);
        p.setOpacity(dim[i] ? 0.38 : 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 80));
        p.drawEllipse(c + QPointF(0, 2), 16, 16);
        QRadialGradient bg(c + QPointF(-4, -6), 22);
        bg.setColorAt(0, QColor(0x4a, 0x58, 0xa6));
        bg.setColorAt(1, QColor(0x22, 0x2a, 0x58));
        p.setBrush(bg);
        p.setPen(QPen(Art::withAlpha(Art::Amber, 200), 1.2));
        p.drawEllipse(c, 15.5, 15.5);
        renderSvg(p, QString::fromLatin1(badgeIcons[i]), QRectF(c.x() - 11, c.y() - 11, 22, 22));
    }
    p.restore();
}

void paintEntry(QPainter &p, const QRectF &r, const QString &caption, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (state == 0)
        Art::paintButton(p, r, QString(), 0, Art::ButtonStyle::Quiet);
    else
        Art::paintButton(p, r, QString(), state, Art::ButtonStyle::Warm);
    const double shift = state == 2 ? 1.5 : 0;
    const QRectF body = r.adjusted(1.5, 1.0 + shift, -1.5, -3.0 + shift);
    QFont f = Art::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    // Goes with the style chosen above: light text on Quiet, dark text on Warm.
    p.setPen(state == 0 ? Art::Ivory : Art::Ink);
    p.drawText(body, Qt::AlignCenter, caption);
    if (state != 0) {  // a small arrow: this is what a click opens
        QPainterPath arrow;
        const QPointF a(body.right() - 13, body.center().y());
        arrow.moveTo(a + QPointF(-3, -4.5));
        arrow.lineTo(a + QPointF(2, 0));
        arrow.lineTo(a + QPointF(-3, 4.5));
        p.setPen(QPen(Art::Ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow is an open path, and a brush would fill it as a triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
    }
    p.restore();
}

void paintSmallButton(QPainter &p, const QRectF &r, const QString &caption, Glyph glyph, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::paintButton(p, r, QString(), state, Art::ButtonStyle::Quiet);
    const double shift = state == 2 ? 1.5 : 0;
    const QRectF body = r.adjusted(1.5, 1.0 + shift, -1.5, -3.0 + shift);
    QFont f = Art::font(9.5, QFont::Bold);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const double textWidth = fm.horizontalAdvance(caption);
    const double glyphSize = 13, gap = 5;
    const double left = body.center().x() - (glyphSize + gap + textWidth) / 2;
    const QPointF c(left + glyphSize / 2, body.center().y());
    if (glyph == Glyph::Help) {
        p.setPen(Qt::NoPen);
        p.setBrush(Art::Amber);
        p.drawEllipse(c, glyphSize / 2, glyphSize / 2);
        p.setFont(Art::font(8, QFont::Black));
        p.setPen(Art::Ink);
        p.drawText(QRectF(c.x() - 6.5, c.y() - 6.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        p.setFont(f);
    } else if (glyph == Glyph::Jianpu) {
        // A page with a jianpu note on it: a 1 over an eighth's underline.
        const QRectF page(c.x() - 5.5, c.y() - 6.5, 11, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(Art::AmberLight);
        p.drawRoundedRect(page, 2, 2);
        p.setFont(Art::font(7.5, QFont::Black));
        p.setPen(Art::Ink);
        p.drawText(page.adjusted(0, -1.5, 0, -1.5), Qt::AlignCenter, QStringLiteral("1"));
        p.setPen(QPen(Art::Ink, 1.1));
        p.drawLine(QPointF(page.left() + 3, page.bottom() - 2.2), QPointF(page.right() - 3, page.bottom() - 2.2));
        p.setFont(f);
    } else {
        p.setPen(QPen(Art::Coral, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const double rad = glyphSize / 2 - 1;
        p.drawArc(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 120 * 16, 300 * 16);
        p.drawLine(c + QPointF(0, -rad - 1), c + QPointF(0, -1));
    }
    p.setPen(Art::Mist);
    p.drawText(QRectF(left + glyphSize + gap, body.top(), textWidth + 2, body.height()),
               Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.restore();
}

void paintGearButton(QPainter &p, const QRectF &r, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = r.adjusted(1, 1, -1, -3);
    Art::Plate look;
    look.radius = plate.height() / 2;
    // Pressing moves the lighter colour from the top to the bottom, so the plate looks sunken.
    // Only state 2 is tested, so hover looks the same as normal.
    look.top = state == 2 ? Art::Night : Art::NightLight;
    look.bottom = state == 2 ? Art::NightLight : Art::NightDeep;
    Art::paintPlate(p, plate, look);
    const double shift = state == 2 ? 1.0 : 0;
    const QPointF c = plate.center() + QPointF(0, shift);
    // Eight teeth around a ring with a hole.
    const double outer = plate.height() * 0.34, inner = outer * 0.74, hole = outer * 0.36;
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // 32 points lie 11.25 degrees apart, four to a tooth: two on the outer radius, then two on
        // the inner. The half step back centres the first tooth on 0 degrees, with its corners
        // about 5.6 degrees to either side.
        const double a = (i - 0.5) * M_PI / (teeth * 2);
        const double rad = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt = c + QPointF(std::cos(a) * rad, std::sin(a) * rad);
        i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, hole, hole);
    // The circle lies inside the outline, so under the odd-even rule it counts as outside and
    // becomes the hole.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(state == 2 ? Art::AmberDeep : Art::Amber);
    p.drawPath(gear);
    p.restore();
}

}  // namespace velorin::StartArt
