// The keys a practised song lights, and how a song is moved onto a keyboard.

#include "PracticeFixtures.h"
#include "practice/PracticeKeyLights.h"

#include <gtest/gtest.h>

namespace velorin {
namespace {

using test::N;
using test::partOf;

Score melody(std::vector<N> notes)
{
    Score score;
    score.tempos = {{Beats(), 120}};
    score.parts.push_back(partOf("旋律", 0, std::move(notes)));
    score.normalise();
    return score;
}

struct FitCase {
    const char *name;
    std::vector<N> notes;
    int lowest;
    int keys;
    int transpose;
    int unreachable;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, MovesByOctavesOntoTheKeys)
{
    const FitCase &c = GetParam();
    const PracticeSong song(melody(c.notes), 0);
    const KeyboardFit fit = fitToKeyboard(song, c.lowest, c.keys);
    EXPECT_EQ(fit.transpose, c.transpose);
    EXPECT_EQ(fit.unreachable, c.unreachable);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, FitTest,
    ::testing::Values(FitCase{"AlreadyOn", {{0, 1, 60}, {1, 1, 72}}, 36, 65, 0, 0},
                      FitCase{"TooHigh", {{0, 1, 108}, {1, 1, 110}}, 36, 65, -12, 0},
                      FitCase{"TooLow", {{0, 1, 24}, {1, 1, 30}}, 36, 65, 12, 0},
                      // Wider than the keys: the shift that keeps the most on them.
                      FitCase{"WiderThanTheKeys", {{0, 1, 30}, {1, 1, 50}, {2, 1, 104}}, 36, 65, 12, 1},
                      FitCase{"ChordSplitByTheEdge", {{0, 1, 96}, {0, 1, 102}}, 36, 65, -12, 0},
                      FitCase{"PianoOfTwoOctaves", {{0, 1, 60}, {1, 1, 86}}, 48, 25, 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PracticeKeyLights, StepNowOverStepAfterAndFlashesOverBoth)
{
    // Steps: C, then the chord E G, then C again.
    const PracticeSong song(melody({{0, 1, 60}, {1, 1, 64}, {1, 1, 67}, {2, 1, 60}}), 0);
    PracticeKeyLights lights(36, 65);
    lights.showSteps(song, 0, 1);
    EXPECT_EQ(lights.light(60 - 36, 0), KeyLight::Next);
    EXPECT_EQ(lights.light(64 - 36, 0), KeyLight::After);
    EXPECT_EQ(lights.light(67 - 36, 0), KeyLight::After);
    EXPECT_EQ(lights.light(62 - 36, 0), KeyLight::None);

    // The same key now and after: it is the one to press now.
    lights.showSteps(song, 2, 0);
    EXPECT_EQ(lights.light(60 - 36, 0), KeyLight::Next);
    EXPECT_EQ(lights.light(64 - 36, 0), KeyLight::None);

    lights.judged({2, 60, NoteJudgement::Late, 80}, 1000);
    lights.judged({2, 62, NoteJudgement::Wrong, 0}, 1000);
    lights.judged({2, 65, NoteJudgement::Missed, 0}, 1000);
    EXPECT_EQ(lights.light(60 - 36, 1000 + PracticeKeyLights::FlashMs - 1), KeyLight::Right);
    EXPECT_EQ(lights.light(62 - 36, 1100), KeyLight::Wrong);
    EXPECT_EQ(lights.light(65 - 36, 1100), KeyLight::None);
    // After the flash the key shows the step again.
    EXPECT_EQ(lights.light(60 - 36, 1000 + PracticeKeyLights::FlashMs), KeyLight::Next);
    EXPECT_EQ(lights.light(62 - 36, 2000), KeyLight::None);

    // Keys off the keyboard and out-of-range indices are never lit.
    lights.judged({0, 20, NoteJudgement::Wrong, 0}, 3000);
    EXPECT_EQ(lights.light(-1, 3000), KeyLight::None);
    EXPECT_EQ(lights.light(65, 3000), KeyLight::None);
    lights.showSteps(song, -1, -1);
    for (KeyLight l : lights.lights(5000))
        EXPECT_EQ(l, KeyLight::None);
}

}  // namespace
}  // namespace velorin
