// What the dancer holds and wears behind, and the stage light with the dancer's shadow.

#include "stage/window/DancerParts.h"

#include "ui/Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velorin::DancerFigure {

using namespace DancerSpace;
using Body = DancerPose::Body;
using Look = DancerLook;

// Only the angle of dir is used, so its length does not matter.
void drawFan(QPainter &p, QPointF hand, QPointF dir, const Look &k, double open)
{
    // a folding fan opening away from the wrist
    const double a0 = std::atan2(dir.y(), dir.x());
    // The opening angle is 60 degrees at open 0 and 110 at open 1, split evenly on both sides of
    // dir.
    const double spread = qDegreesToRadians(60 + 50 * open);
    const double R = 11.5;
    QPainterPath fan;
    fan.moveTo(hand);
    const int n = 10;
    // Eleven rim points, both edges included, joined by straight segments. The path started at the
    // hand, so closing it makes a wedge.
    for (int i = 0; i <= n; ++i) {
        const double a = a0 - spread / 2 + spread * i / n;
        fan.lineTo(hand + QPointF(std::cos(a), std::sin(a)) * R);
    }
    fan.closeSubpath();
    // Centred on the wrist with the fan's own radius, so the costume's top colour lands exactly on
    // the rim.
    QRadialGradient g(hand, R);
    g.setColorAt(0, QColor(0xff, 0xe8, 0xb0));
    g.setColorAt(0.5, QColor(0xff, 0x6a, 0x7a));
    g.setColorAt(1, k.top);
    fillOutlined(p, fan, g, 0.6);
    p.setPen(QPen(alpha(k.accent, 190), 0.45));
    // Runs from 1 to n - 1 because the outline already marks the two outer edges. The ribs stop
    // 0.5 short of the rim.
    for (int i = 1; i < n; i += 1) {
        const double a = a0 - spread / 2 + spread * i / n;
        p.drawLine(hand, hand + QPointF(std::cos(a), std::sin(a)) * (R - 0.5));
    }
    p.setPen(QPen(k.accent, 1.0));
    p.setBrush(Qt::NoBrush);
    // QPainter counts arc angles in sixteenths of a degree, counter-clockwise, while atan2 with y
    // pointing down grows clockwise. Hence the start is the negated far edge. For dir pointing
    // right and open 0, it starts near -30 * 16 = -480 and spans about 960, ending at +30 degrees.
    p.drawArc(QRectF(hand - QPointF(R, R), QSizeF(2 * R, 2 * R)) , int(-qRadiansToDegrees(a0 + spread / 2) * 16),
              int(qRadiansToDegrees(spread) * 16));
}

