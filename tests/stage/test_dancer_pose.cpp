// The dancer's pose for a key, checked as numbers: what a key makes the
// dancer do, that each octave mirrors the one below, that every pose is a
// body that can stand (limbs keep their lengths, feet stay above the floor),
// that no two keys strike the same pose, and what each dance style adds.

#include "stage/DancerPose.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace velorin;

namespace {

constexpr DanceStyle AllStyles[] = {DanceStyle::Plain,    DanceStyle::Ballet, DanceStyle::TopHat, DanceStyle::Guitar,
                                    DanceStyle::Flamenco, DanceStyle::Flight, DanceStyle::Robot,  DanceStyle::Hula};

int sign(double v)
{
    return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The joints a viewer sees, flattened, to tell two poses apart.
std::vector<double> joints(const DancerPose::Body &b)
{
    std::vector<double> v;
    for (int i = 0; i < 2; ++i)
        for (QPointF pt : {b.elbow[i], b.hand[i], b.knee[i], b.ankle[i], b.toe[i]})
            v.insert(v.end(), {pt.x(), pt.y()});
    for (QPointF pt : {b.hip, b.head})
        v.insert(v.end(), {pt.x(), pt.y()});
    return v;
}

struct KeyCase {
    int key;
    const char *what;
    bool crouched;       // the hips sink
    bool airborne;       // off the floor
    bool onToes;
    int turn;            // -1 left, 0 facing out, 1 right
    double armLo, armHi;  // both arms' angles lie in [armLo, armHi] (degrees up from hanging)
};

// Typed from how the dancer should move: low keys crouch, high keys reach up
// and leap, sharps turn, the degree decides the figure, odd octaves mirror.
const KeyCase Keys[] = {
    {0, "lowest C: crouched, arms low and rounded", true, false, false, 0, 15, 30},
    {4, "low E: crouched, arms only half open", true, false, false, 0, 60, 80},
    {13, "low C# (odd octave): crouched, turns right", true, false, false, 1, 40, 115},
    {25, "C#: turns left and lunges", false, false, false, -1, 40, 120},
    {28, "middle E: arms open wide", false, false, false, 0, 85, 100},
    {29, "middle F: both arms high, a knee drawn up on the other toes", false, false, true, 0, 140, 160},
    {37, "C# an octave up: turns right, the mirror of key 25", false, false, false, 1, 60, 145},
    {45, "A: hands meet above the head, on the toes", false, false, true, 0, 0, 180},
    {52, "high E: arms open and lifted, on the toes", false, false, true, 0, 120, 150},
    {64, "top E: a leap with arms up", false, true, true, 0, 130, 150},
};

}  // namespace

TEST(DancerPose, KeysDanceAsDescribed)
{
    for (const KeyCase &c : Keys) {
        SCOPED_TRACE(c.what);
        const DancerPose p = DancerPose::forKey(DanceStyle::Plain, c.key);
        EXPECT_EQ(p.drop > 1, c.crouched);
        EXPECT_EQ(p.lift > 1, c.airborne);
        EXPECT_EQ(p.toes, c.onToes);
        EXPECT_EQ(sign(p.turn), c.turn);
        for (int i = 0; i < 2; ++i) {
            if (p.handAt[i])
                continue;  // placed by hand position, not by angle
            EXPECT_GE(p.arm[i], c.armLo) << "arm " << i;
            EXPECT_LE(p.arm[i], c.armHi) << "arm " << i;
        }
    }
    // Where the hands meet, they meet above the head.
    const DancerPose::Body up = DancerPose::forKey(DanceStyle::Plain, 45).body();
    EXPECT_LT(distance(up.hand[0], up.hand[1]), 5.0);
    EXPECT_LT(up.hand[0].y(), up.head.y() - DancerSpace::HeadR);
    // Rising keys raise the body: the top key's hips are far above the lowest's.
    EXPECT_GT(DancerPose::forKey(DanceStyle::Plain, 0).body().hip.y() - DancerPose::forKey(DanceStyle::Plain, 64).body().hip.y(), 20);
}

TEST(DancerPose, EachOctaveMirrorsTheOneBelow)
{
    for (int key = 0; key + 12 < DancerPose::KeyCount; ++key) {
        SCOPED_TRACE(key);
        const DancerPose a = DancerPose::forKey(DanceStyle::Plain, key);
        const DancerPose b = DancerPose::forKey(DanceStyle::Plain, key + 12);
        EXPECT_NE(a.mirrored, b.mirrored);
        EXPECT_EQ(sign(a.turn), -sign(b.turn));
        EXPECT_EQ(sign(a.x), -sign(b.x));
        EXPECT_EQ(sign(a.lean), -sign(b.lean));
        EXPECT_EQ(sign(a.headTilt), -sign(b.headTilt));
        EXPECT_EQ(a.handAt[0], b.handAt[1]);
        EXPECT_EQ(a.handAt[1], b.handAt[0]);
        // the higher arm changes sides
        if (!a.handAt[0] && !a.handAt[1]) {
            EXPECT_EQ(sign(a.arm[0] - a.arm[1]), sign(b.arm[1] - b.arm[0]));
        }
    }
}

TEST(DancerPose, EveryPoseIsABodyThatCanStand)
{
    using namespace DancerSpace;
    for (DanceStyle style : AllStyles)
        for (int key = 0; key < DancerPose::KeyCount; ++key) {
            SCOPED_TRACE(::testing::Message() << "style " << int(style) << " key " << key);
            const DancerPose p = DancerPose::forKey(style, key);
            EXPECT_GE(p.turn, -1.0);
            EXPECT_LE(p.turn, 1.0);
            EXPECT_GE(p.swing, -1.0);
            EXPECT_LE(p.swing, 1.0);
            EXPECT_GE(p.lift, 0.0);
            EXPECT_GE(p.drop, 0.0);
            EXPECT_LE(std::abs(p.lean), 15.0);
            for (int i = 0; i < 2; ++i) {
                EXPECT_GE(p.arm[i], -90.0);
                EXPECT_LE(p.arm[i], 180.0);
                EXPECT_LE(std::abs(p.elbow[i]), 180.0);
            }
            const DancerPose::Body b = p.body();
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(distance(b.hipJoint[i], b.knee[i]), Thigh, 1e-6);
                EXPECT_NEAR(distance(b.knee[i], b.ankle[i]), Shin, 1e-6);
                EXPECT_NEAR(distance(b.shoulder[i], b.elbow[i]), UpperArm, 1e-6);
                EXPECT_NEAR(distance(b.elbow[i], b.hand[i]), Forearm, 1e-6);
                // Feet rest on the boards or above them, never through them.
                EXPECT_LE(b.toe[i].y(), FloorY + 0.01);
                EXPECT_LE(b.ankle[i].y(), FloorY);
                EXPECT_EQ(b.footDown[i], p.lift == 0 && p.foot[i].y() < 1);
            }
            EXPECT_LT(b.head.y(), b.neck.y());
            EXPECT_LT(b.neck.y(), b.hip.y());
        }
}

