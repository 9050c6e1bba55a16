#include "stage/DancerPose.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velorin {

using namespace DancerSpace;

namespace {

// The twelve steps of an octave: naturals open and close the figure, sharps
// turn it and step aside.
DancerPose stepOf(int pc)
{
    DancerPose p;
    switch (pc) {
    case 0:  // arms low and rounded, heels together
        p.arm[0] = p.arm[1] = 28;
        p.elbow[0] = p.elbow[1] = -30;
        p.foot[0] = {-3.5, 0};
        p.foot[1] = {3.5, 0};
        break;
    case 1:  // turn left and lunge
        p.turn = -0.75;
        p.x = -11;
        p.arm[0] = 115;
        p.elbow[0] = -15;
        p.arm[1] = 55;
        p.elbow[1] = 40;
        p.foot[0] = {-13, 0};
        p.foot[1] = {7, 0};
        p.lean = -8;
        p.swing = 0.8;
        break;
    case 2:  // one hand on the hip, the other out, toe pointed
        p.handAt[0] = true;
        p.hand[0] = {-8, 20};
        p.arm[1] = 85;
        p.elbow[1] = 25;
        p.foot[0] = {-3, 0};
        p.foot[1] = {13, 0};
        p.lean = -4;
        p.headTilt = 8;
        p.swing = -0.2;
        break;
    case 3:  // turn right and lunge
        p.turn = 0.75;
        p.x = 11;
        p.arm[0] = 55;
        p.elbow[0] = 40;
        p.arm[1] = 115;
        p.elbow[1] = -15;
        p.foot[0] = {-7, 0};
        p.foot[1] = {13, 0};
        p.lean = 8;
        p.swing = -0.8;
        break;
    case 4:  // arms open wide, feet apart
        p.arm[0] = p.arm[1] = 92;
        p.elbow[0] = p.elbow[1] = 12;
        p.foot[0] = {-10, 0};
        p.foot[1] = {10, 0};
        break;
    case 5:  // arms high, one knee drawn up
        p.arm[0] = p.arm[1] = 148;
        p.elbow[0] = p.elbow[1] = 10;
        p.foot[0] = {-2, 0};
        p.foot[1] = {5, 17};
        p.toes = true;
        p.headTilt = -6;
        p.swing = 0.3;
        break;
    case 6:  // pirouette: arms rounded in front, turned
        p.turn = 0.9;
        p.arm[0] = p.arm[1] = 50;
        p.elbow[0] = p.elbow[1] = -120;
        p.foot[0] = {-1, 0};
        p.foot[1] = {3, 15};
        p.toes = true;
        p.swing = -1;
        break;
    case 7:  // one arm up, one out, leg out to the side
        p.arm[0] = 165;
        p.elbow[0] = 15;
        p.arm[1] = 95;
        p.elbow[1] = -12;
        p.foot[0] = {-20, 9};
        p.foot[1] = {3, 0};
        p.lean = 9;
        p.headTilt = -10;
        p.swing = -0.6;
        break;
    case 8:  // turn left, arm sweeping up, step away
        p.turn = -0.6;
        p.x = -13;
        p.arm[0] = 150;
        p.elbow[0] = 0;
        p.arm[1] = 70;
        p.elbow[1] = -70;
        p.foot[0] = {-11, 0};
        p.foot[1] = {6, 7};
        p.lean = -11;
        p.swing = 0.9;
        break;
    case 9:  // hands meet above the head, on the toes
        p.handAt[0] = p.handAt[1] = true;
        p.hand[0] = {-1.5, -25};
        p.hand[1] = {1.5, -25};
        p.foot[0] = {-2, 0};
        p.foot[1] = {2, 0};
        p.toes = true;
        break;
    case 10:  // turn right, point far, hand on hip
        p.turn = 0.6;
        p.x = 13;
        p.handAt[0] = true;
        p.hand[0] = {-8, 20};
        p.arm[1] = 105;
        p.elbow[1] = 0;
        p.foot[0] = {-4, 0};
        p.foot[1] = {16, 0};
        p.lean = 6;
        p.headTilt = -8;
        p.swing = -0.7;
        break;
    default:  // 11: both arms swept to one side, a kick
        p.arm[0] = -55;
        p.elbow[0] = -20;
        p.arm[1] = 120;
        p.elbow[1] = 15;
        p.foot[0] = {-15, 15};
        p.foot[1] = {3, 0};
        p.lean = 11;
        p.headTilt = -8;
        p.swing = -0.9;
        break;
    }
    return p;
}

// Two-bone reach from root towards target; the middle joint goes to the side
// given by bendSide (a direction), so knees and elbows never fold backwards.
QPointF solveJoint(QPointF root, QPointF &target, double l1, double l2, QPointF bendSide)
{
    QPointF d = target - root;
    double dist = len(d);
    const double maxReach = l1 + l2 - 0.05;
    const double minReach = std::abs(l1 - l2) + 0.5;
    if (dist > maxReach) {
        target = root + norm(d) * maxReach;
        dist = maxReach;
    } else if (dist < minReach) {
        target = root + norm(d) * minReach;
        dist = minReach;
    }
    const QPointF dir = norm(target - root);
    const double cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0, 1.0);
    const double a = std::acos(cosA);
    QPointF side = perp(dir);
    if (side.x() * bendSide.x() + side.y() * bendSide.y() < 0)
        side = -side;
    return root + dir * (l1 * std::cos(a)) + side * (l1 * std::sin(a));
}

