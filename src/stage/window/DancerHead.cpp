// The dancer's head: hair behind, face, hair and hats.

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

// Paints the hair that hangs behind the body, so paint calls it before the torso and head. Long
// hair, ponytail and twintails have such a part. Other styles draw nothing here and are finished
// in drawHead.
void drawHairBack(QPainter &p, const Body &b, const Look &k)
{
    const QPointF c = b.head;
    // d points from the crown to the chin, so subtracting it moves up the head. Offsets along d
    // and r tilt with the head, while plain QPointF offsets follow the screen.
    const QPointF d = -b.headUp, r = b.headRight;
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(k.hair);
    switch (k.hairStyle) {
    case Look::Hair::Long: {
        QPainterPath h;
        // The ends lag behind the dance. At swing 1 the lower control points shift by -5 and the
        // tips by -7.5, while the roots stay on the head.
        const double sw = -b.swing * 5;
        h.moveTo(c - r * 6.5 - d * 2);
        h.cubicTo(c - r * 9 + d * 8, c - r * 8 + d * 14 + QPointF(sw, 0), c - r * 5 + d * 19 + QPointF(sw * 1.5, 0));
        h.lineTo(c + r * 5 + d * 19 + QPointF(sw * 1.5, 0));
        h.cubicTo(c + r * 8 + d * 14 + QPointF(sw, 0), c + r * 9 + d * 8, c + r * 6.5 - d * 2);
        h.closeSubpath();
        p.drawPath(h);
        break;
    }
    case Look::Hair::Ponytail: {
        // drawHead places the hair tie by the same offsets, so a change here has to be made there
        // too.
        const QPointF root = c - d * 5.2 - r * (b.turn * 3);
        // The 11 is straight down on the screen, so the tail hangs by gravity even when the head
        // tilts.
        const QPointF tip = root + QPointF(-b.swing * 10 - 3 * b.turn, 11) + r * 0;
        QPainterPath t;
        t.moveTo(root - r * 1.8);
        t.cubicTo(root + QPointF(-b.swing * 8 - 5, -3), tip + QPointF(-3, -5), tip);
        t.cubicTo(tip + QPointF(1, -5), root + QPointF(-b.swing * 8 + 5, -2), root + r * 1.8);
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case Look::Hair::Twintails:
        for (int s = -1; s <= 1; s += 2) {
            // s mirrors the tail to each side. The root matches the place where drawHead later
            // puts the coloured ties.
            const QPointF root = c + r * (s * 5.8) - d * 2.5;
            const QPointF tip = root + QPointF(s * 5 - b.swing * 6, 14);
            QPainterPath t;
            t.moveTo(root - d * 2.2);
            t.cubicTo(root + QPointF(s * 9, 0), tip + QPointF(s * 4.5, -5), tip);
            t.cubicTo(tip + QPointF(-s * 1.0, -5), root + QPointF(s * 1.5, 5), root + d * 2.0);
            t.closeSubpath();
            p.drawPath(t);
        }
        break;
    default:
        break;
    }
}

namespace {

// Draws the features round c, which for human heads is the already shifted face centre. Turning
// slides them further towards the facing side, so the head seems round. It keeps no state of its
// own and may run twice, as it does for spiky hair.
void drawFace(QPainter &p, const Body &b, const Look &k, const QPointF &c)
{
    const QPointF d = -b.headUp, r = b.headRight;
    const double t = std::clamp(b.turn, -1.0, 1.0);
    if (k.build == Look::Build::Robot) {
        // a visor with two glowing eyes
        QPainterPath visor;
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotateRadians(std::atan2(r.y(), r.x()));
        visor.addRoundedRect(QRectF(-4.6 + t * 1.2, -1.8, 9.2, 3.8), 1.6, 1.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1c, 0x22, 0x36));
        p.drawPath(tr.map(visor));
        for (int s = -1; s <= 1; s += 2) {
            // The eyes move by 1.6 per unit of turn and the visor by 1.2. At a full turn the visor
            // spans -3.4 to 5.8 and the eyes sit at -0.5 and 3.7, still inside it.
            const QPointF e = c + r * (s * 2.1 + t * 1.6) + d * 0.1;
            QRadialGradient g(e, 2.2);
            g.setColorAt(0, QColor(0xe8, 0xff, 0xff));
            g.setColorAt(0.4, k.accent);
            // The glow fades to nothing at 2.2, the radius of the ellipse, so it has no hard rim.
            g.setColorAt(1, alpha(k.accent, 0));
            p.setBrush(g);
            p.drawEllipse(e, 2.2, 2.2);
        }
        p.setPen(QPen(k.accent, 0.6));
        p.drawLine(c + d * 3.4 + r * (-1.3 + t), c + d * 3.4 + r * (1.3 + t));
        return;
    }
    const double shift = t * 2.2;
    p.setPen(Qt::NoPen);
    // rosy cheeks
    p.setBrush(QColor(0xff, 0x80, 0x90, 80));
    for (int s = -1; s <= 1; s += 2) {
        // Hides the cheek on the far side. At t = 0.6 the side s = -1 gives -0.6 and is skipped,
        // while at t = 0.5 both remain.
        if (s * t < -0.55)
            continue;
        p.drawEllipse(c + r * (s * 3.4 + shift) + d * 2.6, 1.3, 0.8);
    }
    // eyes: the far one hides as the head turns
    p.setBrush(QColor(0x24, 0x18, 0x20));
    for (int s = -1; s <= 1; s += 2) {
        if (s * t < -0.55)
            continue;
        p.drawEllipse(c + r * (s * 2.2 + shift) + d * 0.9, 0.75, 0.95);
    }
    if (k.face == Look::Face::HeroMask) {
        // The mask covers the eyes drawn above, so white ones are painted over it. They use the
        // same visibility limit of -0.55, or an eye would appear on the hidden side.
        p.setBrush(QColor(0x14, 0x2c, 0x6e));
        QPainterPath mask;
        mask.moveTo(c + r * (-4.8 + shift) + d * 0.3);
        mask.quadTo(c + r * shift - d * 0.8, c + r * (4.8 + shift) + d * 0.3);
        mask.quadTo(c + r * (4 + shift) + d * 2.4, c + r * shift + d * 1.4);
        mask.quadTo(c + r * (-4 + shift) + d * 2.4, c + r * (-4.8 + shift) + d * 0.3);
        p.drawPath(mask);
        p.setBrush(Qt::white);
        for (int s = -1; s <= 1; s += 2)
            if (s * t >= -0.55)
                p.drawEllipse(c + r * (s * 2.2 + shift) + d * 0.9, 0.7, 0.6);
    }
    // smile
    p.setPen(QPen(QColor(0xa0, 0x38, 0x40), 0.7, Qt::SolidLine, Qt::RoundCap));
    // The smile is an open curve, and a brush would fill it into a shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath smile;
    const QPointF m = c + r * (shift * 1.1) + d * 3.4;
    smile.moveTo(m - r * 1.4);
    smile.quadTo(m + d * 1.1, m + r * 1.4);
    p.drawPath(smile);
}

}  // namespace