TEST(DancerPose, EveryKeyOfAnOctaveStrikesItsOwnPose)
{
    // Within an octave, and from one key to the next, some joint moves by a
    // visible amount (over a design pixel). A symmetric step can repeat an
    // octave up: mirroring does not change it.
    for (DanceStyle style : AllStyles) {
        std::vector<std::vector<double>> seen;
        for (int key = 0; key < DancerPose::KeyCount; ++key) {
            const std::vector<double> now = joints(DancerPose::forKey(style, key).body());
            for (int other = 0; other < key; ++other) {
                if (other / 12 != key / 12 && other != key - 1)
                    continue;
                double most = 0;
                for (size_t j = 0; j < now.size(); ++j)
                    most = std::max(most, std::abs(now[j] - seen[other][j]));
                EXPECT_GT(most, 1.0) << "style " << int(style) << " keys " << other << " and " << key;
            }
            seen.push_back(now);
        }
    }
    // An index out of range is key 0, not garbage.
    EXPECT_EQ(joints(DancerPose::forKey(DanceStyle::Plain, 65).body()), joints(DancerPose::forKey(DanceStyle::Plain, 0).body()));
    EXPECT_EQ(joints(DancerPose::forKey(DanceStyle::Plain, -1).body()), joints(DancerPose::forKey(DanceStyle::Plain, 0).body()));
}

