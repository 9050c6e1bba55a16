/*
 * Turns a choice number into a vector picture. paintInstrument centres a 100-unit square in the
 * target rectangle and hands the painter to one routine, so the routines work in fixed design
 * coordinates and never see the real size. Bowed instruments, guitars and pipes have one
 * parametrised routine per family, which sets up its own moved and rotated frame inside a save and
 * restore. The other pictures draw straight into the square and leave pen and brush changed,
 * relying on the save and restore in paintInstrument. Shapes are painted back to front, so the
 * order of the draw calls decides what covers what.
 */
#include "stage/window/InstrumentArt.h"

#include "ui/Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace velorin::InstrumentArt {

// Each picture is drawn in a 100 x 100 design square.
namespace {

// Both ends of the gradient line have x = 0, so the colour changes along y alone. y0 and y1 are in
// the painter's current coordinates, which makes the shading turn and scale with the shape;
// outside that range the end colours continue.
QLinearGradient vertical(double y0, double y1, const QColor &a, const QColor &b)
{
    QLinearGradient g(QPointF(0, y0), QPointF(0, y1));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

const QColor WoodLight(0xe0, 0x8c, 0x42);
const QColor WoodDark(0x8a, 0x3c, 0x14);
const QColor Ebony(0x24, 0x1a, 0x16);
const QColor BrassLight(0xff, 0xe0, 0x80);
const QColor BrassDark(0xb0, 0x72, 0x16);
const QColor SilverLight(0xf4, 0xf6, 0xfb);
const QColor SilverDark(0x8c, 0x96, 0xb4);
// Alpha 200 of 255 lets the fill under the inner half of an outline tint it slightly.
const QColor Line(0x14, 0x10, 0x20, 200);

// Violin family: body centred at the origin, length 1 along y, scroll up.
void paintBowed(QPainter &p, double length, double angle, const QPointF &centre, const QColor &top, bool endpin)
{
    p.save();
    // Points are scaled first, then rotated about the body's centre, then moved. A positive angle
    // turns clockwise on screen, so at 40 degrees the scroll leans right, while the cello at 0
    // stands upright.
    p.translate(centre);
    p.rotate(angle);
    // Pen widths are scaled too, which is why they are small fractions below: the 0.025 outline
    // comes to 1.55 design units at length 62 and 1.1 at length 44.
    p.scale(length, length);
    QPainterPath body;
    // Four curves go down the right side and four come back up the left with the same numbers
    // negated in x. A change on one side needs its mirror on the other.
    body.moveTo(0, -0.5);
    body.cubicTo(0.16, -0.5, 0.30, -0.45, 0.30, -0.30);
    body.cubicTo(0.30, -0.17, 0.19, -0.15, 0.19, -0.04);
    body.cubicTo(0.19, 0.06, 0.36, 0.08, 0.36, 0.26);
    body.cubicTo(0.36, 0.44, 0.18, 0.5, 0, 0.5);
    body.cubicTo(-0.18, 0.5, -0.36, 0.44, -0.36, 0.26);
    body.cubicTo(-0.36, 0.08, -0.19, 0.06, -0.19, -0.04);
    body.cubicTo(-0.19, -0.15, -0.30, -0.17, -0.30, -0.30);
    body.cubicTo(-0.30, -0.45, -0.16, -0.5, 0, -0.5);
    // The highlight sits up and left of the middle. The plain colour is reached at 0.7 * 0.6 =
    // 0.42 from it, and the tone darkens from there to the rim.
    QRadialGradient g(QPointF(-0.08, -0.05), 0.6);
    g.setColorAt(0, top.lighter(135));
    g.setColorAt(0.7, top);
    g.setColorAt(1, top.darker(160));
    p.setPen(QPen(Line, 0.025));
    p.setBrush(g);
    p.drawPath(body);
    // f-holes
    p.setPen(QPen(Ebony, 0.03, Qt::SolidLine, Qt::RoundCap));
    // An open path is still filled when a brush is set, so the body's gradient has to go before
    // these curves are stroked.
    p.setBrush(Qt::NoBrush);
    for (double s : {-1.0, 1.0}) {
        QPainterPath f;
        f.moveTo(s * 0.13, -0.12);
        f.cubicTo(s * 0.17, -0.02, s * 0.09, 0.08, s * 0.13, 0.18);
        p.drawPath(f);
    }
    // fingerboard, neck, scroll
    p.setPen(Qt::NoPen);
    p.setBrush(Ebony);
    p.drawRoundedRect(QRectF(-0.045, -0.78, 0.09, 0.66), 0.03, 0.03);
    p.setBrush(top.darker(130));
    // The neck ends at -0.76 and the fingerboard starts at -0.78, so they overlap by 0.02 and no
    // gap shows between them. Its brush also fills the scroll.
    p.drawRect(QRectF(-0.035, -0.86, 0.07, 0.1));
    p.setPen(QPen(Line, 0.02));
    p.drawEllipse(QPointF(0, -0.92), 0.06, 0.07);
    // tailpiece, bridge, strings
    p.setPen(Qt::NoPen);
    p.setBrush(Ebony);
    QPainterPath tail;
    tail.moveTo(-0.06, 0.22);
    tail.lineTo(0.06, 0.22);
    tail.lineTo(0.035, 0.44);
    tail.lineTo(-0.035, 0.44);
    tail.closeSubpath();
    p.drawPath(tail);
    p.setBrush(QColor(0xf2, 0xd9, 0xa8));
    p.drawRect(QRectF(-0.1, 0.06, 0.2, 0.035));
    p.setPen(QPen(QColor(0xf5, 0xf0, 0xe0, 220), 0.008));
    for (int i = 0; i < 4; ++i) {
        // At the tailpiece the strings lie at x = -0.027, -0.009, 0.009 and 0.027; at the top they
        // narrow to 0.6 of that. They come after the bridge and fingerboard in order to pass over
        // them.
        const double x = -0.027 + i * 0.018;
        p.drawLine(QPointF(x, 0.22), QPointF(x * 0.6, -0.84));
    }
    if (endpin) {
        p.setPen(QPen(SilverDark, 0.025, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0.5), QPointF(0, 0.62));
    }
    p.restore();
}

// A guitar laid diagonally: body at the lower left, head at the upper right.
enum class GuitarKind { Classical, Folk, Electric };
// The kind selects colours, head, body outline and fittings; the neck rectangle, frets and string
// spacing are common to all three. The origin lies within the body and the neck runs towards
// negative y.
void paintGuitar(QPainter &p, GuitarKind kind)
{
    p.save();
    p.translate(40, 62);
    p.rotate(38);
    // Neck and head first, the body covers their end.
    const QColor neck = kind == GuitarKind::Electric ? QColor(0xe8, 0xc0, 0x80) : WoodDark;
    p.setPen(QPen(Line, 1.2));
    p.setBrush(neck);
    p.drawRect(QRectF(-4, -72, 8, 52));
    p.setBrush(kind == GuitarKind::Electric ? QColor(0xe8, 0xc0, 0x80) : Ebony);
    QPainterPath head;
    head.moveTo(-5, -72);
    head.lineTo(5, -72);
    // The electric head is lopsided, its tip running from x = -3 to 8, where the others go evenly
    // from -6 to 6.
    head.lineTo(kind == GuitarKind::Electric ? 8 : 6, -88);
    head.lineTo(kind == GuitarKind::Electric ? -3 : -6, -90);
    head.closeSubpath();
    p.drawPath(head);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    // Frets lie at y = -68 to -28, 8 apart. On the acoustic shapes the body starts at -26 and is
    // painted later, so a seventh line at -20 would be hidden.
    for (int fret = 0; fret < 6; ++fret)
        p.drawLine(QPointF(-4, -68 + fret * 8), QPointF(4, -68 + fret * 8));

    QPainterPath body;
    if (kind == GuitarKind::Electric) {
        body.moveTo(-6, -24);
        body.cubicTo(-12, -34, -24, -30, -21, -16);
        body.cubicTo(-19, -6, -27, 4, -25, 14);
        body.cubicTo(-22, 30, 22, 30, 25, 14);
        body.cubicTo(27, 4, 17, -4, 19, -14);
        body.cubicTo(21, -22, 12, -26, 8, -18);
        body.closeSubpath();
    } else {
        // w stretches x only: the folk body's outermost points move from 24 to 26.88, while the
        // height stays -26 to 30.
        const double w = kind == GuitarKind::Folk ? 1.12 : 1.0;
        body.moveTo(0, -26);
        body.cubicTo(16 * w, -26, 18 * w, -14, 12 * w, -4);
        body.cubicTo(8 * w, 2, 24 * w, 6, 24 * w, 16);
        body.cubicTo(24 * w, 28, 10 * w, 30, 0, 30);
        body.cubicTo(-10 * w, 30, -24 * w, 28, -24 * w, 16);
        body.cubicTo(-24 * w, 6, -8 * w, 2, -12 * w, -4);
        body.cubicTo(-18 * w, -14, -16 * w, -26, 0, -26);
    }
    // The stops are added per kind in the switch. The brush takes a copy of the gradient, so
    // setBrush has to wait until they are complete.
    QRadialGradient g(QPointF(-6, 6), 34);
    switch (kind) {
    case GuitarKind::Classical:
        g.setColorAt(0, QColor(0xff, 0xd8, 0x9a));
        g.setColorAt(1, QColor(0xd0, 0x8a, 0x40));
        break;
    case GuitarKind::Folk:  // sunburst
        g.setColorAt(0, QColor(0xff, 0xc8, 0x60));
        g.setColorAt(0.55, QColor(0xd0, 0x62, 0x1c));
        g.setColorAt(1, QColor(0x3a, 0x14, 0x08));
        break;
    case GuitarKind::Electric:
        g.setColorAt(0, QColor(0xff, 0x7a, 0x6a));
        g.setColorAt(1, QColor(0xb0, 0x14, 0x24));
        break;
    }
    p.setPen(QPen(Line, 1.4));
    p.setBrush(g);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    if (kind == GuitarKind::Electric) {
        p.setBrush(Art::Paper);
        QPainterPath guard;
        guard.addRoundedRect(QRectF(-10, -10, 20, 30), 6, 6);
        p.drawPath(guard);
        p.setBrush(Ebony);
        p.drawRoundedRect(QRectF(-7, -6, 14, 4), 1.5, 1.5);
        p.drawRoundedRect(QRectF(-7, 4, 14, 4), 1.5, 1.5);
        p.setBrush(SilverDark);
        p.drawRect(QRectF(-6, 14, 12, 3));
        p.setBrush(SilverLight);
        p.drawEllipse(QPointF(15, 18), 2.4, 2.4);
        p.drawEllipse(QPointF(11, 23), 2.4, 2.4);
    } else {
        // The guard goes down before the sound hole, whose disc reaches x = 7 and so covers the
        // guard's inner edge at x = 6.
        if (kind == GuitarKind::Folk) {
            p.setBrush(QColor(0x1a, 0x10, 0x0c, 230));
            QPainterPath guard;
            guard.moveTo(6, -4);
            guard.cubicTo(16, -2, 16, 10, 8, 12);
            guard.lineTo(6, 4);
            guard.closeSubpath();
            p.drawPath(guard);
        }
        p.setBrush(QColor(0x2a, 0x18, 0x0c));
        p.drawEllipse(QPointF(0, -4), 7, 7);
        p.setPen(QPen(kind == GuitarKind::Classical ? QColor(0x6a, 0x9a, 0x5a) : Art::Paper, 1.2));
        // With no fill, the ring of radius 8.6 leaves a strip of body wood visible around the hole
        // of radius 7.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, -4), 8.6, 8.6);
        p.setPen(Qt::NoPen);
        p.setBrush(Ebony);
        p.drawRoundedRect(QRectF(-8, 15, 16, 4), 1.5, 1.5);
    }
    // strings
    p.setPen(QPen(QColor(0xf5, 0xf0, 0xe0, 200), 0.5));
    for (int i = 0; i < 6; ++i) {
        // x runs from -2.5 to 2.5 in steps of 1, inside the neck's half width of 4. The strings
        // start on the bridge, at y 14 to 17 on the electric and 15 to 19 on the others, and stop
        // where the head begins.
        const double x = -2.5 + i;
        p.drawLine(QPointF(x, kind == GuitarKind::Electric ? 15 : 17), QPointF(x, -72));
    }
    p.restore();
}

// A straight woodwind across the square, lower left to upper right.
void paintPipe(QPainter &p, double length, double width, const QColor &light, const QColor &dark,
               const QColor &keys, bool bell, bool reedMouthpiece)
{
    p.save();
    p.translate(50, 52);
    // A negative angle turns counter-clockwise and lifts the positive x end. From here on +half is
    // the blowing end at the upper right and -half the far end at the lower left.
    p.rotate(-32);
    const double half = length / 2;
    const QRectF tube(-half, -width / 2, length, width);
    p.setPen(QPen(Line, 1.2));
    p.setBrush(vertical(tube.top(), tube.bottom(), light, dark));
    p.drawRoundedRect(tube, width / 3, width / 3);
    if (bell) {
        QPainterPath flare;
        // The flare starts 2 units inside the tube to hide the joint, and opens from half the
        // width to 1.4 widths on each side, 6 to 16.8 for a width of 12. It keeps the tube's
        // brush, whose end colours continue beyond the tube's edges.
        flare.moveTo(-half + 2, -width / 2);
        flare.cubicTo(-half - 4, -width / 2, -half - 8, -width * 1.3, -half - 12, -width * 1.4);
        flare.lineTo(-half - 12, width * 1.4);
        flare.cubicTo(-half - 8, width * 1.3, -half - 4, width / 2, -half + 2, width / 2);
        flare.closeSubpath();
        p.drawPath(flare);
    }
    if (reedMouthpiece) {
        p.setBrush(Ebony);
        QPainterPath tip;
        tip.moveTo(half - 1, -width / 2);
        tip.lineTo(half + 10, -width / 4);
        tip.lineTo(half + 10, width / 4);
        tip.lineTo(half - 1, width / 2);
        tip.closeSubpath();
        p.drawPath(tip);
    } else {
        // the lip plate of a flute
        p.setBrush(SilverLight);
        // Plate and hole share a centre 1.2 widths in from the blowing end, which is x = 34.8 for
        // a tube 96 long and 11 wide.
        p.drawEllipse(QPointF(half - width * 1.2, 0), width * 0.55, width * 0.4);
        p.setBrush(Ebony);
        p.drawEllipse(QPointF(half - width * 1.2, 0), width * 0.22, width * 0.14);
    }
    // rings and keys
    p.setPen(QPen(keys, 1));
    for (double x : {-half * 0.55, half * 0.25})
        p.drawLine(QPointF(x, -width / 2), QPointF(x, width / 2));
    p.setPen(QPen(Line, 0.6));
    p.setBrush(keys);
    // The comparison is strict, so the piccolo with a length of exactly 60 gets 5 keys.
    const int count = length > 60 ? 7 : 5;
    for (int i = 0; i < count; ++i) {
        // The spacing is 62 percent of the length divided by the count: for length 60 the keys are
        // 7.44 apart, from x = -13.5 to 16.26.
        const double x = -half * 0.45 + i * (length * 0.62 / count);
        p.drawEllipse(QPointF(x, -width * 0.05), width * 0.26, width * 0.26);
    }
    p.restore();
}

void paintPiano(QPainter &p)
{
    // A grand seen from the keyboard side with its lid raised.
    p.setPen(QPen(Line, 1.4));
    QPainterPath lid;
    lid.moveTo(14, 44);
    lid.lineTo(54, 10);
    lid.cubicTo(74, 12, 92, 26, 90, 44);
    lid.closeSubpath();
    p.setBrush(vertical(10, 44, QColor(0x4a, 0x4e, 0x6e), QColor(0x16, 0x18, 0x28)));
    p.drawPath(lid);
    p.setPen(QPen(QColor(0x9a, 0xa0, 0xc8, 160), 1.2));
    p.drawLine(QPointF(54, 12), QPointF(52, 44));  // the prop
    p.setPen(QPen(Line, 1.4));
    p.setBrush(vertical(44, 64, QColor(0x3a, 0x3e, 0x5a), QColor(0x10, 0x12, 0x1e)));
    // Painted after the lid and its prop, the case covers their lower ends at y = 44.
    p.drawRoundedRect(QRectF(10, 43, 82, 20), 4, 4);
    // keys
    const QRectF keys(16, 56, 70, 10);
    p.setBrush(SilverLight);
    p.setPen(QPen(Line, 0.8));
    p.drawRect(keys);
    for (int i = 1; i < 14; ++i) {
        // Fourteen white keys of 70 / 14 = 5 units each make two octaves.
        const double x = keys.left() + i * keys.width() / 14;
        p.drawLine(QPointF(x, keys.top()), QPointF(x, keys.bottom()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Ebony);
    for (int i = 0; i < 13; ++i) {
        // i is the white key to the left, counted from a C. E and B have no black key after them,
        // so 2, 6 and 9 are skipped and ten black keys remain.
        if (i % 7 == 2 || i % 7 == 6)
            continue;
        // Centres the key on the line to the right of white key i: for i = 0 the line is at 21 and
        // the key, 3.2 wide, starts at 19.4.
        const double x = keys.left() + (i + 1) * keys.width() / 14 - 1.6;
        p.drawRect(QRectF(x, keys.top(), 3.2, 6));
    }
    // legs and pedals
    p.setBrush(vertical(64, 92, QColor(0x3a, 0x3e, 0x5a), QColor(0x10, 0x12, 0x1e)));
    p.setPen(QPen(Line, 1));
    p.drawRect(QRectF(14, 64, 6, 26));
    p.drawRect(QRectF(82, 64, 6, 26));
    p.setBrush(BrassLight);
    p.drawRect(QRectF(44, 84, 14, 4));
    p.setBrush(QColor(0, 0, 0, 60));
    // With a pen the soft floor shadow would get a hard outline.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(51, 92), 42, 3);
}

void paintAccordion(QPainter &p)
{
    p.setPen(QPen(Line, 1.4));
    // bellows: pleats between two end boxes
    const double top = 22, bottom = 80;
    for (int i = 0; i < 8; ++i) {
        // Eight pleats, each 5 wide, run from x = 32 to 72, exactly the gap between the two boxes.
        // Another count or width means moving the right box too.
        const double x = 32 + i * 5;
        QPainterPath pleat;
        pleat.moveTo(x, top + 3);
        pleat.lineTo(x + 5, top + 3);
        pleat.lineTo(x + 5, bottom - 3);
        pleat.lineTo(x, bottom - 3);
        pleat.closeSubpath();
        p.setBrush(i % 2 ? QColor(0x2a, 0x2e, 0x52) : QColor(0xe8, 0xe0, 0xd0));
        p.drawPath(pleat);
    }
    // Shades each box from its own top to its own bottom. The outline uses the pen current at the
    // call, so the boxes come before the thinner pen for the keys.
    auto box = [&](const QRectF &r) {
        p.setBrush(vertical(r.top(), r.bottom(), Art::Scarlet, QColor(0x9a, 0x10, 0x20)));
        p.drawRoundedRect(r, 4, 4);
    };
    box(QRectF(10, top, 22, bottom - top));
    box(QRectF(72, top, 20, bottom - top));
    // treble keys on the left box
    p.setBrush(SilverLight);
    p.setPen(QPen(Line, 0.7));
    p.drawRect(QRectF(12, top + 4, 8, bottom - top - 8));
    // The keyboard is 58 - 8 = 50 high, so its eight keys take 6.25 each.
    for (int i = 1; i < 8; ++i)
        p.drawLine(QPointF(12, top + 4 + i * 6.25), QPointF(20, top + 4 + i * 6.25));
    p.setBrush(Ebony);
    for (int i = 0; i < 7; ++i) {
        if (i == 2 || i == 6)
            continue;
        p.drawRect(QRectF(12, top + 8 + i * 6.25, 5, 3));
    }
    // bass buttons and a strap
    p.setBrush(SilverLight);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawEllipse(QPointF(79 + col * 6, top + 12 + row * 10), 1.8, 1.8);
    p.setPen(QPen(BrassLight, 1.6));
    p.drawLine(QPointF(24, top + 6), QPointF(24, bottom - 6));
}

void paintTuba(QPainter &p)
{
    p.setPen(QPen(Line, 1.3));
    // the big upright bore, bottom bow and the bell at the top
    QPainterPath bore;
    // One closed outline traces the U-shaped tube: down the inner edge, round the bow, up to the
    // end at y = 36, then back along an outer edge 6 units away on the straight parts.
    bore.moveTo(44, 30);
    bore.lineTo(44, 78);
    bore.cubicTo(44, 92, 70, 92, 70, 78);
    bore.lineTo(70, 36);
    bore.lineTo(76, 36);
    bore.lineTo(76, 78);
    bore.cubicTo(76, 98, 38, 98, 38, 78);
    bore.lineTo(38, 30);
    bore.closeSubpath();
    // Bore and bell share this sideways gradient, so their shading lines up. It is brightest at x
    // = 36 + 0.4 * 44 = 53.6.
    QLinearGradient brass(QPointF(36, 0), QPointF(80, 0));
    brass.setColorAt(0, BrassDark);
    brass.setColorAt(0.4, BrassLight);
    brass.setColorAt(1, BrassDark);
    p.setBrush(brass);
    p.drawPath(bore);
    QPainterPath bell;
    bell.moveTo(38, 32);
    bell.cubicTo(36, 20, 26, 12, 22, 8);
    bell.lineTo(62, 8);
    bell.cubicTo(56, 12, 46, 20, 44, 32);
    bell.closeSubpath();
    p.drawPath(bell);
    p.setBrush(vertical(6, 11, BrassLight, BrassDark));
    p.drawEllipse(QRectF(21, 5, 42, 6));
    p.setBrush(QColor(0x40, 0x24, 0x06));
    p.drawEllipse(QRectF(26, 6.5, 32, 3));
    // coil and valves
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(BrassDark, 5));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this runs from the top over the left side to the bottom. The second, narrower stroke on the
    // same arc leaves a dark edge 1.3 wide on each side.
    p.drawArc(QRectF(50, 44, 26, 22), 90 * 16, 180 * 16);
    p.setPen(QPen(BrassLight, 2.4));
    p.drawArc(QRectF(50, 44, 26, 22), 90 * 16, 180 * 16);
    p.setPen(QPen(Line, 1));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(vertical(40, 62, SilverLight, SilverDark));
        p.drawRect(QRectF(50 + i * 6.5, 46, 5, 16));
        p.setBrush(SilverLight);
        p.drawEllipse(QPointF(52.5 + i * 6.5, 44), 2.6, 1.6);
    }
    // mouthpiece
    p.setPen(QPen(SilverDark, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(76, 40), QPointF(88, 32));
}

void paintXylophone(QPainter &p)
{
    // the frame, slanting in perspective
    p.setPen(QPen(QColor(0x4a, 0x26, 0x10), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 40), QPointF(90, 28));
    p.drawLine(QPointF(10, 82), QPointF(90, 70));
    const QColor bars[] = {Art::Coral, QColor(0xff, 0xa0, 0x4a), QColor(0xff, 0xd2, 0x4a),
                           QColor(0x7a, 0xd0, 0x6a), QColor(0x4a, 0xc0, 0xd8), QColor(0x6a, 0x8a, 0xf0),
                           QColor(0xb0, 0x7a, 0xf0), QColor(0xff, 0x7a, 0xc0)};
    p.setPen(QPen(Line, 1));
    // The count has to match the number of colours in bars.
    for (int i = 0; i < 8; ++i) {
        const double x = 13 + i * 10;
        // The same slope as the frame's rails, which rise 12 over 80 units: the first bar shifts
        // by -0.45, the last by -10.95.
        const double slope = -0.15 * (x - 10);
        const double shrink = i * 2.2;
        // shrink comes off both ends, so the height falls from 52 at the first bar to 52 - 2 *
        // 15.4 = 21.2 at the last, which makes the right side look farther away.
        const QRectF bar(x, 34 + slope + shrink, 8, 52 - 2 * shrink);
        p.setBrush(vertical(bar.top(), bar.bottom(), bars[i].lighter(125), bars[i].darker(115)));
        p.drawRoundedRect(bar, 2, 2);
        p.setBrush(SilverLight);
        p.drawEllipse(QPointF(x + 4, bar.top() + 5), 1.1, 1.1);
        p.drawEllipse(QPointF(x + 4, bar.bottom() - 5), 1.1, 1.1);
    }
    // two mallets
    p.setPen(QPen(QColor(0xe0, 0xb0, 0x70), 2, Qt::SolidLine, Qt::RoundCap));
    // The sticks go first so that the round heads cover their left ends.
    p.drawLine(QPointF(60, 12), QPointF(86, 4));
    p.drawLine(QPointF(66, 18), QPointF(92, 12));
    p.setPen(QPen(Line, 0.8));
    p.setBrush(Art::Paper);
    p.drawEllipse(QPointF(58, 13), 4, 4);
    p.drawEllipse(QPointF(64, 19), 4, 4);
}

void paintHarp(QPainter &p)
{
    // Pillar on the left, an S-curved neck across the top, the soundboard
    // running diagonally from the foot up to the neck's end; strings between.
    auto neckY = [](double x) {
        // t is 0 at x = 22 and 1 at x = 80. The line falls from y = 14 to 34, and one sine wave
        // lifts its left half and lowers its right half by up to 5. Strings and neck both use it,
        // so they stay joined.
        const double t = (x - 22) / 58;
        return 14 + t * 20 - std::sin(t * 2 * M_PI) * 5;
    };
    // A straight line from (30, 90) to (80, 34), where it meets the neck curve.
    auto boardY = [](double x) { return 90 - (x - 30) * 56.0 / 50; };
    p.setPen(QPen(QColor(Art::Ivory.red(), Art::Ivory.green(), Art::Ivory.blue(), 230), 0.9));
    for (int i = 0; i < 10; ++i) {
        // Strings shorten from about 75 units at x = 28 to about 3 at x = 73. An eleventh at 78
        // would have its ends swapped, as the two curves have nearly met there. Board and neck are
        // painted later and hide the ends.
        const double x = 28 + i * 5;
        p.drawLine(QPointF(x, neckY(x) + 2), QPointF(x, boardY(x) - 2));
    }
    p.setPen(QPen(Line, 1.2));
    QPainterPath board;
    board.moveTo(26, 92);
    board.lineTo(36, 92);
    board.lineTo(84, 36);
    board.lineTo(76, 32);
    board.closeSubpath();
    QLinearGradient wood(QPointF(26, 92), QPointF(84, 32));
    wood.setColorAt(0, WoodDark);
    wood.setColorAt(0.5, WoodLight);
    wood.setColorAt(1, WoodDark);
    p.setBrush(wood);
    p.drawPath(board);
    QPainterPath neck;
    neck.moveTo(20, neckY(20));
    // Steps of 2 with round joins look smooth. Whole numbers are exact in a double, so the point
    // at 82 is reached.
    for (double x = 22; x <= 82; x += 2)
        neck.lineTo(x, neckY(x));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(BrassDark, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(neck);
    p.setPen(QPen(BrassLight, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The lighter stroke on the same path leaves a dark rim of 1.75 on both sides.
    p.drawPath(neck);
    p.setPen(QPen(Line, 1.1));
    p.setBrush(vertical(14, 92, BrassLight, BrassDark));
    p.drawRoundedRect(QRectF(15, 14, 9, 78), 3, 3);
    p.setBrush(BrassLight);
    p.drawEllipse(QPointF(19.5, 12), 6, 5);
    p.setBrush(vertical(88, 96, WoodLight, WoodDark));
    p.drawRoundedRect(QRectF(10, 89, 32, 7), 2.5, 2.5);
}

}  // namespace

void paintInstrument(QPainter &p, const QRectF &r, int choice)
{
    // Tested before the save, so an unknown number leaves the painter untouched. The switch has no
    // default: a new picture needs a case and a higher bound here.
    if (choice < 0 || choice > 13)
        return;
    // Covers the render hint and the pens and brushes the routines leave behind, as well as the
    // transform.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(r.width(), r.height());
    // For a 200 x 120 rectangle at the origin, side is 120, the shift is (40, 0) and the scale
    // 1.2. The shift has to precede the scale, or it would be multiplied by it.
    p.translate(r.center().x() - side / 2, r.center().y() - side / 2);
    p.scale(side / 100.0, side / 100.0);
    switch (choice) {
    case 0: paintPiano(p); break;
    case 1: paintAccordion(p); break;
    case 2: paintBowed(p, 62, 0, QPointF(50, 56), QColor(0xb8, 0x52, 0x1c), true); break;     // cello
    case 3: paintBowed(p, 52, 40, QPointF(48, 56), QColor(0xc8, 0x6a, 0x2a), false); break;   // viola
    case 4: paintBowed(p, 44, 40, QPointF(48, 56), QColor(0xd8, 0x7c, 0x30), false); break;   // violin
    case 5: paintPipe(p, 96, 11, SilverLight, SilverDark, SilverLight, false, false); break;    // flute
    case 6: paintTuba(p); break;
    case 7: paintXylophone(p); break;
    case 8: paintHarp(p); break;
    case 9: paintGuitar(p, GuitarKind::Classical); break;
    case 10: paintGuitar(p, GuitarKind::Folk); break;
    case 11: paintGuitar(p, GuitarKind::Electric); break;
    case 12: paintPipe(p, 76, 12, QColor(0x4a, 0x48, 0x5a), QColor(0x12, 0x10, 0x1a), SilverLight, true, true); break;  // clarinet
    case 13: paintPipe(p, 60, 10, SilverLight, SilverDark, SilverLight, false, false); break;   // piccolo
    }
    p.restore();
}

}  // namespace velorin::InstrumentArt