void drawRibbon(QPainter &p, const Body &b, const DancerPose &pose, const Look &k, int hand)
{
    const QPointF wrist = b.hand[hand];
    // The stick carries on the line of the forearm, 7 units past the wrist.
    const QPointF dir = norm(b.hand[hand] - b.elbow[hand]);
    const QPointF tip = wrist + dir * 7;
    p.setPen(QPen(DancerColours::Chalk, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(wrist, tip);
    // The ribbon: spirals on some steps, snakes on others, always trailing
    // away from the stick within the stage.
    const double side = tip.x() < CentreX + 4 ? 1 : -1;
    // Flows down from a high stick, up from a low one, so it never lies flat
    // on the floor or against the top.
    const double vert = tip.y() < 55 ? 1 : -1;
    // The points are collected first, then drawn as 60 separate segments, because one path could
    // not change width and colour along its length.
    std::vector<QPointF> pts;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        QPointF pt;
        if (pose.ribbonSpirals) {
            const double a = t * 5.0 * M_PI + pose.ribbonPhase;
            // The angle makes two and a half turns while the radius grows from 4 to 15, so the
            // coils open out towards the free end.
            const double rad = 4 + t * 11;
            pt = tip + QPointF(std::cos(a) * rad + side * t * 26, std::sin(a) * rad * 0.7 + vert * t * 16);
        } else {
            // About 1.6 waves over a sideways reach of 48, their height growing from 4 to 11.
            const double a = t * 3.2 * M_PI + pose.ribbonPhase * 0.7;
            pt = tip + QPointF(side * t * 48 + std::sin(a) * 2, std::sin(a) * (4 + t * 7) + vert * t * pose.ribbonRise);
        }
        // Points beyond the stage are pressed onto its margin one by one, so a long ribbon
        // flattens along the edge instead of leaving the picture.
        pt.setX(std::clamp(pt.x(), 4.0, Width - 4));
        pt.setY(std::clamp(pt.y(), 4.0, FloorY - 1));
        pts.push_back(pt);
    }
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        // The stroke thins from about 2.6 at the stick to 1.4 at the end.
        p.setPen(QPen(mix(k.accent, QColor(0xff, 0xc0, 0x40), t), 2.6 - t * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pts[i - 1], pts[i]);
    }
}

void drawCane(QPainter &p, const Body &b, bool pointing, int hand)
{
    const QPointF wrist = b.hand[hand];
    // Starts along the forearm. Unless pointing is set, a direction whose y is below 0.3 (level or
    // raised, as y grows downwards) is swung towards the floor: (1, 0) becomes (0.4, 1)
    // normalised, about (0.37, 0.93).
    QPointF dir = norm(b.hand[hand] - b.elbow[hand]);
    // held low the cane rests towards the floor, held high it points on
    if (dir.y() < 0.3 && !pointing)
        dir = norm(QPointF(dir.x() * 0.4, 1));
    const QPointF end = wrist + dir * 17;
    const QPointF top = wrist - dir * 2.5;
    // The wider dark stroke goes first; the 1.4 stroke over it leaves 0.5 of ink showing on each
    // side.
    p.setPen(QPen(Outline, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, end);
    p.setPen(QPen(QColor(0x30, 0x24, 0x1e), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, end);
    blob(p, top, 1.5, QColor(0xe8, 0xc4, 0x6a));
    blob(p, end, 0.9, QColor(0xe0, 0xe4, 0xec), false);
}

void drawGuitar(QPainter &p, const DancerPose::Guitar &g, const Look &k)
{
    // Every offset below is built from n along the neck and s across it, so the guitar turns with
    // the pose without rotating the painter. The sizes hold only if neckDir has unit length.
    const QPointF n = g.neckDir, s = perp(n);
    // neck and head
    p.setPen(QPen(Outline, 3.4, Qt::SolidLine, Qt::FlatCap));
    // The neck starts inside the body, which is painted later and hides the joint.
    p.drawLine(g.body + n * 3, g.headStock);
    p.setPen(QPen(QColor(0x5a, 0x36, 0x20), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(g.body + n * 3, g.headStock);
    QPainterPath head;
    head.moveTo(g.headStock - s * 1.4);
    head.lineTo(g.headStock + n * 4.5 - s * 2.2);
    head.lineTo(g.headStock + n * 5 + s * 0.8);
    head.lineTo(g.headStock + s * 1.4);
    head.closeSubpath();
    fillOutlined(p, head, QColor(0x22, 0x22, 0x2a), 0.6);
    // body: two lobes and a horn, bright red with a white guard
    QPainterPath body;
    body.addEllipse(g.body - n * 3.0, 6.2, 6.2);
    body.addEllipse(g.body + n * 2.8 + s * 0.8, 4.6, 4.6);
    QPainterPath horn;
    horn.moveTo(g.body + n * 3 - s * 3.8);
    horn.quadTo(g.body + n * 8 - s * 6, g.body + n * 8.4 - s * 3.2);
    horn.lineTo(g.body + n * 4 + s * 2);
    horn.closeSubpath();
    // Merged before drawing so the horn shares the body's outline, with no ink line where they
    // meet.
    body = body.united(horn);
    QRadialGradient grad(g.body - n * 2 - s * 2, 9);
    grad.setColorAt(0, QColor(0xff, 0x7a, 0x5a));
    // The guitar takes its red from the look's shoe colour, so recolouring the shoes recolours it
    // too.
    grad.setColorAt(1, k.shoe.darker(120));
    fillOutlined(p, body, grad, 0.8);
    QPainterPath guard;
    guard.addEllipse(g.body - n * 1.0 + s * 2.2, 3.0, 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xf0, 0xe4));
    p.drawPath(guard);
    // The string is drawn after the body and guard because it passes over both.
    p.setPen(QPen(QColor(0xf6, 0xe0, 0xa0), 0.35));
    p.drawLine(g.body - n * 6, g.headStock);
    p.setPen(QPen(QColor(0x10, 0x10, 0x14), 1.2));
    p.drawLine(g.body - n * 4.5 - s * 1.5, g.body - n * 4.5 + s * 1.5);
}

void drawCape(QPainter &p, const Body &b)
{
    const QPointF sL = b.shoulder[0], sR = b.shoulder[1];
    // The sign is reversed so the hem trails behind the swing: a swing of 0.5 shifts it by -6.
    const double sw = -b.swing * 12;
    // Since y grows downwards, max picks the lower knee, and the hem hangs 2 below it.
    const double bottom = std::max(b.knee[0].y(), b.knee[1].y()) + 2;
    QPointF bl(sL.x() - 6 + sw, bottom), br(sR.x() + 6 + sw, bottom);
    if (b.lift > 10) {  // flying: the cape streams out below
        bl = QPointF(sL.x() - 4 + sw, bottom + 6);
        br = QPointF(sR.x() + 4 + sw * 1.5, bottom + 3);
    }
    QPainterPath c;
    c.moveTo(sL);
    c.lineTo(sR);
    c.cubicTo(sR + QPointF(4 + sw * 0.3, 10), br + QPointF(-sw * 0.2, -8), br);
    // The control point sits 3 below the middle of the hem, which makes the curve sag by half
    // that, 1.5.
    c.quadTo(lerp(br, bl, 0.5) + QPointF(0, 3), bl);
    c.cubicTo(bl + QPointF(-sw * 0.2, -8), sL + QPointF(-4 + sw * 0.3, 10), sL);
    c.closeSubpath();
    // Runs from one hem corner to the other, so the bright middle fold moves with the cape.
    QLinearGradient g(bl, br);
    g.setColorAt(0, QColor(0xb8, 0x1a, 0x2a));
    g.setColorAt(0.5, QColor(0xf0, 0x3c, 0x48));
    g.setColorAt(1, QColor(0xa0, 0x14, 0x24));
    fillOutlined(p, c, g);
}

void drawTails(QPainter &p, const Body &b, const Look &k)
{
    // tailcoat tails behind the legs
    const double sw = -b.swing * 4;
    for (int s = -1; s <= 1; s += 2) {
        // The roots use the body's own up and right, so they lean with the torso. The lower
        // corners are plain screen offsets from the hip, so the tails still hang downwards when
        // the dancer tilts.
        const QPointF root = b.hip + b.up * 5 + b.right * (s * 4.5);
        QPainterPath t;
        t.moveTo(root - b.right * 2.5);
        t.lineTo(root + b.right * 2.5);
        t.lineTo(b.hip + QPointF(s * 5.5 + sw, 14));
        t.lineTo(b.hip + QPointF(s * 2.5 + sw, 11));
        t.closeSubpath();
        fillOutlined(p, t, k.topDark);
    }
}

void drawFlames(QPainter &p, const Body &b)
{
    for (int i = 0; i < 2; ++i) {
        const QPointF base = b.toe[i] + QPointF(0, 1);
        // Flames lengthen with height: 6 on the ground, 20 at a lift of 20.
        const double h = 6 + b.lift * 0.7;
        QPainterPath f;
        f.moveTo(base + QPointF(-2.4, 0));
        f.quadTo(base + QPointF(-2.2, h * 0.6), base + QPointF(0, h));
        f.quadTo(base + QPointF(2.2, h * 0.6), base + QPointF(2.4, 0));
        f.closeSubpath();
        QLinearGradient g(base, base + QPointF(0, h));
        g.setColorAt(0, QColor(0xff, 0xff, 0xd0, 240));
        g.setColorAt(0.4, alpha(Art::Amber, 220));
        g.setColorAt(1, QColor(0xff, 0x5a, 0x30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(f);
    }
}

void drawLight(QPainter &p, const Body &b, const Look &k)
{
    const double x = b.hip.x();
    QPainterPath beam;
    // The top of the beam follows only 30 per cent of the dancer's offset, so the beam slants.
    // With the hip 20 right of centre, the top moves 6.
    beam.moveTo(CentreX + (x - CentreX) * 0.3 - 7, 0);
    beam.lineTo(CentreX + (x - CentreX) * 0.3 + 7, 0);
    beam.lineTo(x + 40, FloorY + 4);
    beam.lineTo(x - 40, FloorY + 4);
    beam.closeSubpath();
    QLinearGradient g(QPointF(0, 0), QPointF(0, FloorY));
    g.setColorAt(0, alpha(k.light, 95));
    g.setColorAt(1, alpha(k.light, 22));
    p.setPen(Qt::NoPen);
    p.fillPath(beam, g);
    QRadialGradient pool(QPointF(x, FloorY + 1), 44);
    pool.setColorAt(0, alpha(k.light, 150));
    pool.setColorAt(1, alpha(k.light, 0));
    p.setBrush(pool);
    p.save();
    p.translate(x, FloorY + 1);
    p.scale(1, 0.2);
    p.drawEllipse(QPointF(0, 0), 44, 44);
    p.restore();
    // the dancer's shadow: smaller and fainter in the air
    const double away = std::min(1.0, b.lift / 40.0);
    // Feet further apart widen the shadow: toes 10 apart give 19.
    const double w = 14 + std::abs(b.toe[0].x() - b.toe[1].x()) * 0.5;
    // The fade stops at a lift of 40, where alpha has gone from 110 to about 33.
    p.setBrush(QColor(0, 0, 0, int(110 * (1 - away * 0.7))));
    // Centred between the toes and kept at floor level whatever the lift. For a width of 19, the
    // horizontal radius shrinks from 11.5 on the ground to 6.75 at full height.
    p.drawEllipse(QPointF((b.toe[0].x() + b.toe[1].x()) / 2, FloorY + 0.5), w * (1 - away * 0.5) / 2 + 2, 2.4 * (1 - away * 0.4));
}

}  // namespace velorin::DancerFigure