// Draws the hat for both of its places, on the head and in the raised hands. base is the middle of
// the brim and angle is in radians. The shapes are laid out upright round the origin with the
// crown at negative y, then mapped.
void drawTopHat(QPainter &p, QPointF base, double angle)
{
    // top hat with an amber band
    QTransform tr;
    tr.translate(base.x(), base.y());
    tr.rotateRadians(angle);
    QPainterPath brim, crown, band;
    brim.addRoundedRect(QRectF(-8.2, -1.4, 16.4, 2.6), 1.3, 1.3);
    crown.addRoundedRect(QRectF(-5.3, -11.5, 10.6, 11), 1.2, 1.2);
    band.addRect(QRectF(-5.3, -3.6, 10.6, 1.9));
    fillOutlined(p, tr.map(crown), QColor(0x1c, 0x1c, 0x26));
    p.setPen(Qt::NoPen);
    p.setBrush(Art::Amber);
    p.drawPath(tr.map(band));
    // The brim comes after crown and band because it overlaps the crown's lower edge by 0.9 and
    // hides the joint.
    fillOutlined(p, tr.map(brim), QColor(0x24, 0x24, 0x30));
    p.setPen(QPen(QColor(255, 255, 255, 50), 0.8));
    p.drawLine(tr.map(QPointF(-3.8, -10)), tr.map(QPointF(-3.8, -4.5)));
}

