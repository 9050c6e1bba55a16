// The dancer's body: legs, arms, torso and skirt.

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

// Builds one leg in layers: outlined thigh and shin, the shorts or boot over them, then the foot,
// ribbons and a robot's knee joint. Later strokes cover earlier ones, so the order must stay.
// Index i picks the same side in each joint array of the body.
void drawLeg(QPainter &p, const Body &b, const Look &k, int i)
{
    const double w = k.legWidth;
    limb(p, b.hipJoint[i], b.knee[i], w, k.legs);
    // The shin is 0.85 of the thigh's width, so a legWidth of 4 gives 3.4. The boot below repeats
    // this factor and must change with it, or it no longer fits the shin.
    limb(p, b.knee[i], b.ankle[i], w * 0.85, k.legs);
    limbInner(p, b.hipJoint[i], b.knee[i], w, k.legs);  // hide the knee's outline seam
    // shortsFrac counts from the hip down the thigh: 0.5 ends the shorts halfway to the knee. The
    // extra 0.8 of width covers the leg colour at the sides, and 0 means no shorts.
    if (k.shortsFrac > 0)
        limbInner(p, b.hipJoint[i], lerp(b.hipJoint[i], b.knee[i], k.shortsFrac), w + 0.8, k.shorts);
    if (k.bootFrac > 0) {
        // bootFrac counts upwards from the ankle, the other way round from shortsFrac, so 1
        // reaches the knee. This dark stroke is 1.3 wider than the width given to limbInner two
        // lines on, which keeps an outline round the boot.
        p.setPen(QPen(Outline, w * 0.85 + 2.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i]);
        limbInner(p, lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i], w * 0.85 + 0.8, k.shoe);
    }
    // the foot
    const double fw = k.build == Look::Build::Robot ? 3.8 : 3.2;
    // Drawn after the boot so that the foot covers its lower end at the ankle.
    limb(p, b.ankle[i], b.toe[i], fw, k.shoe);
    if (k.pointes) {  // pointe-shoe ribbons
        // The two strokes cross just above the ankle. Their offsets are in plain x and y, so the
        // cross keeps its shape and does not turn with the shin.
        p.setPen(QPen(k.shoe.darker(115), 0.6));
        p.drawLine(b.ankle[i] + QPointF(-1.6, -2.5), b.ankle[i] + QPointF(1.6, -1));
        p.drawLine(b.ankle[i] + QPointF(1.6, -2.5), b.ankle[i] + QPointF(-1.6, -1));
    }
    if (k.build == Look::Build::Robot)
        blob(p, b.knee[i], 2.4, k.hair);
}