// The step of the degree, mirrored every other octave, lowered for low keys
// and raised (up to a jump) for high ones, then seasoned by the style.
DancerPose danced(DanceStyle style, int index)
{
    DancerPose p = stepOf(index % 12);
    const int octave = index / 12;
    if (octave % 2 == 1)
        p.mirror();
    const double h = index / 64.0;

    if (h < 0.4) {
        p.drop = (0.4 - h) / 0.4 * 15;
        p.toes = false;
        // Lifted feet come down as the body sinks.
        for (QPointF &f : p.foot)
            f.setY(f.y() * (1 - (0.4 - h) * 1.6));
    }
    if (h > 0.62)
        p.toes = true;
    if (h > 0.5) {
        const double up = std::min(0.6, (h - 0.5) * 1.3);
        for (int i = 0; i < 2; ++i)
            if (p.arm[i] > 0)
                p.arm[i] += (172 - p.arm[i]) * up;
    } else if (h < 0.25) {
        for (double &a : p.arm)
            a *= 0.8 + h * 0.8;
    }
    if (h > 0.84) {
        // A leap: off the floor, legs spread in the air.
        p.lift = (h - 0.84) / 0.16 * 8 + 2;
        p.foot[0] = {std::min(p.foot[0].x(), -6.0) - 4, p.foot[0].y() + 4};
        p.foot[1] = {std::max(p.foot[1].x(), 6.0) + 4, p.foot[1].y() + 4};
        p.toes = true;
    }

    switch (style) {
    case DanceStyle::Ballet:  // lives on her toes and rounds her elbows
        if (h >= 0.3)
            p.toes = true;
        for (double &e : p.elbow)
            if (e > -60)
                e += 12;
        break;
    case DanceStyle::Flamenco:  // arms high and curved
        for (int i = 0; i < 2; ++i)
            if (!p.handAt[i] && p.arm[i] > 60) {
                p.arm[i] = std::min(175.0, p.arm[i] + 15);
                p.elbow[i] = 45;
            }
        p.toes = false;
        p.lift = 0;
        break;
    case DanceStyle::Flight:
        if (index >= 56) {
            // Up, up and away: fist high, legs together, rising to the top.
            p = DancerPose{};
            p.lift = 14 + (index - 56) * 4.5;
            p.arm[0] = 178;
            p.elbow[0] = 0;
            p.arm[1] = 25;
            p.elbow[1] = -25;
            p.foot[0] = {-2, 2};
            p.foot[1] = {3, 5};
            p.toes = true;
            p.swing = index % 2 ? 0.7 : -0.7;
            if (index % 2)
                p.mirror();
            p.lean = index % 2 ? -5 : 5;
        }
        break;
    case DanceStyle::Robot:  // angles snap to the grid
        for (double &a : p.arm)
            a = std::round(a / 45.0) * 45.0;
        for (double &e : p.elbow)
            e = std::round(e / 90.0) * 90.0;
        p.lean = std::round(p.lean / 8.0) * 8.0;
        p.headTilt = std::round(p.headTilt / 10.0) * 10.0;
        p.turn *= 0.7;
        break;
    case DanceStyle::Hula:  // soft wavy arms, hips sway, bare feet flat
        for (double &e : p.elbow)
            e = e > 0 ? 30 : e;
        p.lean *= 1.3;
        if (p.lift == 0 && p.toes && index % 3 == 0)
            p.toes = false;
        break;
    default:
        break;
    }
    return p;
}

