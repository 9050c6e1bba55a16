#include "stage/window/DancerFigure.h"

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

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

namespace {

const QColor Outline(10, 12, 30, 210);

void limb(QPainter &p, QPointF a, QPointF b, double w, const QColor &c)
{
    p.setPen(QPen(Outline, w + 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void limbInner(QPainter &p, QPointF a, QPointF b, double w, const QColor &c)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void blob(QPainter &p, QPointF c, double r, const QColor &fill, bool outline = true)
{
    p.setPen(outline ? QPen(Outline, 0.9) : Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

void fillOutlined(QPainter &p, const QPainterPath &path, const QBrush &brush, double pen = 0.9)
{
    p.setPen(QPen(Outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(brush);
    p.drawPath(path);
}

void drawLeg(QPainter &p, const Body &b, const Look &k, int i)
{
    const double w = k.legWidth;
    limb(p, b.hipJoint[i], b.knee[i], w, k.legs);
    limb(p, b.knee[i], b.ankle[i], w * 0.85, k.legs);
    limbInner(p, b.hipJoint[i], b.knee[i], w, k.legs);  // hide the knee's outline seam
    if (k.shortsFrac > 0)
        limbInner(p, b.hipJoint[i], lerp(b.hipJoint[i], b.knee[i], k.shortsFrac), w + 0.8, k.shorts);
    if (k.bootFrac > 0) {
        p.setPen(QPen(Outline, w * 0.85 + 2.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i]);
        limbInner(p, lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i], w * 0.85 + 0.8, k.shoe);
    }
    // the foot
    const double fw = k.build == Look::Build::Robot ? 3.8 : 3.2;
    limb(p, b.ankle[i], b.toe[i], fw, k.shoe);
    if (k.pointes) {  // pointe-shoe ribbons
        p.setPen(QPen(k.shoe.darker(115), 0.6));
        p.drawLine(b.ankle[i] + QPointF(-1.6, -2.5), b.ankle[i] + QPointF(1.6, -1));
        p.drawLine(b.ankle[i] + QPointF(1.6, -2.5), b.ankle[i] + QPointF(-1.6, -1));
    }
    if (k.build == Look::Build::Robot)
        blob(p, b.knee[i], 2.4, k.hair);
}

void drawArm(QPainter &p, const Body &b, const Look &k, int i)
{
    limb(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    limb(p, b.elbow[i], b.hand[i], 3.1, k.forearm);
    limbInner(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    if (k.build == Look::Build::Robot) {
        blob(p, b.elbow[i], 2.1, k.hair);
        blob(p, b.shoulder[i], 2.5, k.hair);
    }
    if (k.sleeves == Look::Sleeves::Short) {
        // a cuff where the sleeve ends
        limbInner(p, b.elbow[i], lerp(b.elbow[i], b.hand[i], 0.25), 3.6, k.upperArm);
    }
    blob(p, b.hand[i] + norm(b.hand[i] - b.elbow[i]) * 0.8, 2.0, k.hand);
}

QPainterPath torsoPath(const Body &b, double hipHalf)
{
    const QPointF sL = b.neck - b.right * b.torsoHalf - b.up * 1.0;
    const QPointF sR = b.neck + b.right * b.torsoHalf - b.up * 1.0;
    const QPointF waistL = b.hip + b.up * 8.5 - b.right * (b.torsoHalf * 0.62);
    const QPointF waistR = b.hip + b.up * 8.5 + b.right * (b.torsoHalf * 0.62);
    const QPointF hL = b.hip - b.right * hipHalf - b.up * 1.5;
    const QPointF hR = b.hip + b.right * hipHalf - b.up * 1.5;
    QPainterPath t;
    t.moveTo(sL);
    t.quadTo(b.neck + b.up * 1.2, sR);
    t.quadTo(lerp(sR, waistR, 0.5) + b.right * 0.6, waistR);
    t.quadTo(lerp(waistR, hR, 0.5) + b.right * 0.8, hR);
    t.quadTo(b.hip - b.up * 2.6, hL);
    t.quadTo(lerp(hL, waistL, 0.5) - b.right * 0.8, waistL);
    t.quadTo(lerp(waistL, sL, 0.5) - b.right * 0.6, sL);
    t.closeSubpath();
    return t;
}

QBrush sideLit(const Body &b, const QColor &c, const QColor &dark)
{
    // Light falls from the spotlight above: the top is brightest.
    QLinearGradient g(b.neck - b.up * 2, b.hip);
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, mix(c, dark, 0.55));
    return g;
}

void drawTorso(QPainter &p, const Body &b, const Look &k)
{
    const double hipHalf = 5.6 * (1 - 0.25 * std::abs(b.turn));
    if (k.build == Look::Build::Robot) {
        // a box with a chest panel of lights
        QPainterPath box;
        const QPointF c = lerp(b.hip, b.neck, 0.55);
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
            p.drawEllipse(t.map(QPointF(-b.torsoHalf * 0.32 + i * b.torsoHalf * 0.32, -TorsoLen * 0.36 + 3.5)), 0.9, 0.9);
        }
        return;
    }
    QPainterPath t = torsoPath(b, hipHalf);
    fillOutlined(p, t, sideLit(b, k.top, k.topDark));
    p.save();
    p.setClipPath(t, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    // lower body in the legs' colour (trousers, tights, shorts)
    const QColor lower = k.hips.isValid() ? k.hips : k.shortsFrac > 0 ? k.shorts : k.legs;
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
        tee.lineTo(b.hip + b.up * 3.8 + b.right * 2.6);
        tee.lineTo(b.hip + b.up * 3.8 - b.right * 2.6);
        tee.closeSubpath();
        p.fillPath(tee, k.accent);
        break;
    }
    case Look::Chest::Star: {  // the star on the chest and a yellow belt
        const QPointF c = b.neck - b.up * 7.5;
        QPainterPath star;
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
        for (int i = 0; i < 7; ++i) {
            const double a = M_PI * (0.15 + 0.7 * i / 6.0);
            const QPointF c = b.neck + b.right * (-std::cos(a) * 5.8) - b.up * (std::sin(a) * 3.8 - 0.3);
            blob(p, c, 1.25, flowers[i % 4], false);
        }
    }
}

void drawSkirt(QPainter &p, const Body &b, const Look &k, double patternShift)
{
    const QPointF waist = b.hip + b.up * 4.5;
    switch (k.skirtStyle) {
    case Look::Skirt::Tutu: {
        const QPointF c = b.hip + b.up * 2.0;
        const double rx = 13.5 * (1 - 0.25 * std::abs(b.turn)), ry = 3.6;
        QPainterPath tutu;
        const int n = 14;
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
        for (int i = 0; i < 9; ++i) {
            const double a = M_PI * (0.1 + 0.8 * i / 8.0);
            p.drawLine(c, c + b.right * (rx * 0.85 * std::cos(a)) + b.up * (-ry * 0.85 * std::sin(a) + 0.0) * -1);
        }
        break;
    }
    case Look::Skirt::Dress: {
        // Hem at mid-shin, swinging with the dance; ruffles along the edge.
        double lo = 1e9, hi = -1e9, hemY = 0;
        for (int i = 0; i < 2; ++i) {
            const QPointF mid = lerp(b.knee[i], b.ankle[i], 0.45);
            lo = std::min({lo, mid.x(), b.knee[i].x()});
            hi = std::max({hi, mid.x(), b.knee[i].x()});
            hemY += mid.y() / 2;
        }
        const double flare = 7 + std::abs(b.swing) * 3;
        const double swingX = -b.swing * 6;
        QPointF hemL(lo - flare + swingX, hemY + 1);
        QPointF hemR(hi + flare + swingX, hemY + 1);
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
            const double fx = std::fmod(i * 0.618 + patternShift, 1.0);
            const double fy = 0.15 + 0.75 * std::fmod(i * 0.382, 1.0);
            const QPointF pt = lerp(lerp(wL, hemL, fy), lerp(wR, hemR, fy), fx);
            p.drawEllipse(pt, 0.7, 0.7);
        }
        p.restore();
        p.setPen(QPen(k.accent, 0.9));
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
        const double lengthY = (b.knee[0].y() + b.knee[1].y()) / 2 - top.y() + 3;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= 12; ++i) {
                const double f = i / 12.0;
                const QPointF root = top + b.right * ((f * 2 - 1) * halfW) - QPointF(0, 0);
                const double spreadOut = (f * 2 - 1) * (4 + std::abs(b.swing) * 2);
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
        p.setPen(QPen(QColor(0x7a, 0x52, 0x30), 1.6));
        p.drawLine(top - b.right * (halfW + 0.5), top + b.right * (halfW + 0.5));
        break;
    }
    case Look::Skirt::None:
        break;
    }
}

// ---- head and hair --------------------------------------------------------

void drawHairBack(QPainter &p, const Body &b, const Look &k)
{
    const QPointF c = b.head;
    const QPointF d = -b.headUp, r = b.headRight;
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(k.hair);
    switch (k.hairStyle) {
    case Look::Hair::Long: {
        QPainterPath h;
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
        const QPointF root = c - d * 5.2 - r * (b.turn * 3);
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
            const QPointF e = c + r * (s * 2.1 + t * 1.6) + d * 0.1;
            QRadialGradient g(e, 2.2);
            g.setColorAt(0, QColor(0xe8, 0xff, 0xff));
            g.setColorAt(0.4, k.accent);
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
    p.setBrush(Qt::NoBrush);
    QPainterPath smile;
    const QPointF m = c + r * (shift * 1.1) + d * 3.4;
    smile.moveTo(m - r * 1.4);
    smile.quadTo(m + d * 1.1, m + r * 1.4);
    p.drawPath(smile);
}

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
    fillOutlined(p, tr.map(brim), QColor(0x24, 0x24, 0x30));
    p.setPen(QPen(QColor(255, 255, 255, 50), 0.8));
    p.drawLine(tr.map(QPointF(-3.8, -10)), tr.map(QPointF(-3.8, -4.5)));
}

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
        p.setPen(QPen(k.hair, 0.9));
        p.drawLine(c - d * 5.5, c - d * 9.5 + r * (b.swing * 1.5));
        blob(p, c - d * 10.3 + r * (b.swing * 1.5), 1.5, Art::Scarlet);
        // ear bolts
        blob(p, c - r * 6.6, 1.5, k.hair);
        blob(p, c + r * 6.6, 1.5, k.hair);
        fillOutlined(p, tr.map(headBox), g);
        drawFace(p, b, k, c);
        return;
    }

    // hair cap behind the face, face, then what sits on top
    const bool hatted = k.hat == Look::Hat::TopHat;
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
    const QPointF ft = c - d * 2.2 + r * (t * 1.2);
    fringe.moveTo(c - r * (HeadR - 0.1) + d * 0.6);
    fringe.quadTo(ft - r * 3.5 - d * 2, ft + d * 0.2);
    fringe.quadTo(ft + r * 3.5 - d * 2, c + r * (HeadR - 0.1) + d * 0.6);
    fringe.quadTo(c - d * 6.5, c - r * (HeadR - 0.1) + d * 0.6);
    p.drawPath(fringe);
    drawFace(p, b, k, faceC);

    switch (k.hairStyle) {
    case Look::Hair::Bun:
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
        blob(p, c - d * 1.5, HeadR - 0.6, k.hair, false);
        // redraw the face part the spikes covered
        p.save();
        QPainterPath lower;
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
        p.drawArc(QRectF(c - d * (HeadR + 1.2) - r * (t * 1.5) - QPointF(2.9, 2.9), QSizeF(5.8, 5.8)), 200 * 16, 140 * 16);
        break;
    case Look::Ornament::FlowerPin:  // a gold pin and a red flower
        blob(p, c - d * 5 + r * 5.2, 1.6, QColor(0xff, 0x52, 0x5e));
        blob(p, c - d * 5 + r * 5.2, 0.6, k.accent, false);
        break;
    case Look::Ornament::Rose: {  // a red rose behind the ear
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

    if (hatted && !b.hatRaised)
        drawTopHat(p, c - d * (HeadR - 1.6), std::atan2(r.y(), r.x()) - 0.12);
}

// ---- props ----------------------------------------------------------------

void drawFan(QPainter &p, QPointF hand, QPointF dir, const Look &k, double open)
{
    // a folding fan opening away from the wrist
    const double a0 = std::atan2(dir.y(), dir.x());
    const double spread = qDegreesToRadians(60 + 50 * open);
    const double R = 11.5;
    QPainterPath fan;
    fan.moveTo(hand);
    const int n = 10;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 - spread / 2 + spread * i / n;
        fan.lineTo(hand + QPointF(std::cos(a), std::sin(a)) * R);
    }
    fan.closeSubpath();
    QRadialGradient g(hand, R);
    g.setColorAt(0, QColor(0xff, 0xe8, 0xb0));
    g.setColorAt(0.5, QColor(0xff, 0x6a, 0x7a));
    g.setColorAt(1, k.top);
    fillOutlined(p, fan, g, 0.6);
    p.setPen(QPen(alpha(k.accent, 190), 0.45));
    for (int i = 1; i < n; i += 1) {
        const double a = a0 - spread / 2 + spread * i / n;
        p.drawLine(hand, hand + QPointF(std::cos(a), std::sin(a)) * (R - 0.5));
    }
    p.setPen(QPen(k.accent, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(hand - QPointF(R, R), QSizeF(2 * R, 2 * R)) , int(-qRadiansToDegrees(a0 + spread / 2) * 16),
              int(qRadiansToDegrees(spread) * 16));
}

void drawRibbon(QPainter &p, const Body &b, const DancerPose &pose, const Look &k, int hand)
{
    const QPointF wrist = b.hand[hand];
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
    std::vector<QPointF> pts;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        QPointF pt;
        if (pose.ribbonSpirals) {
            const double a = t * 5.0 * M_PI + pose.ribbonPhase;
            const double rad = 4 + t * 11;
            pt = tip + QPointF(std::cos(a) * rad + side * t * 26, std::sin(a) * rad * 0.7 + vert * t * 16);
        } else {
            const double a = t * 3.2 * M_PI + pose.ribbonPhase * 0.7;
            pt = tip + QPointF(side * t * 48 + std::sin(a) * 2, std::sin(a) * (4 + t * 7) + vert * t * pose.ribbonRise);
        }
        pt.setX(std::clamp(pt.x(), 4.0, Width - 4));
        pt.setY(std::clamp(pt.y(), 4.0, FloorY - 1));
        pts.push_back(pt);
    }
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        p.setPen(QPen(mix(k.accent, QColor(0xff, 0xc0, 0x40), t), 2.6 - t * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pts[i - 1], pts[i]);
    }
}

void drawCane(QPainter &p, const Body &b, bool pointing, int hand)
{
    const QPointF wrist = b.hand[hand];
    QPointF dir = norm(b.hand[hand] - b.elbow[hand]);
    // held low the cane rests towards the floor, held high it points on
    if (dir.y() < 0.3 && !pointing)
        dir = norm(QPointF(dir.x() * 0.4, 1));
    const QPointF end = wrist + dir * 17;
    const QPointF top = wrist - dir * 2.5;
    p.setPen(QPen(Outline, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, end);
    p.setPen(QPen(QColor(0x30, 0x24, 0x1e), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, end);
    blob(p, top, 1.5, QColor(0xe8, 0xc4, 0x6a));
    blob(p, end, 0.9, QColor(0xe0, 0xe4, 0xec), false);
}

void drawGuitar(QPainter &p, const DancerPose::Guitar &g, const Look &k)
{
    const QPointF n = g.neckDir, s = perp(n);
    // neck and head
    p.setPen(QPen(Outline, 3.4, Qt::SolidLine, Qt::FlatCap));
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
    body = body.united(horn);
    QRadialGradient grad(g.body - n * 2 - s * 2, 9);
    grad.setColorAt(0, QColor(0xff, 0x7a, 0x5a));
    grad.setColorAt(1, k.shoe.darker(120));
    fillOutlined(p, body, grad, 0.8);
    QPainterPath guard;
    guard.addEllipse(g.body - n * 1.0 + s * 2.2, 3.0, 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xf0, 0xe4));
    p.drawPath(guard);
    p.setPen(QPen(QColor(0xf6, 0xe0, 0xa0), 0.35));
    p.drawLine(g.body - n * 6, g.headStock);
    p.setPen(QPen(QColor(0x10, 0x10, 0x14), 1.2));
    p.drawLine(g.body - n * 4.5 - s * 1.5, g.body - n * 4.5 + s * 1.5);
}

void drawCape(QPainter &p, const Body &b)
{
    const QPointF sL = b.shoulder[0], sR = b.shoulder[1];
    const double sw = -b.swing * 12;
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
    c.quadTo(lerp(br, bl, 0.5) + QPointF(0, 3), bl);
    c.cubicTo(bl + QPointF(-sw * 0.2, -8), sL + QPointF(-4 + sw * 0.3, 10), sL);
    c.closeSubpath();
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

// ---- light and shadow -----------------------------------------------------

void drawLight(QPainter &p, const Body &b, const Look &k)
{
    const double x = b.hip.x();
    QPainterPath beam;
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
    const double w = 14 + std::abs(b.toe[0].x() - b.toe[1].x()) * 0.5;
    p.setBrush(QColor(0, 0, 0, int(110 * (1 - away * 0.7))));
    p.drawEllipse(QPointF((b.toe[0].x() + b.toe[1].x()) / 2, FloorY + 0.5), w * (1 - away * 0.5) / 2 + 2, 2.4 * (1 - away * 0.4));
}

}  // namespace

// The far parts first, then the body, the head and what the hands hold.
void paint(QPainter &p, const DancerPose &pose, const Body &b, const Look &k, bool withLight)
{
    if (withLight)
        drawLight(p, b, k);
    if (k.build == Look::Build::Robot && b.lift > 0)
        drawFlames(p, b);
    if (k.back == Look::Back::Cape)
        drawCape(p, b);
    drawHairBack(p, b, k);
    if (k.back == Look::Back::Tails)
        drawTails(p, b, k);

    // The far arm goes behind the body when the dancer turns.
    int far = -1;
    if (b.turn > 0.3)
        far = 0;
    else if (b.turn < -0.3)
        far = 1;
    const bool guitar = k.held == Look::Held::Guitar;
    if (far >= 0 && !guitar)
        drawArm(p, b, k, far);

    // back leg first: the one with the lifted foot comes in front
    const int frontLeg = b.footDown[0] && !b.footDown[1] ? 1 : 0;
    drawLeg(p, b, k, 1 - frontLeg);
    drawLeg(p, b, k, frontLeg);
    if (k.skirtStyle == Look::Skirt::Dress)
        drawSkirt(p, b, k, pose.patternShift);
    drawTorso(p, b, k);
    if (k.skirtStyle == Look::Skirt::Tutu || k.skirtStyle == Look::Skirt::Grass)
        drawSkirt(p, b, k, pose.patternShift);
    if (k.back == Look::Back::Cape) {  // the cape's clasp at the shoulders
        blob(p, b.shoulder[0] + b.right * 1.2, 1.1, k.accent);
        blob(p, b.shoulder[1] - b.right * 1.2, 1.1, k.accent);
    }
    drawHead(p, b, k);

    if (guitar) {
        drawGuitar(p, DancerPose::guitarOf(b), k);
        drawArm(p, b, k, 0);
        drawArm(p, b, k, 1);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (i != far)
            drawArm(p, b, k, i);

    const int propHand = b.mirrored ? 0 : 1;
    switch (k.held) {
    case Look::Held::Fans:
        for (int i = 0; i < 2; ++i)
            drawFan(p, b.hand[i], norm(b.hand[i] - b.elbow[i]), k, pose.fanOpen);
        break;
    case Look::Held::Ribbon:
        drawRibbon(p, b, pose, k, propHand);
        break;
    case Look::Held::Cane:
        if (!b.hatRaised)
            drawCane(p, b, pose.canePointing, propHand);
        break;
    default:
        break;
    }
    if (k.hat == Look::Hat::TopHat && b.hatRaised)
        drawTopHat(p, lerp(b.hand[0], b.hand[1], 0.5) - b.up * 1.5, std::atan2(b.right.y(), b.right.x()));
}

}  // namespace velorin::DancerFigure