// Strokes upper arm and forearm, repaints the upper arm's inside to hide the seam at the elbow,
// then adds joints or cuff and finally the hand on top. paint decides whether an arm comes before
// or after the torso.
void drawArm(QPainter &p, const Body &b, const Look &k, int i)
{
    limb(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    limb(p, b.elbow[i], b.hand[i], 3.1, k.forearm);
    limbInner(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    if (k.build == Look::Build::Robot) {
        blob(p, b.elbow[i], 2.1, k.hair);
        blob(p, b.shoulder[i], 2.5, k.hair);
    }
    // The cuff takes the upper arm's colour over the first quarter of the forearm, and at 3.6
    // against 3.1 it is wider than the forearm, so it reads as cloth over skin.
    if (k.sleeves == Look::Sleeves::Short) {
        // a cuff where the sleeve ends
        limbInner(p, b.elbow[i], lerp(b.elbow[i], b.hand[i], 0.25), 3.6, k.upperArm);
    }
    // The hand's centre lies 0.8 beyond the hand joint in the forearm's direction, so the blob
    // continues the arm at whatever angle it is held.
    blob(p, b.hand[i] + norm(b.hand[i] - b.elbow[i]) * 0.8, 2.0, k.hand);
}

namespace {

// Walks the outline once round: neckline, one side through the waist to the hip, the bottom edge,
// and back up the other side. Each point is built from the body's own right and up vectors, so the
// shape leans with the pose. The result serves as both fill and clip in drawTorso, so it must stay
// one closed loop.
QPainterPath torsoPath(const Body &b, double hipHalf)
{
    const QPointF sL = b.neck - b.right * b.torsoHalf - b.up * 1.0;
    const QPointF sR = b.neck + b.right * b.torsoHalf - b.up * 1.0;
    // The waist sits 8.5 above the hip and is 0.62 of the shoulder width, which gives the figure
    // its taper.
    const QPointF waistL = b.hip + b.up * 8.5 - b.right * (b.torsoHalf * 0.62);
    const QPointF waistR = b.hip + b.up * 8.5 + b.right * (b.torsoHalf * 0.62);
    const QPointF hL = b.hip - b.right * hipHalf - b.up * 1.5;
    const QPointF hR = b.hip + b.right * hipHalf - b.up * 1.5;
    QPainterPath t;
    t.moveTo(sL);
    // The shoulder points lie 1.0 below the neck and the control point 1.2 above it, so the middle
    // of the curve ends 0.1 above the neck: -0.25 + 0.6 - 0.25.
    t.quadTo(b.neck + b.up * 1.2, sR);
    t.quadTo(lerp(sR, waistR, 0.5) + b.right * 0.6, waistR);
    t.quadTo(lerp(waistR, hR, 0.5) + b.right * 0.8, hR);
    t.quadTo(b.hip - b.up * 2.6, hL);
    t.quadTo(lerp(hL, waistL, 0.5) - b.right * 0.8, waistL);
    t.quadTo(lerp(waistL, sL, 0.5) - b.right * 0.6, sL);
    t.closeSubpath();
    return t;
}

// The gradient runs along the spine, so it follows a leaning body. The hip end is 55 % of the way
// to dark: a channel of 200 with a dark value of 100 ends at 145.
QBrush sideLit(const Body &b, const QColor &c, const QColor &dark)
{
    // Light falls from the spotlight above: the top is brightest.
    QLinearGradient g(b.neck - b.up * 2, b.hip);
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, mix(c, dark, 0.55));
    return g;
}

}  // namespace

// Robots get a box, pelvis and lamp panel and return early, so the chest and lei settings have no
// effect on them. Other builds fill the torso outline, paint the lower body and chest detail
// clipped to it, and hang the lei over it unclipped.
void drawTorso(QPainter &p, const Body &b, const Look &k)
{
    // Turning narrows the hips as seen from the front: 5.6 at turn 0, 4.2 at a turn of 1 or -1.
    const double hipHalf = 5.6 * (1 - 0.25 * std::abs(b.turn));
    if (k.build == Look::Build::Robot) {
        // a box with a chest panel of lights
        QPainterPath box;
        const QPointF c = lerp(b.hip, b.neck, 0.55);
        // The parts are laid out as upright rectangles round a point 55 % of the way from hip to
        // neck. Points are rotated to the body's right vector first and then moved there, so the
        // translate call has to precede the rotate call.
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotateRadians(std::atan2(b.right.y(), b.right.x()));
        box.addRoundedRect(QRectF(-b.torsoHalf - 0.6, -TorsoLen * 0.55, 2 * b.torsoHalf + 1.2, TorsoLen * 0.82), 2.2, 2.2);
        QPainterPath pelvis;
        pelvis.addRoundedRect(QRectF(-hipHalf, TorsoLen * 0.3, 2 * hipHalf, 6.5), 1.6, 1.6);
        fillOutlined(p, t.map(pelvis), QColor(0x8a, 0x94, 0xaa));
        fillOutlined(p, t.map(box), sideLit(b, k.top, k.topDark));
        QPainterPath panel;
        panel.addRoundedRect(QRectF(-b.torsoHalf * 0.55, -TorsoLen * 0.36, b.torsoHalf * 1.1, 7), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x30, 0x44));
        p.drawPath(t.map(panel));
        const QColor lamps[3] = {QColor(0xff, 0x5e, 0x5e), k.accent, QColor(0xff, 0xd6, 0x4a)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(lamps[i]);
            // The lamps sit at -0.32, 0 and 0.32 of torsoHalf. The 3.5 is half the panel's height
            // of 7, which centres them in it. Only their centres need mapping, since a circle
            // looks the same when rotated.
            p.drawEllipse(t.map(QPointF(-b.torsoHalf * 0.32 + i * b.torsoHalf * 0.32, -TorsoLen * 0.36 + 3.5)), 0.9, 0.9);
        }
        return;
    }
    QPainterPath t = torsoPath(b, hipHalf);
    fillOutlined(p, t, sideLit(b, k.top, k.topDark));
    p.save();
    // From here to the restore, shapes may be drawn too large, because the clip trims them to the
    // torso. The restore also undoes the pens and brushes that the chest cases leave behind.
    p.setClipPath(t, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    // lower body in the legs' colour (trousers, tights, shorts)
    const QColor lower = k.hips.isValid() ? k.hips : k.shortsFrac > 0 ? k.shorts : k.legs;
    // A band 24 wide, from 4 above the hip to 6 below, deliberately wider than the torso so the
    // clip gives it its shape. Its colour is hips when valid, else the shorts, else the legs.
    QPainterPath hips;
    hips.moveTo(b.hip + b.up * 4 - b.right * 12);
    hips.lineTo(b.hip + b.up * 4 + b.right * 12);
    hips.lineTo(b.hip - b.up * 6 + b.right * 12);
    hips.lineTo(b.hip - b.up * 6 - b.right * 12);
    hips.closeSubpath();
    p.fillPath(hips, lower);
    switch (k.chest) {
    case Look::Chest::ShirtFront: {  // white shirt front with gold studs under the tailcoat
        QPainterPath shirt;
        shirt.moveTo(b.neck - b.right * 2.6);
        shirt.lineTo(b.neck + b.right * 2.6);
        shirt.lineTo(b.neck - b.up * 11);
        shirt.closeSubpath();
        p.fillPath(shirt, DancerColours::Linen);
        p.setBrush(QColor(0xf0, 0xc0, 0x50));
        p.drawEllipse(b.neck - b.up * 7.5, 0.6, 0.6);
        p.drawEllipse(b.neck - b.up * 10, 0.6, 0.6);
        break;
    }
    case Look::Chest::Tee: {  // an open jacket over a bright T-shirt
        QPainterPath tee;
        tee.moveTo(b.neck - b.right * 3);
        tee.lineTo(b.neck + b.right * 3);
        // The shirt ends 3.8 above the hip, just inside the lower body's band that starts at 4, so
        // no strip of jacket shows between them.
        tee.lineTo(b.hip + b.up * 3.8 + b.right * 2.6);
        tee.lineTo(b.hip + b.up * 3.8 - b.right * 2.6);
        tee.closeSubpath();
        p.fillPath(tee, k.accent);
        break;
    }
    case Look::Chest::Star: {  // the star on the chest and a yellow belt
        const QPointF c = b.neck - b.up * 7.5;
        QPainterPath star;
        // Ten points 36 degrees apart alternate between radius 3.0 and 1.3, making five tips.
        // Point 0 has angle -90 degrees, whose sine of -1 places it 3.0 along up, so a tip points
        // to the head.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 1.3 : 3.0;
            const double a = M_PI * i / 5 - M_PI / 2;
            const QPointF pt = c + b.right * (r * std::cos(a)) + b.up * (-r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.fillPath(star, k.accent);
        p.setPen(QPen(k.accent, 1.6));
        p.drawLine(b.hip + b.up * 4.6 - b.right * 8, b.hip + b.up * 4.6 + b.right * 8);
        break;
    }
    case Look::Chest::GoldTrim: {  // gold trim down the front and round the waist
        p.setPen(QPen(k.accent, 1.0));
        p.drawLine(b.neck - b.right * 0.6, b.neck - b.up * 9 + b.right * 3.5);
        p.drawLine(b.hip + b.up * 5.5 - b.right * 8, b.hip + b.up * 5.5 + b.right * 8);
        break;
    }
    case Look::Chest::Sash: {  // a sparkling sash across the leotard
        p.setPen(QPen(alpha(Art::Ivory, 170), 1.4));
        p.drawLine(b.neck - b.right * 7, b.hip + b.up * 4 + b.right * 7);
        p.setPen(QPen(k.accent, 0.8));
        p.drawLine(b.neck - b.right * 7 - b.up * 1.5, b.hip + b.up * 2.5 + b.right * 7);
        break;
    }
    case Look::Chest::Bow:  // a bodice with a lighter bow
        p.setBrush(k.accent);
        p.drawEllipse(b.neck - b.up * 2.5, 1.4, 1.0);
        break;
    case Look::Chest::IvoryTop: {  // the jacket opens on an ivory top
        QPainterPath top;
        top.moveTo(b.neck - b.right * 2.2);
        top.lineTo(b.neck + b.right * 2.2);
        top.lineTo(b.hip + b.up * 4 + b.right * 1.5);
        top.lineTo(b.hip + b.up * 4 - b.right * 1.5);
        top.closeSubpath();
        p.fillPath(top, Art::Ivory);
        break;
    }
    case Look::Chest::Plain:
        break;
    }
    p.restore();
    if (k.lei) {
        // the flower lei
        const QColor flowers[4] = {QColor(0xff, 0x7a, 0xb0), k.accent, Art::Ivory, QColor(0xff, 0x9a, 0x4a)};
        // Seven flowers follow an arc from 27 to 153 degrees. The middle one (i = 3, 90 degrees)
        // hangs 3.5 below the neck, the end ones about 1.4. The four colours repeat from the fifth
        // flower on.
        for (int i = 0; i < 7; ++i) {
            const double a = M_PI * (0.15 + 0.7 * i / 6.0);
            const QPointF c = b.neck + b.right * (-std::cos(a) * 5.8) - b.up * (std::sin(a) * 3.8 - 0.3);
            blob(p, c, 1.25, flowers[i % 4], false);
        }
    }
}

// Draws the one skirt the look names, or nothing for None. patternShift affects the dress alone.
// paint calls this before the torso for a dress and after it for a tutu or grass skirt.
void drawSkirt(QPainter &p, const Body &b, const Look &k, double patternShift)
{
    const QPointF waist = b.hip + b.up * 4.5;
    switch (k.skirtStyle) {
    case Look::Skirt::Tutu: {
        const QPointF c = b.hip + b.up * 2.0;
        const double rx = 13.5 * (1 - 0.25 * std::abs(b.turn)), ry = 3.6;
        QPainterPath tutu;
        const int n = 14;
        // The loop runs to n inclusive so that point 14 falls on point 0 and closes the ring. Each
        // control point lies half a step back and slightly further out, which bulges every segment
        // into a scallop.
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * i / n;
            const QPointF pt = c + b.right * (rx * std::cos(a)) - b.up * (ry * std::sin(a));
            const QPointF mid = c + b.right * ((rx + 1.6) * std::cos(a - M_PI / n)) - b.up * ((ry + 1.4) * std::sin(a - M_PI / n));
            i ? tutu.quadTo(mid, pt) : tutu.moveTo(pt);
        }
        QRadialGradient g(c - b.up * 1.5, rx);
        g.setColorAt(0, Art::Ivory);
        g.setColorAt(0.6, k.skirt);
        g.setColorAt(1, k.top);
        fillOutlined(p, tutu, g, 0.7);
        p.setPen(QPen(alpha(k.top, 170), 0.5));
        // Nine pleat lines fan from 18 to 162 degrees and stop at 85 % of the radius, short of the
        // scalloped edge.
        for (int i = 0; i < 9; ++i) {
            const double a = M_PI * (0.1 + 0.8 * i / 8.0);
            p.drawLine(c, c + b.right * (rx * 0.85 * std::cos(a)) + b.up * (-ry * 0.85 * std::sin(a) + 0.0) * -1);
        }
        break;
    }
    case Look::Skirt::Dress: {
        // Hem at mid-shin, swinging with the dance; ruffles along the edge.
        double lo = 1e9, hi = -1e9, hemY = 0;
        // Collects the outermost x of the knees and of the points 45 % down each shin, and
        // averages the height of those shin points. The hem therefore widens with a broad stance
        // and rises with a lifted leg.
        for (int i = 0; i < 2; ++i) {
            const QPointF mid = lerp(b.knee[i], b.ankle[i], 0.45);
            lo = std::min({lo, mid.x(), b.knee[i].x()});
            hi = std::max({hi, mid.x(), b.knee[i].x()});
            hemY += mid.y() / 2;
        }
        // The cloth trails against the swing. At swing 1 the flare is 10 and the shift -6, so the
        // hem reaches 16 beyond lo on one side and 4 beyond hi on the other.
        const double flare = 7 + std::abs(b.swing) * 3;
        const double swingX = -b.swing * 6;
        QPointF hemL(lo - flare + swingX, hemY + 1);
        QPointF hemR(hi + flare + swingX, hemY + 1);
        // The side the cloth is blown towards lifts by up to 6 at full swing. In the else branch
        // swing is zero or negative, so adding it also moves the corner up, as y grows downwards.
        if (b.swing > 0)
            hemL.ry() -= b.swing * 6;
        else
            hemR.ry() += b.swing * 6;
        const QPointF wL = waist - b.right * 4.2, wR = waist + b.right * 4.2;
        QPainterPath dress;
        dress.moveTo(wL);
        dress.lineTo(wR);
        dress.cubicTo(wR + b.right * 3 - b.up * 6, lerp(wR, hemR, 0.7) + QPointF(2, 0), hemR);
        // ruffled hem
        const int n = 7;
        // Runs from hemR to hemL to continue the outline's direction. Each control point is 2.6
        // below the chord, so a ruffle sags by half of that, 1.3.
        for (int i = 1; i <= n; ++i) {
            const QPointF a = lerp(hemR, hemL, (i - 1.0) / n), c = lerp(hemR, hemL, double(i) / n);
            dress.quadTo(lerp(a, c, 0.5) + QPointF(0, 2.6), c);
        }
        dress.cubicTo(lerp(wL, hemL, 0.7) - QPointF(2, 0), wL - b.right * 3 - b.up * 6, wL);
        dress.closeSubpath();
        QLinearGradient g(waist, QPointF(waist.x(), hemY));
        g.setColorAt(0, k.top);
        g.setColorAt(1, k.skirt.lighter(108));
        fillOutlined(p, dress, g);
        // polka dots and a dark ruffle line
        p.save();
        p.setClipPath(dress, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xf0, 0xe0, 200));
        for (int i = 0; i < 14; ++i) {
            // Fractional steps of 0.618 and 0.382 scatter the dots without visible rows, yet give
            // the same places on each repaint. With no shift, dot 2 has fx 0.236 and fy about
            // 0.72. A changed patternShift slides dots sideways at their own height.
            const double fx = std::fmod(i * 0.618 + patternShift, 1.0);
            const double fy = 0.15 + 0.75 * std::fmod(i * 0.382, 1.0);
            const QPointF pt = lerp(lerp(wL, hemL, fy), lerp(wR, hemR, fy), fx);
            p.drawEllipse(pt, 0.7, 0.7);
        }
        p.restore();
        p.setPen(QPen(k.accent, 0.9));
        // Without this the open ruffle curve would be filled as well as stroked.
        p.setBrush(Qt::NoBrush);
        QPainterPath ruffle;
        ruffle.moveTo(lerp(wR, hemR, 0.82));
        for (int i = 1; i <= n; ++i) {
            const QPointF a = lerp(lerp(wR, hemR, 0.82), lerp(wL, hemL, 0.82), (i - 1.0) / n);
            const QPointF c = lerp(lerp(wR, hemR, 0.82), lerp(wL, hemL, 0.82), double(i) / n);
            ruffle.quadTo(lerp(a, c, 0.5) + QPointF(0, 2.2), c);
        }
        p.drawPath(ruffle);
        break;
    }
    case Look::Skirt::Grass: {
        // strands from the hips to the knees, blowing with the sway
        const QPointF top = b.hip + b.up * 3.0;
        const double halfW = 7.5 * (1 - 0.2 * std::abs(b.turn));
        // Strand length follows the mean height of the knees plus 3, so a crouch shortens the
        // skirt.
        const double lengthY = (b.knee[0].y() + b.knee[1].y()) / 2 - top.y() + 3;
        // The first pass lays darker strands with tips 0.8 to one side, the second the skirt's
        // colour 0.8 to the other, so the dark ones show through as depth.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= 12; ++i) {
                const double f = i / 12.0;
                const QPointF root = top + b.right * ((f * 2 - 1) * halfW) - QPointF(0, 0);
                const double spreadOut = (f * 2 - 1) * (4 + std::abs(b.swing) * 2);
                // Tips spread outwards from the middle and drift against the swing. The sine
                // varies the length between 0.78 and 0.98 of lengthY, in a fixed pattern that does
                // not flicker between paints.
                const QPointF tip = root + QPointF(spreadOut - b.swing * 5 + (pass ? 0.8 : -0.8), lengthY * (0.88 + 0.1 * std::sin(i * 2.1)));
                const QColor c = pass ? k.skirt : k.skirt.darker(140);
                p.setPen(QPen(pass ? Outline : Qt::transparent, pass ? 0 : 0));
                QPainterPath s;
                s.moveTo(root - QPointF(1.2, 0));
                s.quadTo(lerp(root, tip, 0.5) + QPointF(-b.swing * 2, 0), tip);
                s.quadTo(lerp(root, tip, 0.5) + QPointF(-b.swing * 2 + 1.2, 0), root + QPointF(1.2, 0));
                s.closeSubpath();
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawPath(s);
            }
        }
        // The waistband comes last to cover the strand roots.
        p.setPen(QPen(QColor(0x7a, 0x52, 0x30), 1.6));
        p.drawLine(top - b.right * (halfW + 0.5), top + b.right * (halfW + 0.5));
        break;
    }
    case Look::Skirt::None:
        break;
    }
}

}  // namespace velorin::DancerFigure