// The guitarist's hands stay on the instrument: strumming above or below the
// strings and sliding along the neck with the pitch.
void holdGuitar(DancerPose &pose, const DancerPose::Body &b, int index)
{
    const DancerPose::Guitar g = DancerPose::guitarOf(b);
    const QPointF strum = g.body + perp(g.neckDir) * (index % 2 ? -3.5 : 3.0) - g.neckDir * 1.0;
    const QPointF fret = g.body + g.neckDir * (20 - (index % 12) * 0.9);
    // hands are given relative to the neck in the torso's frame
    auto rel = [&](QPointF pt) {
        const QPointF v = pt - b.neck;
        return QPointF(v.x() * b.right.x() + v.y() * b.right.y(), -(v.x() * b.up.x() + v.y() * b.up.y()));
    };
    pose.handAt[0] = pose.handAt[1] = true;
    pose.hand[0] = rel(strum);
    pose.hand[1] = rel(fret);
}

// The hand-held things move with the key, whoever holds them.
void propsFollow(DancerPose &p, int index)
{
    const int pc = index % 12;
    p.fanOpen = (index % 5) / 4.0;
    p.ribbonSpirals = pc == 5 || pc == 9 || pc == 6 || pc == 0;
    p.ribbonPhase = index;
    p.ribbonRise = pc % 2 ? 4 : 16;
    p.canePointing = pc == 7;
    p.patternShift = index * 0.03;
}

}  // namespace

DancerPose DancerPose::forKey(DanceStyle style, int index)
{
    if (index < 0 || index >= KeyCount)
        index = 0;
    DancerPose pose = danced(style, index);
    if (style == DanceStyle::Guitar) {
        const Body b = pose.body();
        // The rocker keeps the guitar on the same side in every octave.
        if (pose.mirrored) {
            std::swap(pose.foot[0], pose.foot[1]);
            pose.foot[0].setX(-pose.foot[0].x());
            pose.foot[1].setX(-pose.foot[1].x());
        }
        holdGuitar(pose, b, index);
        pose.mirrored = false;
    }
    pose.hatRaised = style == DanceStyle::TopHat && index % 12 == 9;
    propsFollow(pose, index);
    return pose;
}

DancerPose DancerPose::greeting()
{
    DancerPose hello;
    hello.arm[0] = 100;
    hello.elbow[0] = 18;
    hello.arm[1] = 100;
    hello.elbow[1] = 18;
    hello.foot[0] = {-6, 0};
    hello.foot[1] = {5, 0};
    hello.headTilt = 10;
    hello.toes = true;
    propsFollow(hello, 0);
    return hello;
}

bool DancerPose::offStage(DanceStyle style, int index)
{
    // The hero flies out of the top of the picture, the robot rockets away on
    // the very top key.
    return (style == DanceStyle::Flight && index >= 62) || (style == DanceStyle::Robot && index == 64);
}

void DancerPose::mirror()
{
    x = -x;
    lean = -lean;
    turn = -turn;
    headTilt = -headTilt;
    swing = -swing;
    std::swap(arm[0], arm[1]);
    std::swap(elbow[0], elbow[1]);
    std::swap(handAt[0], handAt[1]);
    std::swap(hand[0], hand[1]);
    std::swap(foot[0], foot[1]);
    for (int i = 0; i < 2; ++i) {
        hand[i].setX(-hand[i].x());
        foot[i].setX(-foot[i].x());
    }
    mirrored = !mirrored;
}

