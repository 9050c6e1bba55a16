/*
 * Composes the whole dancer from the part painters, working from back to front because nothing is
 * sorted by depth later. The solved body decides which arm and leg count as far, while the look
 * decides which costume parts and props appear. Guitar players take a separate ending, as both
 * arms must lie over the instrument. The two colour helpers are shared with the body and head
 * painters.
 */
#include "stage/window/DancerFigure.h"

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

// Blends each channel linearly: t = 0 gives a, t = 1 gives b. t is not clamped, so keep it within
// 0..1.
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
    // Beyond 0.3 either way one arm is drawn behind the body. Nearer the front view far stays -1
    // and both arms come last.
    if (b.turn > 0.3)
        far = 0;
    else if (b.turn < -0.3)
        far = 1;
    const bool guitar = k.held == Look::Held::Guitar;
    if (far >= 0 && !guitar)
        drawArm(p, b, k, far);

    // back leg first: the one with the lifted foot comes in front
    const int frontLeg = b.footDown[0] && !b.footDown[1] ? 1 : 0;
    // Leg 1 is in front only when foot 0 is down and foot 1 is not. With both down or both lifted,
    // leg 0 is.
    drawLeg(p, b, k, 1 - frontLeg);
    drawLeg(p, b, k, frontLeg);
    // The torso must cover the dress's waist, whereas the other skirts sit over the torso.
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
        // A raised hat occupies the hands, so the cane is left out.
        if (!b.hatRaised)
            drawCane(p, b, pose.canePointing, propHand);
        break;
    default:
        break;
    }
    // drawHead leaves the hat off while it is raised, so the two conditions must stay opposite.
    if (k.hat == Look::Hat::TopHat && b.hatRaised)
        drawTopHat(p, lerp(b.hand[0], b.hand[1], 0.5) - b.up * 1.5, std::atan2(b.right.y(), b.right.x()));
}

}  // namespace velorin::DancerFigure