TEST(DancerPose, StylesSeasonTheSteps)
{
    for (int key = 0; key < DancerPose::KeyCount; ++key) {
        SCOPED_TRACE(key);
        // The ballerina is on her toes from the middle of the keyboard up.
        if (key >= 20) {
            EXPECT_TRUE(DancerPose::forKey(DanceStyle::Ballet, key).toes);
        }
        // Flamenco stamps: flat feet, never off the floor.
        const DancerPose flamenco = DancerPose::forKey(DanceStyle::Flamenco, key);
        EXPECT_FALSE(flamenco.toes);
        EXPECT_EQ(flamenco.lift, 0);
        // The robot moves on a grid.
        const DancerPose robot = DancerPose::forKey(DanceStyle::Robot, key);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(std::fmod(robot.arm[i], 45.0), 0.0);
            EXPECT_EQ(std::fmod(robot.elbow[i], 90.0), 0.0);
        }
        // The gentleman lifts his hat on the sixth degree only, nobody else does.
        EXPECT_EQ(DancerPose::forKey(DanceStyle::TopHat, key).hatRaised, key % 12 == 9);
        EXPECT_FALSE(DancerPose::forKey(DanceStyle::Plain, key).hatRaised);
    }
    // The hero rises higher with every top key until he has flown away.
    for (int key = 57; key < DancerPose::KeyCount; ++key)
        EXPECT_GT(DancerPose::forKey(DanceStyle::Flight, key).lift, DancerPose::forKey(DanceStyle::Flight, key - 1).lift + 4);
    EXPECT_GT(DancerPose::forKey(DanceStyle::Flight, 56).lift, 10);
    EXPECT_LT(DancerPose::forKey(DanceStyle::Plain, 56).lift, 5);
}

TEST(DancerPose, TheGuitaristsHandsStayOnTheGuitar)
{
    for (int key = 0; key < DancerPose::KeyCount; ++key) {
        SCOPED_TRACE(key);
        const DancerPose p = DancerPose::forKey(DanceStyle::Guitar, key);
        // same side in every octave
        EXPECT_FALSE(p.mirrored);
        const DancerPose::Body b = p.body();
        const DancerPose::Guitar g = DancerPose::guitarOf(b);
        // the left hand strums at the body, the right holds the neck
        EXPECT_LT(distance(b.hand[0], g.body), 5.0);
        const QPointF along = b.hand[1] - g.body;
        const double across = std::abs(along.x() * g.neckDir.y() - along.y() * g.neckDir.x());
        EXPECT_LT(across, 1.0);
        EXPECT_GT(along.x() * g.neckDir.x() + along.y() * g.neckDir.y(), 8.0);
    }
    // Higher keys slide the hand towards the body.
    const auto fret = [](int key) {
        const DancerPose::Body b = DancerPose::forKey(DanceStyle::Guitar, key).body();
        return distance(b.hand[1], DancerPose::guitarOf(b).body);
    };
    EXPECT_GT(fret(24), fret(35));
}

TEST(DancerPose, OnlyTheFlyersLeaveThePicture)
{
    // The hero flies out over the top three keys, the robot rockets away on
    // the very top one; everybody else is always there.
    for (DanceStyle style : AllStyles)
        for (int key = 0; key < DancerPose::KeyCount; ++key) {
            const bool gone = (style == DanceStyle::Flight && key >= 62) || (style == DanceStyle::Robot && key == 64);
            EXPECT_EQ(DancerPose::offStage(style, key), gone) << "style " << int(style) << " key " << key;
        }
    // The last key the hero is seen on, he is near the top of the picture.
    EXPECT_LT(DancerPose::forKey(DanceStyle::Flight, 61).body().head.y(), 12);
}