DancerPose::Body DancerPose::body() const
{
    const DancerPose &p = *this;
    Body b;
    b.turn = p.turn;
    b.lift = p.lift;
    b.swing = p.swing;
    b.mirrored = p.mirrored;
    b.hatRaised = p.hatRaised;
    const double tilt = qDegreesToRadians(p.lean);
    b.up = {std::sin(tilt), -std::cos(tilt)};
    b.right = {std::cos(tilt), std::sin(tilt)};
    const double hipHalf = 4.0 * (1 - 0.3 * std::abs(p.turn));
    b.torsoHalf = 7.0 * (1 - 0.32 * std::abs(p.turn));

    // Hip height: a natural knee, lower when the stance is wide or deep.
    double spread = 0;
    for (int i = 0; i < 2; ++i)
        if (p.foot[i].y() < 1)
            spread = std::max(spread, std::abs(p.foot[i].x()) - hipHalf);
    const double ankleLift = p.toes ? 5.2 : 3.0;
    const double reach = Thigh + Shin - 0.8;
    double hipHeight = std::sqrt(std::max(1.0, reach * reach - spread * spread)) + ankleLift - 0.5;
    hipHeight = std::min(hipHeight, Thigh + Shin + ankleLift - 1.5) - p.drop;
    const double bodyX = CentreX + p.x;
    b.hip = {bodyX, FloorY - p.lift - hipHeight};
    b.neck = b.hip + b.up * TorsoLen;
    const double ht = qDegreesToRadians(p.lean + p.headTilt);
    b.headUp = {std::sin(ht), -std::cos(ht)};
    b.headRight = {std::cos(ht), std::sin(ht)};
    b.head = b.neck + b.headUp * (NeckLen + HeadR - 0.5);

    // Legs: knees bend outwards in a front view, forwards when turned.
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        b.hipJoint[i] = b.hip + b.right * (side * hipHalf);
        const double footY = FloorY - p.lift - p.foot[i].y() - ankleLift;
        QPointF ankle(bodyX + p.foot[i].x(), footY);
        QPointF bend(side, -0.15);
        if (std::abs(p.turn) > 0.5)
            bend = {p.turn > 0 ? 1.0 : -1.0, -0.1};
        b.knee[i] = solveJoint(b.hipJoint[i], ankle, Thigh, Shin, bend);
        b.ankle[i] = ankle;
        b.footDown[i] = p.foot[i].y() < 1 && p.lift == 0;
        double toeSide = std::abs(p.turn) > 0.5 ? (p.turn > 0 ? 1 : -1) : side;
        if (b.footDown[i] && !p.toes)
            b.toe[i] = ankle + QPointF(toeSide * 4.8, ankleLift - 0.6);
        else if (b.footDown[i])
            b.toe[i] = ankle + QPointF(toeSide * 1.3, ankleLift - 0.3);
        else  // a pointed foot follows the shin
            b.toe[i] = ankle + norm(ankle - b.knee[i]) * 4.6 + QPointF(toeSide * 0.8, 0);
    }

    // Arms from the shoulders, by angle or reaching for a point.
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        b.shoulder[i] = b.neck + b.right * (side * b.torsoHalf * 0.92) - b.up * 2.2;
        const QPointF out = b.right * side;
        auto dir = [&](double deg) {
            const double a = qDegreesToRadians(deg);
            return -b.up * std::cos(a) + out * std::sin(a);
        };
        if (p.handAt[i]) {
            QPointF target = b.neck + b.right * p.hand[i].x() - b.up * p.hand[i].y();
            b.elbow[i] = solveJoint(b.shoulder[i], target, UpperArm, Forearm, out - b.up * 0.2);
            b.hand[i] = target;
        } else {
            b.elbow[i] = b.shoulder[i] + dir(p.arm[i]) * UpperArm;
            b.hand[i] = b.elbow[i] + dir(p.arm[i] + p.elbow[i]) * Forearm;
        }
    }
    return b;
}

DancerPose::Guitar DancerPose::guitarOf(const Body &b)
{
    Guitar g;
    g.body = b.hip + b.up * 5.0 - b.right * 1.0;
    const double a = qDegreesToRadians(-28.0) + std::atan2(b.right.y(), b.right.x());
    g.neckDir = {std::cos(a), std::sin(a)};
    g.headStock = g.body + g.neckDir * 24;
    return g;
}

}  // namespace velorin
