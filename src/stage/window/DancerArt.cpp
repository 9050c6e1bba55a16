#include "stage/window/DancerArt.h"

#include "ui/Art.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace velorin::DancerArt {

namespace {

// Everything is drawn in the dancer picture's own 175 x 111 space and scaled.
constexpr double DesignW = 175.0;
constexpr double DesignH = 111.0;
constexpr double FloorY = 100.0;
constexpr double CentreX = DesignW / 2;

// Body measures in design pixels: about five and a half heads, a little
// larger head than life so the face reads at this size.
constexpr double Thigh = 18.5;
constexpr double Shin = 18.0;
constexpr double UpperArm = 12.5;
constexpr double Forearm = 11.5;
constexpr double TorsoLen = 22.5;
constexpr double NeckLen = 3.2;
constexpr double HeadR = 6.4;

// ---- small vector helpers -------------------------------------------------

double len(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QPointF norm(QPointF v)
{
    const double l = len(v);
    return l > 1e-9 ? v / l : QPointF(0, 1);
}

QPointF perp(QPointF v)  // rotated a quarter turn clockwise on screen
{
    return {-v.y(), v.x()};
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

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

// ---- the characters -------------------------------------------------------

enum class Hair { Bun, Ponytail, Short, Spiky, Sleek, Twintails, Long, None };
enum class Skirt { None, Tutu, Dress, Grass };
enum class Prop { None, Fans, Ribbon, Cane, Guitar, Rose, Cape, Robot };

struct Look {
    QColor skin, hair, top, topDark, upperArm, forearm, hand, thigh, shin, shoe, skirt, accent, light;
    Hair hairStyle = Hair::Short;
    Skirt skirtStyle = Skirt::None;
    Prop prop = Prop::None;
    double legWidth = 5.0;
    double shortsFrac = 0;  // part of the thigh covered by shorts in the top colour's partner
    QColor shorts;
    QColor hips;  // below the waist when it is not the legs' colour (leotard, dress)
    double bootFrac = 0;  // part of the shin covered by boots in the shoe colour
};

Look lookOf(int set)
{
    Look k;
    switch (set) {
    case 1:  // ballerina: pink tutu, bun, pointe shoes
        k.skin = QColor(0xff, 0xe0, 0xc8);
        k.hair = QColor(0x7a, 0x45, 0x28);
        k.top = QColor(0xff, 0x9c, 0xbc);
        k.topDark = QColor(0xd9, 0x5c, 0x8a);
        k.upperArm = k.forearm = k.hand = k.skin;
        k.thigh = k.shin = QColor(0xfb, 0xd4, 0xd2);
        k.shoe = QColor(0xff, 0xa8, 0xc4);
        k.skirt = QColor(0xff, 0xd0, 0xe2);
        k.accent = QColor(0xff, 0xf0, 0xf6);
        k.light = QColor(0xff, 0xc4, 0xde);
        k.hairStyle = Hair::Bun;
        k.skirtStyle = Skirt::Tutu;
        k.legWidth = 4.4;
        break;
    case 2:  // fan dancer: red and gold, two silk fans
        k.skin = QColor(0xf6, 0xd6, 0xb4);
        k.hair = QColor(0x1e, 0x1a, 0x24);
        k.top = QColor(0xd9, 0x2b, 0x3a);
        k.topDark = QColor(0x8e, 0x12, 0x22);
        k.upperArm = k.top;
        k.forearm = k.hand = k.skin;
        k.thigh = k.shin = QColor(0xc8, 0x22, 0x34);
        k.shoe = QColor(0x2a, 0x18, 0x1c);
        k.accent = QColor(0xff, 0xcf, 0x5a);
        k.light = QColor(0xff, 0xd9, 0x8a);
        k.hairStyle = Hair::Bun;
        k.prop = Prop::Fans;
        k.legWidth = 6.2;
        break;
    case 3:  // ribbon gymnast: teal leotard, high ponytail, long ribbon
        k.skin = QColor(0xec, 0xbe, 0x96);
        k.hair = QColor(0x4a, 0x2c, 0x1e);
        k.top = QColor(0x1f, 0xb8, 0xaa);
        k.topDark = QColor(0x0e, 0x6f, 0x78);
        k.upperArm = k.forearm = k.hand = k.skin;
        k.thigh = k.shin = k.skin;
        k.shoe = QColor(0xf4, 0xee, 0xe2);
        k.accent = QColor(0xff, 0x5e, 0xa8);
        k.light = QColor(0x9c, 0xf2, 0xe6);
        k.hairStyle = Hair::Ponytail;
        k.prop = Prop::Ribbon;
        k.hips = k.top;
        k.legWidth = 4.6;
        break;
    case 4:  // gentleman: tailcoat, top hat, cane
        k.skin = QColor(0xf0, 0xcc, 0xaa);
        k.hair = QColor(0x3a, 0x28, 0x20);
        k.top = QColor(0x2a, 0x2c, 0x3c);
        k.topDark = QColor(0x14, 0x15, 0x20);
        k.upperArm = k.forearm = k.top;
        k.hand = QColor(0xf6, 0xf3, 0xec);
        k.thigh = k.shin = QColor(0x26, 0x28, 0x36);
        k.shoe = QColor(0x0c, 0x0c, 0x12);
        k.accent = QColor(0xe0, 0x3a, 0x3e);
        k.light = QColor(0xff, 0xd2, 0x8c);
        k.hairStyle = Hair::Short;
        k.prop = Prop::Cane;
        k.legWidth = 5.2;
        break;
    case 5:  // rocker: spiky hair, jacket, red electric guitar
        k.skin = QColor(0xe2, 0xb4, 0x90);
        k.hair = QColor(0xb4, 0x44, 0xd6);
        k.top = QColor(0x32, 0x32, 0x40);
        k.topDark = QColor(0x16, 0x16, 0x20);
        k.upperArm = k.top;
        k.forearm = k.hand = k.skin;
        k.thigh = k.shin = QColor(0x3e, 0x68, 0xb4);
        k.shoe = QColor(0xe8, 0x3c, 0x3c);
        k.accent = QColor(0xff, 0xd0, 0x40);
        k.light = QColor(0xd6, 0x9c, 0xff);
        k.hairStyle = Hair::Spiky;
        k.prop = Prop::Guitar;
        k.legWidth = 5.4;
        break;
    case 6:  // flamenco: red ruffled dress, rose in the hair
        k.skin = QColor(0xea, 0xbc, 0x94);
        k.hair = QColor(0x16, 0x12, 0x18);
        k.top = QColor(0xcc, 0x16, 0x2c);
        k.topDark = QColor(0x80, 0x0a, 0x1c);
        k.upperArm = k.forearm = k.hand = k.skin;
        k.thigh = k.shin = k.skin;
        k.shoe = QColor(0x1a, 0x10, 0x10);
        k.skirt = QColor(0xd8, 0x1e, 0x34);
        k.accent = QColor(0x1a, 0x10, 0x14);
        k.light = QColor(0xff, 0xa8, 0x7a);
        k.hairStyle = Hair::Sleek;
        k.skirtStyle = Skirt::Dress;
        k.hips = k.top;
        k.prop = Prop::Rose;
        k.legWidth = 4.4;
        break;
    case 7:  // the stage's own star: amber jacket, twin tails, sneakers
        k.skin = QColor(0xff, 0xdc, 0xbe);
        k.hair = QColor(0x9a, 0x5a, 0x26);
        k.top = Art::Amber;
        k.topDark = Art::AmberDeep;
        k.upperArm = Art::Amber;
        k.forearm = k.hand = k.skin;
        k.thigh = k.shin = k.skin;
        k.shorts = QColor(0x3e, 0x5c, 0xb0);
        k.shortsFrac = 0.42;
        k.shoe = Art::Ivory;
        k.accent = Art::Coral;
        k.light = QColor(0xff, 0xe6, 0xb0);
        k.hairStyle = Hair::Twintails;
        k.legWidth = 4.6;
        break;
    case 8:  // little hero: blue suit, red cape and boots
        k.skin = QColor(0xd2, 0xa0, 0x78);
        k.hair = QColor(0x1c, 0x16, 0x14);
        k.top = QColor(0x2c, 0x74, 0xe6);
        k.topDark = QColor(0x16, 0x3e, 0x9c);
        k.upperArm = k.forearm = k.top;
        k.hand = QColor(0xe2, 0x32, 0x3c);
        k.thigh = k.shin = k.top;
        k.shoe = QColor(0xe2, 0x32, 0x3c);
        k.bootFrac = 0.55;
        k.accent = QColor(0xff, 0xd8, 0x3a);
        k.light = QColor(0xa8, 0xc8, 0xff);
        k.hairStyle = Hair::Short;
        k.prop = Prop::Cape;
        k.legWidth = 5.0;
        break;
    case 9:  // robot: brushed metal, glowing eyes
        k.skin = QColor(0xc4, 0xcc, 0xda);
        k.hair = QColor(0x6c, 0x76, 0x8c);
        k.top = QColor(0xb8, 0xc2, 0xd4);
        k.topDark = QColor(0x6a, 0x74, 0x8c);
        k.upperArm = k.forearm = QColor(0xa8, 0xb2, 0xc6);
        k.hand = QColor(0x7c, 0x86, 0x9c);
        k.thigh = k.shin = QColor(0xa8, 0xb2, 0xc6);
        k.shoe = QColor(0x5a, 0x62, 0x78);
        k.accent = QColor(0x5c, 0xf2, 0xff);
        k.light = QColor(0x9a, 0xff, 0xe0);
        k.hairStyle = Hair::None;
        k.prop = Prop::Robot;
        k.legWidth = 5.4;
        break;
    default:  // 10, hula: grass skirt, flower lei, long hair
        k.skin = QColor(0xc8, 0x8a, 0x62);
        k.hair = QColor(0x1a, 0x14, 0x14);
        k.top = Art::Coral;
        k.topDark = QColor(0xc8, 0x3c, 0x3a);
        k.upperArm = k.forearm = k.hand = k.skin;
        k.thigh = k.shin = k.skin;
        k.shoe = k.skin;
        k.skirt = QColor(0x9c, 0xc4, 0x4e);
        k.accent = QColor(0xff, 0xe0, 0x5a);
        k.light = QColor(0xff, 0xbc, 0x8c);
        k.hairStyle = Hair::Long;
        k.skirtStyle = Skirt::Grass;
        k.hips = k.topDark;
        k.legWidth = 4.8;
        break;
    }
    return k;
}

// ---- poses ----------------------------------------------------------------

// A pose in words: where the body is, how it bends and where the limbs go.
// Arm angles are from hanging down (0) through out to the side (90) to
// straight up (180); a negative angle crosses the body. Elbow bends add to
// that; feet are placed relative to the body's centre, with their height
// above the floor.
struct Pose {
    double x = 0, lift = 0, drop = 0, lean = 0, turn = 0, headTilt = 0;
    double arm[2] = {20, 20}, elbow[2] = {10, 10};
    bool handAt[2] = {false, false};
    QPointF hand[2];  // relative to the neck, used when handAt
    QPointF foot[2] = {{-4, 0}, {4, 0}};
    bool toes = false;
    bool mirrored = false;
    double swing = 0;  // how hair, cape and skirt fly, -1..1
};

// The twelve steps of an octave: naturals open and close the figure, sharps
// turn it and step aside.
Pose stepOf(int pc)
{
    Pose p;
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

void mirror(Pose &p)
{
    p.x = -p.x;
    p.lean = -p.lean;
    p.turn = -p.turn;
    p.headTilt = -p.headTilt;
    p.swing = -p.swing;
    std::swap(p.arm[0], p.arm[1]);
    std::swap(p.elbow[0], p.elbow[1]);
    std::swap(p.handAt[0], p.handAt[1]);
    std::swap(p.hand[0], p.hand[1]);
    std::swap(p.foot[0], p.foot[1]);
    for (int i = 0; i < 2; ++i) {
        p.hand[i].setX(-p.hand[i].x());
        p.foot[i].setX(-p.foot[i].x());
    }
    p.mirrored = !p.mirrored;
}

// The pose of key index for a set: the step of its degree, mirrored every
// other octave, lowered for low keys and raised (up to a jump) for high ones,
// then seasoned by the character.
Pose poseOf(int set, int index)
{
    Pose p = stepOf(index % 12);
    const int octave = index / 12;
    if (octave % 2 == 1)
        mirror(p);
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

    switch (set) {
    case 1:  // the ballerina lives on her toes and rounds her elbows
        if (h >= 0.3)
            p.toes = true;
        for (double &e : p.elbow)
            if (e > -60)
                e += 12;
        break;
    case 6:  // flamenco arms: high and curved
        for (int i = 0; i < 2; ++i)
            if (!p.handAt[i] && p.arm[i] > 60) {
                p.arm[i] = std::min(175.0, p.arm[i] + 15);
                p.elbow[i] = 45;
            }
        p.toes = false;
        p.lift = 0;
        break;
    case 8:
        if (index >= 56) {
            // Up, up and away: fist high, legs together, rising to the top.
            p = Pose{};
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
                mirror(p);
            p.lean = index % 2 ? -5 : 5;
        }
        break;
    case 9:  // robot: angles snap to the grid
        for (double &a : p.arm)
            a = std::round(a / 45.0) * 45.0;
        for (double &e : p.elbow)
            e = std::round(e / 90.0) * 90.0;
        p.lean = std::round(p.lean / 8.0) * 8.0;
        p.headTilt = std::round(p.headTilt / 10.0) * 10.0;
        p.turn *= 0.7;
        break;
    case 10:  // hula: soft wavy arms, hips sway, bare feet flat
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

// ---- the skeleton ---------------------------------------------------------

struct Body {
    QPointF hip, neck, head, up, right, headUp, headRight;
    QPointF shoulder[2], elbow[2], hand[2];
    QPointF hipJoint[2], knee[2], ankle[2], toe[2];
    bool footDown[2] = {true, true};
    double turn = 0, lift = 0, swing = 0, torsoHalf = 7;
    bool mirrored = false;
    bool hatRaised = false;  // the gentleman lifts his hat with both hands
};

Body solve(const Pose &p, const Look &look)
{
    Body b;
    b.turn = p.turn;
    b.lift = p.lift;
    b.swing = p.swing;
    b.mirrored = p.mirrored;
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
    (void)look;
    return b;
}

// ---- drawing pieces -------------------------------------------------------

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
    limb(p, b.hipJoint[i], b.knee[i], w, k.thigh);
    limb(p, b.knee[i], b.ankle[i], w * 0.85, k.shin);
    limbInner(p, b.hipJoint[i], b.knee[i], w, k.thigh);  // hide the knee's outline seam
    if (k.shortsFrac > 0)
        limbInner(p, b.hipJoint[i], lerp(b.hipJoint[i], b.knee[i], k.shortsFrac), w + 0.8, k.shorts);
    if (k.bootFrac > 0) {
        p.setPen(QPen(Outline, w * 0.85 + 2.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i]);
        limbInner(p, lerp(b.ankle[i], b.knee[i], k.bootFrac), b.ankle[i], w * 0.85 + 0.8, k.shoe);
    }
    // the foot
    const double fw = k.prop == Prop::Robot ? 3.8 : 3.2;
    limb(p, b.ankle[i], b.toe[i], fw, k.shoe);
    if (k.skirtStyle == Skirt::Tutu) {  // pointe-shoe ribbons
        p.setPen(QPen(k.shoe.darker(115), 0.6));
        p.drawLine(b.ankle[i] + QPointF(-1.6, -2.5), b.ankle[i] + QPointF(1.6, -1));
        p.drawLine(b.ankle[i] + QPointF(1.6, -2.5), b.ankle[i] + QPointF(-1.6, -1));
    }
    if (k.prop == Prop::Robot)
        blob(p, b.knee[i], 2.4, k.hair);
}

void drawArm(QPainter &p, const Body &b, const Look &k, int i)
{
    limb(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    limb(p, b.elbow[i], b.hand[i], 3.1, k.forearm);
    limbInner(p, b.shoulder[i], b.elbow[i], 3.7, k.upperArm);
    if (k.prop == Prop::Robot) {
        blob(p, b.elbow[i], 2.1, k.hair);
        blob(p, b.shoulder[i], 2.5, k.hair);
    }
    if (k.upperArm != k.forearm && k.prop != Prop::Robot && k.upperArm != k.skin) {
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
    if (k.prop == Prop::Robot) {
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
    const QColor lower = k.hips.isValid() ? k.hips : k.shortsFrac > 0 ? k.shorts : k.thigh;
    QPainterPath hips;
    hips.moveTo(b.hip + b.up * 4 - b.right * 12);
    hips.lineTo(b.hip + b.up * 4 + b.right * 12);
    hips.lineTo(b.hip - b.up * 6 + b.right * 12);
    hips.lineTo(b.hip - b.up * 6 - b.right * 12);
    hips.closeSubpath();
    p.fillPath(hips, lower);
    switch (k.prop) {
    case Prop::Cane: {  // white shirt front and red bow tie under the tailcoat
        QPainterPath shirt;
        shirt.moveTo(b.neck - b.right * 2.6);
        shirt.lineTo(b.neck + b.right * 2.6);
        shirt.lineTo(b.neck - b.up * 11);
        shirt.closeSubpath();
        p.fillPath(shirt, QColor(0xf6, 0xf3, 0xec));
        p.setBrush(QColor(0xf0, 0xc0, 0x50));
        p.drawEllipse(b.neck - b.up * 7.5, 0.6, 0.6);
        p.drawEllipse(b.neck - b.up * 10, 0.6, 0.6);
        break;
    }
    case Prop::Guitar: {  // an open jacket over a bright T-shirt
        QPainterPath tee;
        tee.moveTo(b.neck - b.right * 3);
        tee.lineTo(b.neck + b.right * 3);
        tee.lineTo(b.hip + b.up * 3.8 + b.right * 2.6);
        tee.lineTo(b.hip + b.up * 3.8 - b.right * 2.6);
        tee.closeSubpath();
        p.fillPath(tee, k.accent);
        break;
    }
    case Prop::Cape: {  // the star on the chest and a yellow belt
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
    case Prop::Fans: {  // gold trim down the front and round the waist
        p.setPen(QPen(k.accent, 1.0));
        p.drawLine(b.neck - b.right * 0.6, b.neck - b.up * 9 + b.right * 3.5);
        p.drawLine(b.hip + b.up * 5.5 - b.right * 8, b.hip + b.up * 5.5 + b.right * 8);
        break;
    }
    case Prop::Ribbon: {  // a sparkling sash across the leotard
        p.setPen(QPen(QColor(0xff, 0xf6, 0xe6, 170), 1.4));
        p.drawLine(b.neck - b.right * 7, b.hip + b.up * 4 + b.right * 7);
        p.setPen(QPen(k.accent, 0.8));
        p.drawLine(b.neck - b.right * 7 - b.up * 1.5, b.hip + b.up * 2.5 + b.right * 7);
        break;
    }
    default:
        if (k.skirtStyle == Skirt::Tutu) {  // a bodice with a lighter bow
            p.setBrush(k.accent);
            p.drawEllipse(b.neck - b.up * 2.5, 1.4, 1.0);
        }
        if (k.hairStyle == Hair::Twintails) {  // jacket opens on an ivory top
            QPainterPath top;
            top.moveTo(b.neck - b.right * 2.2);
            top.lineTo(b.neck + b.right * 2.2);
            top.lineTo(b.hip + b.up * 4 + b.right * 1.5);
            top.lineTo(b.hip + b.up * 4 - b.right * 1.5);
            top.closeSubpath();
            p.fillPath(top, Art::Ivory);
        }
        break;
    }
    p.restore();
    if (k.skirtStyle == Skirt::Grass) {
        // the flower lei
        const QColor flowers[4] = {QColor(0xff, 0x7a, 0xb0), k.accent, Art::Ivory, QColor(0xff, 0x9a, 0x4a)};
        for (int i = 0; i < 7; ++i) {
            const double a = M_PI * (0.15 + 0.7 * i / 6.0);
            const QPointF c = b.neck + b.right * (-std::cos(a) * 5.8) - b.up * (std::sin(a) * 3.8 - 0.3);
            blob(p, c, 1.25, flowers[i % 4], false);
        }
    }
}

void drawSkirt(QPainter &p, const Body &b, const Look &k, int index)
{
    const QPointF waist = b.hip + b.up * 4.5;
    switch (k.skirtStyle) {
    case Skirt::Tutu: {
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
    case Skirt::Dress: {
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
            const double fx = std::fmod(i * 0.618 + index * 0.03, 1.0);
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
    case Skirt::Grass: {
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
    case Skirt::None:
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
    case Hair::Long: {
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
    case Hair::Ponytail: {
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
    case Hair::Twintails:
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
    if (k.prop == Prop::Robot) {
        // a visor with two glowing eyes
        QPainterPath visor;
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotateRadians(std::atan2(r.y(), r.x()));
        visor.addRoundedRect(QRectF(-4.6 + t * 1.2, -1.8, 9.2, 3.8), 1.6, 1.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1c, 0x22, 0x36));
        p.drawPath(tr.map(visor));
        QRadialGradient glow(c, 3);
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
    if (k.prop == Prop::Cape) {  // the hero's mask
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

void drawTopHat(QPainter &p, QPointF base, double angle);

void drawHead(QPainter &p, const Body &b, const Look &k)
{
    const QPointF c = b.head;
    const QPointF d = -b.headUp, r = b.headRight;
    const double t = std::clamp(b.turn, -1.0, 1.0);
    // neck
    limb(p, b.neck + b.up * 0.5, b.neck + b.up * (NeckLen + 1), 2.8, k.prop == Prop::Robot ? k.hair : k.skin);

    if (k.prop == Prop::Robot) {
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
        blob(p, c - d * 10.3 + r * (b.swing * 1.5), 1.5, QColor(0xff, 0x5a, 0x5a));
        // ear bolts
        blob(p, c - r * 6.6, 1.5, k.hair);
        blob(p, c + r * 6.6, 1.5, k.hair);
        fillOutlined(p, tr.map(headBox), g);
        drawFace(p, b, k, c);
        return;
    }

    // hair cap behind the face, face, then what sits on top
    const bool hatted = k.prop == Prop::Cane;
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
    case Hair::Bun:
        blob(p, c - d * (HeadR + 1.2) - r * (t * 1.5), 2.9, k.hair);
        if (k.prop == Prop::Fans) {  // a gold pin and a red flower
            blob(p, c - d * 5 + r * 5.2, 1.6, QColor(0xff, 0x52, 0x5e));
            blob(p, c - d * 5 + r * 5.2, 0.6, k.accent, false);
        } else {
            p.setPen(QPen(k.top, 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c - d * (HeadR + 1.2) - r * (t * 1.5) - QPointF(2.9, 2.9), QSizeF(5.8, 5.8)), 200 * 16, 140 * 16);
        }
        break;
    case Hair::Ponytail: {
        p.setPen(Qt::NoPen);
        blob(p, c - d * 5.2 - r * (t * 3), 1.4, k.accent);
        break;
    }
    case Hair::Spiky: {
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
    case Hair::Sleek: {
        blob(p, c - d * 2 - r * (5.6 + t * 1.5), 2.8, k.hair);  // a low bun at the side
        // a red rose behind the ear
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
    case Hair::Twintails:
        for (int s = -1; s <= 1; s += 2)
            blob(p, c + r * (s * 5.8) - d * 2.5, 1.5, k.accent);
        // a star clip
        blob(p, c - d * 4.4 + r * (3 + t), 0.9, Art::Ivory, false);
        break;
    case Hair::Long: {
        // a hibiscus behind the ear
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
    default:
        break;
    }

    if (hatted && !b.hatRaised)
        drawTopHat(p, c - d * (HeadR - 1.6), std::atan2(r.y(), r.x()) - 0.12);
}

void drawTopHat(QPainter &p, QPointF base, double angle)
{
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

void drawRibbon(QPainter &p, const Body &b, const Look &k, int hand, int index)
{
    const QPointF wrist = b.hand[hand];
    const QPointF dir = norm(b.hand[hand] - b.elbow[hand]);
    const QPointF tip = wrist + dir * 7;
    p.setPen(QPen(QColor(0xf4, 0xee, 0xe2), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(wrist, tip);
    // The ribbon: spirals on some steps, snakes on others, always trailing
    // away from the stick within the stage.
    const int pc = index % 12;
    const bool spiral = pc == 5 || pc == 9 || pc == 6 || pc == 0;
    const double side = tip.x() < CentreX + 4 ? 1 : -1;
    // Flows down from a high stick, up from a low one, so it never lies flat
    // on the floor or against the top.
    const double vert = tip.y() < 55 ? 1 : -1;
    std::vector<QPointF> pts;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        QPointF pt;
        if (spiral) {
            const double a = t * 5.0 * M_PI + index;
            const double rad = 4 + t * 11;
            pt = tip + QPointF(std::cos(a) * rad + side * t * 26, std::sin(a) * rad * 0.7 + vert * t * 16);
        } else {
            const double a = t * 3.2 * M_PI + index * 0.7;
            pt = tip + QPointF(side * t * 48 + std::sin(a) * 2, std::sin(a) * (4 + t * 7) + vert * t * (pc % 2 ? 4 : 16));
        }
        pt.setX(std::clamp(pt.x(), 4.0, DesignW - 4));
        pt.setY(std::clamp(pt.y(), 4.0, FloorY - 1));
        pts.push_back(pt);
    }
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        p.setPen(QPen(mix(k.accent, QColor(0xff, 0xc0, 0x40), t), 2.6 - t * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pts[i - 1], pts[i]);
    }
}

void drawCane(QPainter &p, const Body &b, const Look &k, int hand, int index)
{
    (void)k;
    const QPointF wrist = b.hand[hand];
    QPointF dir = norm(b.hand[hand] - b.elbow[hand]);
    // held low the cane rests towards the floor, held high it points on
    if (dir.y() < 0.3 && index % 12 != 7)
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

// The guitar hangs at the hips; the hands reach for its neck and strings.
struct Guitar {
    QPointF body, neckDir, headStock;
};

Guitar guitarOf(const Body &b)
{
    Guitar g;
    g.body = b.hip + b.up * 5.0 - b.right * 1.0;
    const double a = qDegreesToRadians(-28.0) + std::atan2(b.right.y(), b.right.x());
    g.neckDir = {std::cos(a), std::sin(a)};
    g.headStock = g.body + g.neckDir * 24;
    return g;
}

void drawGuitar(QPainter &p, const Guitar &g, const Look &k)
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

void drawCape(QPainter &p, const Body &b, const Look &k)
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
    (void)k;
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
        g.setColorAt(0.4, QColor(0xff, 0xb3, 0x47, 220));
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

void drawFigure(QPainter &p, const Body &b, const Look &k, int index, bool withLight)
{
    if (withLight)
        drawLight(p, b, k);
    if (k.prop == Prop::Robot && b.lift > 0)
        drawFlames(p, b);
    if (k.prop == Prop::Cape)
        drawCape(p, b, k);
    drawHairBack(p, b, k);
    if (k.prop == Prop::Cane)
        drawTails(p, b, k);

    // The far arm goes behind the body when the dancer turns.
    int far = -1;
    if (b.turn > 0.3)
        far = 0;
    else if (b.turn < -0.3)
        far = 1;
    const bool guitar = k.prop == Prop::Guitar;
    if (far >= 0 && !guitar)
        drawArm(p, b, k, far);

    // back leg first: the one with the lifted foot comes in front
    const int frontLeg = b.footDown[0] && !b.footDown[1] ? 1 : 0;
    drawLeg(p, b, k, 1 - frontLeg);
    drawLeg(p, b, k, frontLeg);
    if (k.skirtStyle == Skirt::Dress)
        drawSkirt(p, b, k, index);
    drawTorso(p, b, k);
    if (k.skirtStyle == Skirt::Tutu || k.skirtStyle == Skirt::Grass)
        drawSkirt(p, b, k, index);
    if (k.prop == Prop::Cape) {  // the cape's clasp at the shoulders
        blob(p, b.shoulder[0] + b.right * 1.2, 1.1, k.accent);
        blob(p, b.shoulder[1] - b.right * 1.2, 1.1, k.accent);
    }
    drawHead(p, b, k);

    if (guitar) {
        drawGuitar(p, guitarOf(b), k);
        drawArm(p, b, k, 0);
        drawArm(p, b, k, 1);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (i != far)
            drawArm(p, b, k, i);

    const int propHand = b.mirrored ? 0 : 1;
    switch (k.prop) {
    case Prop::Fans:
        for (int i = 0; i < 2; ++i)
            drawFan(p, b.hand[i], norm(b.hand[i] - b.elbow[i]), k, (index % 5) / 4.0);
        break;
    case Prop::Ribbon:
        drawRibbon(p, b, k, propHand, index);
        break;
    case Prop::Cane:
        if (b.hatRaised)
            drawTopHat(p, lerp(b.hand[0], b.hand[1], 0.5) - b.up * 1.5, std::atan2(b.right.y(), b.right.x()));
        else
            drawCane(p, b, k, propHand, index);
        break;
    default:
        break;
    }
}

// The guitarist's hands stay on the instrument: strumming above or below the
// strings and sliding along the neck with the pitch.
void holdGuitar(Pose &pose, const Body &b, int index)
{
    const Guitar g = guitarOf(b);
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

Body bodyOf(int set, int index, const Look &k)
{
    Pose pose = poseOf(set, index);
    Body b = solve(pose, k);
    if (k.prop == Prop::Guitar) {
        // The rocker keeps the guitar on the same side in every octave.
        if (pose.mirrored) {
            std::swap(pose.foot[0], pose.foot[1]);
            pose.foot[0].setX(-pose.foot[0].x());
            pose.foot[1].setX(-pose.foot[1].x());
        }
        holdGuitar(pose, b, index);
        pose.mirrored = false;
        b = solve(pose, k);
    }
    b.hatRaised = k.prop == Prop::Cane && index % 12 == 9;
    return b;
}

// Frames the art leaves blank: the hero flies out of the top of the picture,
// the robot rockets away on the very top key.
bool blank(int set, int index)
{
    return (set == 8 && index >= 62) || (set == 9 && index == 64);
}

QTransform designToRect(const QRectF &r)
{
    const double s = std::min(r.width() / DesignW, r.height() / DesignH);
    QTransform t;
    t.translate(r.center().x() - DesignW * s / 2, r.center().y() - DesignH * s / 2);
    t.scale(s, s);
    return t;
}

void paintStageDesign(QPainter &p, bool lit)
{
    const QRectF r(0, 0, DesignW, DesignH);
    QLinearGradient wall(r.topLeft(), QPointF(0, FloorY));
    wall.setColorAt(0, QColor(0x0a, 0x0d, 0x1f));
    wall.setColorAt(1, lit ? QColor(0x1e, 0x26, 0x50) : QColor(0x16, 0x1c, 0x3c));
    p.fillRect(r, wall);
    p.setPen(Qt::NoPen);
    const QPointF stars[] = {{24, 14}, {46, 28}, {63, 10}, {112, 12}, {131, 30}, {150, 16}, {38, 46}, {142, 48}, {92, 6}};
    for (const QPointF &s : stars) {
        p.setBrush(QColor(255, 246, 230, lit ? 130 : 80));
        p.drawEllipse(s, 0.7, 0.7);
    }
    // the boards
    QLinearGradient floor(QPointF(0, FloorY - 2), QPointF(0, DesignH));
    floor.setColorAt(0, lit ? QColor(0x5a, 0x35, 0x1e) : QColor(0x3c, 0x24, 0x16));
    floor.setColorAt(1, QColor(0x24, 0x14, 0x0c));
    p.fillRect(QRectF(0, FloorY - 2, DesignW, DesignH - FloorY + 2), floor);
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.6));
    for (double y = FloorY + 2.5; y < DesignH; y += 3.5)
        p.drawLine(QPointF(0, y), QPointF(DesignW, y));
    p.setPen(QPen(alpha(Art::Amber, lit ? 140 : 80), 0.8));
    p.drawLine(QPointF(0, FloorY - 2), QPointF(DesignW, FloorY - 2));
    // slim curtains at the sides
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? DesignW - 11 : 0, x1 = side ? DesignW : 11;
        QLinearGradient folds(QPointF(x0, 0), QPointF(x1, 0));
        for (int i = 0; i <= 4; ++i)
            folds.setColorAt(i / 4.0, i % 2 ? QColor(0x6e, 0x16, 0x22) : QColor(0xa8, 0x2a, 0x36));
        p.fillRect(QRectF(x0, 0, x1 - x0, DesignH), folds);
    }
    QLinearGradient val(QPointF(0, 0), QPointF(0, 7));
    val.setColorAt(0, QColor(0xa8, 0x26, 0x32));
    val.setColorAt(1, QColor(0x72, 0x14, 0x20));
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(DesignW, 0);
    valance.lineTo(DesignW, 4);
    for (double x = DesignW; x > 0.1; x -= DesignW / 10)
        valance.quadTo(QPointF(x - DesignW / 20, 9), QPointF(x - DesignW / 10, 4));
    valance.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(valance, val);
    p.setPen(QPen(alpha(Art::Amber, 150), 0.6));
    p.drawLine(QPointF(0, 0.6), QPointF(DesignW, 0.6));
}

struct CacheKey {
    static quint64 of(int set, int index, QSize size, qreal dpr)
    {
        return (quint64(set) << 56) | (quint64(index) << 48) | (quint64(size.width() & 0xfff) << 36) |
               (quint64(size.height() & 0xfff) << 24) | quint64(qRound(dpr * 100) & 0xffffff);
    }
};

QCache<quint64, QPixmap> &cache()
{
    // A few sets' worth at the dancer picture's size (cost in kilobytes).
    static QCache<quint64, QPixmap> c(48 * 1024);
    return c;
}

}  // namespace

bool isValidFrame(int set, int index)
{
    return set >= 1 && set <= SetCount && index >= 0 && index < FrameCount;
}

bool isEmptyFrame(int set, int index)
{
    return !isValidFrame(set, index) || blank(set, index);
}

void paintStage(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    paintStageDesign(p, false);
    p.restore();
}

void paintFrame(QPainter &p, const QRectF &r, int set, int index)
{
    if (isEmptyFrame(set, index))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    const Look k = lookOf(set);
    drawFigure(p, bodyOf(set, index, k), k, index, true);
    p.restore();
}

QPixmap frame(int set, int index, QSize size, qreal dpr)
{
    if (size.isEmpty() || dpr <= 0)
        return {};
    const bool valid = isValidFrame(set, index);
    const quint64 key = CacheKey::of(valid ? set : 0, valid ? index : 0, size, dpr);
    if (QPixmap *hit = cache().object(key))
        return *hit;
    QPixmap pix((QSizeF(size) * dpr).toSize());
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        const QRectF r(QPointF(0, 0), QSizeF(size));
        paintStage(p, r);
        if (valid)
            paintFrame(p, r, set, index);
    }
    const int cost = std::max(1, int(qint64(pix.width()) * pix.height() * 4 / 1024));
    cache().insert(key, new QPixmap(pix), cost);
    return pix;
}

void paintThumbnail(QPainter &p, const QRectF &r, int set, bool pressed)
{
    if (set < 1 || set > SetCount || r.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(r.width(), r.height()) - 2;
    QRectF disc(0, 0, d, d);
    disc.moveCenter(r.center() + QPointF(0, pressed ? 0.8 : -0.4));
    const Look k = lookOf(set);

    // drop shadow, gold rim, the character's light behind the portrait
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(disc.translated(0, 1.4));
    }
    QLinearGradient rim(disc.topLeft(), disc.bottomRight());
    rim.setColorAt(0, pressed ? Art::AmberDeep : QColor(0xff, 0xe2, 0xa6));
    rim.setColorAt(1, pressed ? Art::Amber : Art::AmberDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(disc);
    const double rimW = std::max(1.5, d * 0.07);
    const QRectF inner = disc.adjusted(rimW, rimW, -rimW, -rimW);
    QRadialGradient back(inner.center() - QPointF(0, inner.height() * 0.2), inner.width() * 0.75);
    back.setColorAt(0, mix(k.light, Art::NightLight, pressed ? 0.35 : 0.22));
    back.setColorAt(0.55, mix(k.light, Art::NightLight, 0.55));
    back.setColorAt(1, Art::Night);
    p.setBrush(back);
    p.drawEllipse(inner);

    // The portrait: the character from the waist up, in a signature pose.
    QPainterPath clip;
    clip.addEllipse(inner);
    p.setClipPath(clip, Qt::IntersectClip);
    static const int signature[SetCount + 1] = {0, 40, 28, 40, 28, 31, 40, 40, 28, 28, 40};
    const Body b = bodyOf(set, signature[set], k);
    const double s = inner.width() / 38.0;
    const QPointF focus = b.neck + QPointF(0, k.prop == Prop::Cane ? -2.0 : 0.0);
    p.translate(inner.center());
    p.scale(s, s);
    p.translate(-focus);
    drawFigure(p, b, k, signature[set], false);
    p.resetTransform();
    p.setClipping(false);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 0));
    p.drawEllipse(inner);
    if (!pressed) {
        // a gloss on the glass
        QLinearGradient gloss(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawEllipse(QRectF(inner.left() + inner.width() * 0.15, inner.top() + 1, inner.width() * 0.7, inner.height() * 0.45));
    } else {
        p.setPen(QPen(QColor(0xff, 0xe6, 0xb0, 200), std::max(0.8, d * 0.03)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}

void paintStartPicture(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    paintStageDesign(p, true);

    // the star of the stage greets the audience
    const Look k = lookOf(7);
    Pose hello;
    hello.arm[0] = 100;
    hello.elbow[0] = 18;
    hello.arm[1] = 100;
    hello.elbow[1] = 18;
    hello.foot[0] = {-6, 0};
    hello.foot[1] = {5, 0};
    hello.headTilt = 10;
    hello.toes = true;
    Body b = solve(hello, k);
    p.save();
    p.translate(CentreX, FloorY);
    p.scale(0.72, 0.72);
    p.translate(-CentreX, -FloorY);
    drawFigure(p, b, k, 0, true);
    p.restore();

    // the curtains, drawn open
    for (int side = 0; side < 2; ++side) {
        QPainterPath c;
        const double x0 = side ? DesignW : 0, edge = side ? DesignW - 40 : 40, tie = side ? DesignW - 30 : 30;
        c.moveTo(x0, 0);
        c.lineTo(edge, 0);
        c.cubicTo(QPointF(edge, 30), QPointF(tie, 52), QPointF(tie + (side ? 2 : -2), 60));
        c.cubicTo(QPointF(tie + (side ? 6 : -6), 72), QPointF(tie + (side ? 10 : -10), 90), QPointF(side ? DesignW - 22 : 22, DesignH));
        c.lineTo(x0, DesignH);
        c.closeSubpath();
        QLinearGradient folds(QPointF(side ? DesignW - 40 : 0, 0), QPointF(side ? DesignW : 40, 0));
        for (int i = 0; i <= 6; ++i)
            folds.setColorAt(i / 6.0, i % 2 ? QColor(0x86, 0x1c, 0x2a) : QColor(0xc4, 0x34, 0x40));
        p.setPen(Qt::NoPen);
        p.fillPath(c, folds);
        blob(p, QPointF(tie + (side ? 2 : -2), 60), 1.8, Art::Amber, false);
    }
    QLinearGradient val(QPointF(0, 0), QPointF(0, 14));
    val.setColorAt(0, QColor(0xb0, 0x2a, 0x36));
    val.setColorAt(1, QColor(0x78, 0x16, 0x22));
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(DesignW, 0);
    valance.lineTo(DesignW, 9);
    for (double x = DesignW; x > 0.1; x -= DesignW / 9)
        valance.quadTo(QPointF(x - DesignW / 18, 17), QPointF(x - DesignW / 9, 9));
    valance.closeSubpath();
    p.fillPath(valance, val);
    p.setPen(QPen(alpha(Art::Amber, 190), 0.8));
    p.drawLine(QPointF(0, 1), QPointF(DesignW, 1));

    // the show's name in the light
    p.setFont(Art::font(9.5, QFont::Bold));
    const QRectF title(0, 16, DesignW, 16);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(title.translated(0, 0.8), Qt::AlignCenter, QStringLiteral("星夜舞台"));
    p.setPen(Art::Amber);
    p.drawText(title, Qt::AlignCenter, QStringLiteral("星夜舞台"));
    p.setFont(Art::font(6.0));
    p.setPen(QColor(0xff, 0xf6, 0xe6, 230));
    p.drawText(QRectF(0, 31, DesignW, 10), Qt::AlignCenter, QStringLiteral("按下琴键，演出开始"));
    p.restore();
}

void clearCache()
{
    cache().clear();
}

}  // namespace velorin::DancerArt
