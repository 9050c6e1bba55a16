#pragma once
// The dancer's pose for a key, as numbers: which way the body leans and turns,
// where the arms and feet go, and what the hat and hand-held things do. Low
// keys crouch, high keys reach up and finally leap, sharps turn and step
// aside, the degree within the octave swings arms and legs so that a scale
// dances, and every other octave mirrors the one below. A character's dance
// style seasons that (the ballerina lives on her toes, the robot snaps to a
// grid...). The pose then solves into a skeleton of joint positions that the
// dancer art draws.
//
// Everything is in the dancer picture's own design space: 175 x 111, y down,
// the floor at FloorY.

#include <QPointF>

#include <cmath>

namespace velorin {

namespace DancerSpace {
inline constexpr double Width = 175.0;
inline constexpr double Height = 111.0;
inline constexpr double FloorY = 100.0;
inline constexpr double CentreX = Width / 2;

// Body measures: about five and a half heads, a little larger head than life
// so the face reads at this size.
inline constexpr double Thigh = 18.5;
inline constexpr double Shin = 18.0;
inline constexpr double UpperArm = 12.5;
inline constexpr double Forearm = 11.5;
inline constexpr double TorsoLen = 22.5;
inline constexpr double NeckLen = 3.2;
inline constexpr double HeadR = 6.4;

inline double len(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

inline QPointF norm(QPointF v)
{
    const double l = len(v);
    return l > 1e-9 ? v / l : QPointF(0, 1);
}

inline QPointF perp(QPointF v)  // rotated a quarter turn clockwise on screen
{
    return {-v.y(), v.x()};
}

inline QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}
}  // namespace DancerSpace

// How a character dances on top of the common steps.
enum class DanceStyle {
    Plain,
    Ballet,    // on the toes from the middle keys up, elbows rounded
    TopHat,    // lifts the hat with both hands on the sixth degree
    Guitar,    // hands stay on the guitar, which stays on one side
    Flamenco,  // arms high and curved, feet flat, never leaves the floor
    Flight,    // the top keys take off and fly out of the picture
    Robot,     // angles snap to a grid; the very top key rockets away
    Hula,      // soft arms, more sway, some flat feet up high
};

struct DancerPose {
    static constexpr int KeyCount = 65;  // key indices 0..64

    // Where the body is and how it bends: offsets in design pixels, angles in
    // degrees (positive lean and head tilt go clockwise on screen).
    double x = 0;     // the body's centre from the picture's centre
    double lift = 0;  // off the floor (a leap, a flight)
    double drop = 0;  // the hips sink (a crouch)
    double lean = 0;
    double turn = 0;  // -1 (to the left) .. 1 (to the right); 0 faces out
    double headTilt = 0;
    // Arm angles are from hanging down (0) through out to the side (90) to
    // straight up (180); a negative angle crosses the body. Elbow bends add to
    // that. Index 0 is the dancer's left on screen, 1 the right.
    double arm[2] = {20, 20};
    double elbow[2] = {10, 10};
    bool handAt[2] = {false, false};
    QPointF hand[2];  // used when handAt: across and up from the neck, in the torso's frame
    QPointF foot[2] = {{-4, 0}, {4, 0}};  // across from the body's centre, height above the floor
    bool toes = false;                    // on the toes (or pointed feet in the air)
    bool mirrored = false;                // the step is the mirror image of its octave's
    double swing = 0;                     // how hair, cape and skirt fly, -1..1

    bool hatRaised = false;  // both hands hold the hat up instead of the cane
    // What the hand-held things and the costume do on this key.
    double fanOpen = 0;          // 0 folded .. 1 wide open
    bool ribbonSpirals = false;  // the ribbon spirals, else it snakes
    double ribbonPhase = 0;      // where along its wave the ribbon is
    double ribbonRise = 16;      // how far a snaking ribbon climbs or falls
    bool canePointing = false;   // the cane points on even when held low
    double patternShift = 0;     // the dress's dots drift from key to key

    // The pose of a key index 0..64 in a dance style; an index out of range
    // gives the pose of key 0.
    static DancerPose forKey(DanceStyle style, int index);
    // The stage's own dancer greeting the audience before the first key.
    static DancerPose greeting();
    // Keys whose frame the style leaves empty: the dancer has left the picture.
    static bool offStage(DanceStyle style, int index);

    // Left and right swapped, and the mirrored flag flipped.
    void mirror();

    // The skeleton a pose solves into, in design-space points. Knees and elbows
    // never fold backwards; a foot out of reach is pulled in.
    struct Body {
        QPointF hip, neck, head, up, right, headUp, headRight;
        QPointF shoulder[2], elbow[2], hand[2];
        QPointF hipJoint[2], knee[2], ankle[2], toe[2];
        bool footDown[2] = {true, true};
        double turn = 0, lift = 0, swing = 0, torsoHalf = 7;
        bool mirrored = false;
        bool hatRaised = false;
    };
    Body body() const;

    // The guitar hangs at the hips of a body: where its body sits and which
    // way its neck runs.
    struct Guitar {
        QPointF body, neckDir, headStock;
    };
    static Guitar guitarOf(const Body &b);
};

}  // namespace velorin