// Stacks neck, hair cap, face, fringe, features, hairstyle, ornament and hat, each over the last.
// A robot gets its box head and returns early, so hair, ornament and hat settings do not reach it.
void drawHead(QPainter &p, const Body &b, const Look &k)
{
    const QPointF c = b.head;
    const QPointF d = -b.headUp, r = b.headRight;
    const double t = std::clamp(b.turn, -1.0, 1.0);
    // neck
    limb(p, b.neck + b.up * 0.5, b.neck + b.up * (NeckLen + 1), 2.8, k.build == Look::Build::Robot ? k.hair : k.skin);

    if (k.build == Look::Build::Robot) {
        QPainterPath headBox;
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotateRadians(std::atan2(r.y(), r.x()));
        headBox.addRoundedRect(QRectF(-6.4, -5.8, 12.8, 11.8), 2.6, 2.6);
        QLinearGradient g(c - d * 6, c + d * 6);
        g.setColorAt(0, k.top.lighter(115));
        g.setColorAt(1, k.topDark);
        // antenna
        p.setPen(QPen(Outline, 1.6));
        p.drawLine(c - d * 5.5, c - d * 9.5 + r * (b.swing * 1.5));
        // The same line is stroked again thinner, 0.9 over 1.6, which leaves a dark edge of 0.35
        // on each side.
        p.setPen(QPen(k.hair, 0.9));
        p.drawLine(c - d * 5.5, c - d * 9.5 + r * (b.swing * 1.5));
        blob(p, c - d * 10.3 + r * (b.swing * 1.5), 1.5, Art::Scarlet);
        // ear bolts
        blob(p, c - r * 6.6, 1.5, k.hair);
        blob(p, c + r * 6.6, 1.5, k.hair);
        // The box follows the antenna and bolts to cover their inner ends. The bolts are centred
        // 6.6 out and the box reaches 6.4, so a little more than half of each shows.
        fillOutlined(p, tr.map(headBox), g);
        drawFace(p, b, k, c);
        return;
    }

    // hair cap behind the face, face, then what sits on top
    const bool hatted = k.hat == Look::Hat::TopHat;
    // The cap is larger than the face ellipse painted next, which also sits 1.1 lower, so a rim of
    // hair stays visible, thickest at the top.
    blob(p, c - d * 0.4, HeadR + 0.6, k.hair);
    const QPointF faceC = c + d * 1.1 + r * (t * 1.0);
    QPainterPath face;
    face.addEllipse(faceC, HeadR - 0.9, HeadR - 0.6);
    QRadialGradient skin(faceC - d * 2 - r * 1.5, HeadR * 1.4);
    skin.setColorAt(0, k.skin.lighter(106));
    skin.setColorAt(1, k.skin.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawPath(face);
    // fringe over the forehead
    p.setBrush(k.hair);
    QPainterPath fringe;
    // The fringe's parting follows the turn while its ends stay fixed at the sides of the head.
    const QPointF ft = c - d * 2.2 + r * (t * 1.2);
    fringe.moveTo(c - r * (HeadR - 0.1) + d * 0.6);
    fringe.quadTo(ft - r * 3.5 - d * 2, ft + d * 0.2);
    fringe.quadTo(ft + r * 3.5 - d * 2, c + r * (HeadR - 0.1) + d * 0.6);
    fringe.quadTo(c - d * 6.5, c - r * (HeadR - 0.1) + d * 0.6);
    p.drawPath(fringe);
    drawFace(p, b, k, faceC);

    switch (k.hairStyle) {
    case Look::Hair::Bun:
        // The bun moves against the turn, as it sits behind the head's axis. The BunBand ornament
        // repeats this centre and the radius of 2.9 and must be kept in step.
        blob(p, c - d * (HeadR + 1.2) - r * (t * 1.5), 2.9, k.hair);
        break;
    case Look::Hair::Ponytail: {
        p.setPen(Qt::NoPen);
        blob(p, c - d * 5.2 - r * (t * 3), 1.4, k.accent);
        break;
    }
    case Look::Hair::Spiky: {
        QPainterPath spikes;
        const QPointF base = c - d * 3.2;
        for (int i = 0; i < 5; ++i) {
            // Degrees from straight up: the five spikes stand at -60, -30, 0, 30 and 60, and a
            // full turn tips the fan by 10. At t = 0.5 the first is at -55.
            const double a = -60 + i * 30 + t * 10;
            const QPointF dir = norm(-d * std::cos(qDegreesToRadians(a)) + r * std::sin(qDegreesToRadians(a)));
            const QPointF tip = base + dir * 9.5;
            const QPointF side = perp(dir) * 2.4;
            spikes.moveTo(base + side);
            spikes.lineTo(tip);
            spikes.lineTo(base - side);
            spikes.closeSubpath();
        }
        fillOutlined(p, spikes, k.hair, 0.7);
        // This cap hides where the spikes meet, but also covers the face, hence the repaint that
        // follows.
        blob(p, c - d * 1.5, HeadR - 0.6, k.hair, false);
        // redraw the face part the spikes covered
        p.save();
        QPainterPath lower;
        // The band starts 1.8 above the face's centre, so hair stays on the forehead. Intersecting
        // it with the face ellipse keeps the repaint off the hair at the sides.
        lower.addRect(QRectF(faceC.x() - 8, faceC.y() - 1.8, 16, 12));
        p.setClipPath(lower.intersected(face), Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(skin);
        p.drawPath(face);
        drawFace(p, b, k, faceC);
        p.restore();
        break;
    }
    case Look::Hair::Sleek: {
        blob(p, c - d * 2 - r * (5.6 + t * 1.5), 2.8, k.hair);  // a low bun at the side
        break;
    }
    case Look::Hair::Twintails:
        for (int s = -1; s <= 1; s += 2)
            blob(p, c + r * (s * 5.8) - d * 2.5, 1.5, k.accent);
        // a star clip
        blob(p, c - d * 4.4 + r * (3 + t), 0.9, Art::Ivory, false);
        break;
    default:
        break;
    }

    switch (k.ornament) {
    case Look::Ornament::BunBand:  // a band round the bun in the costume's colour
        p.setPen(QPen(k.top, 1.0));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. 200 to
        // 340 degrees is the lower part of the circle, where the bun meets the head.
        p.drawArc(QRectF(c - d * (HeadR + 1.2) - r * (t * 1.5) - QPointF(2.9, 2.9), QSizeF(5.8, 5.8)), 200 * 16, 140 * 16);
        break;
    case Look::Ornament::FlowerPin:  // a gold pin and a red flower
        blob(p, c - d * 5 + r * 5.2, 1.6, QColor(0xff, 0x52, 0x5e));
        blob(p, c - d * 5 + r * 5.2, 0.6, k.accent, false);
        break;
    case Look::Ornament::Rose: {  // a red rose behind the ear
        // The rose moves towards the middle as t rises: 5.0 out at t = 0, 4.0 at t = 1 and 6.0 at
        // t = -1.
        const QPointF rose = c - d * 3.6 + r * (5.0 - t * 1.0);
        blob(p, rose, 2.3, QColor(0xe0, 0x1e, 0x36));
        p.setPen(QPen(QColor(0x8a, 0x08, 0x18), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rose, 1.1, 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x9a, 0x48));
        p.drawEllipse(rose + r * 2.2 + d * 1.2, 1.2, 0.7);
        break;
    }
    case Look::Ornament::Hibiscus: {  // a hibiscus behind the ear
        const QPointF fl = c - d * 2.8 + r * (5.4 - t * 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0x6a, 0xa8));
        // Five petals stand 72 degrees apart, 1.5 from the centre. With a radius of 1.3 they
        // overlap, and the blob drawn afterwards covers the middle.
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * M_PI * i / 5;
            p.drawEllipse(fl + QPointF(std::cos(a), std::sin(a)) * 1.5, 1.3, 1.3);
        }
        blob(p, fl, 0.8, k.accent, false);
        break;
    }
    case Look::Ornament::None:
        break;
    }

    // Drawn last so that the brim lies over hair and fringe. The -0.12 radians tip the hat about 7
    // degrees anticlockwise from the head's own tilt.
    if (hatted && !b.hatRaised)
        drawTopHat(p, c - d * (HeadR - 1.6), std::atan2(r.y(), r.x()) - 0.12);
}

}  // namespace velorin::DancerFigure
