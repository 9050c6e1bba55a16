// The practice run as the player meets it: what waits, what is judged and
// how, the loop and its count-in, and the figures of whole runs.

#include "PracticeFixtures.h"
#include "NoteMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velorin {
namespace {

using test::RecordingOutput;
using test::Sent;

// Step 0 is a chord C E, then D, then E.
Score chords()
{
    Score score;
    score.tempos = {{Beats(), 120}};
    score.parts.push_back(test::partOf("和弦", 0, {{0, 1, 60}, {0, 1, 64}, {1, 1, 62}, {2, 1, 64}}));
    score.normalise();
    return score;
}

PracticeSettings settings(PracticeMode mode, int speed = 100, double latency = 0)
{
    PracticeSettings s;
    s.mode = mode;
    s.speedPercent = speed;
    s.countIn = false;
    s.outputLatencyMs = latency;
    return s;
}

// ------------------------------------------------------------ wait mode

struct WaitCase {
    const char *name;
    bool chordSong;
    std::vector<int> presses;
    int stepAfter;
    int right;
    int wrong;
};

class WaitAdvance : public testing::TestWithParam<WaitCase> { };

TEST_P(WaitAdvance, OnlyTheRightKeysAndTheWholeChordMoveOn)
{
    const WaitCase &c = GetParam();
    const PracticeSong song(c.chordSong ? chords() : test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::Wait));
    RecordingOutput out;
    run.start(0, out);
    double t = 1000;
    run.advance(t, out);
    for (int pitch : c.presses) {
        run.press(pitch, t, out);
        t += 10;
        run.advance(t, out);
    }
    EXPECT_EQ(run.currentStep(), c.stepAfter);
    EXPECT_EQ(run.summary().right, c.right);
    EXPECT_EQ(run.summary().wrong, c.wrong);
    for (const NoteResult &r : out.results)
        EXPECT_EQ(r.errorMs, 0) << "wait mode judges no time";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitAdvance,
    testing::Values(WaitCase{"RightKey", false, {60}, 1, 1, 0}, WaitCase{"WrongKeyStays", false, {62}, 0, 0, 1},
                    WaitCase{"WrongThenRight", false, {61, 60, 62}, 2, 2, 1},
                    WaitCase{"SameKeyAgainIsWrong", false, {60, 60}, 1, 1, 1},
                    WaitCase{"HalfAChordWaits", true, {60}, 0, 1, 0},
                    WaitCase{"WholeChordMovesOn", true, {64, 60}, 1, 2, 0},
                    WaitCase{"ChordKeyTwiceCountsOnce", true, {60, 60, 64}, 1, 2, 0},
                    WaitCase{"WrongInsideAChord", true, {64, 62, 60}, 1, 2, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WaitMode, TheAccompanimentWaitsForTheKeyAndGoesOnFromIt)
{
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::Wait));
    RecordingOutput out;
    run.start(0, out);
    run.advance(2000, out);
    EXPECT_TRUE(out.noteOns().empty()) << "the bass under the first note waits for it";

    run.press(60, 2000, out);
    run.advance(2000, out);
    ASSERT_EQ(out.noteOns().size(), 1u);
    EXPECT_EQ(out.noteOns()[0], (Sent{test::noteOn(4, 48, 80), 2000}));
    // The song goes on from the key: D is due half a second later.
    EXPECT_DOUBLE_EQ(run.songMsAt(2250), 250);
    EXPECT_DOUBLE_EQ(run.songMsAt(9000), 500) << "and waits there";

    run.press(62, 3000, out);
    run.press(64, 3500, out);
    run.press(65, 4000, out);
    run.advance(10000, out);
    EXPECT_EQ(out.noteOns().size(), 1u) << "the second bass note comes with G, not before";
    run.press(67, 10000, out);
    run.advance(10000, out);
    ASSERT_EQ(out.noteOns().size(), 2u);
    EXPECT_EQ(out.noteOns()[1], (Sent{test::noteOn(4, 43, 80), 10000}));
    // The first bass note ended just before the second began.
    EXPECT_EQ(out.sent[out.sent.size() - 2], (Sent{test::noteOff(4, 48), 10000}));
}

// ------------------------------------------------------------ play along

struct TimingCase {
    int speed;
    double latency;
    double offset;  // from the step's due time
    NoteJudgement judgement;
};

class PlayAlongJudgement : public testing::TestWithParam<TimingCase> { };

TEST_P(PlayAlongJudgement, KeysAgainstTheTimeTheyAreHeard)
{
    const TimingCase &c = GetParam();
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::PlayAlong, c.speed, c.latency));
    RecordingOutput out;
    run.start(0, out);
    // E is a second into the song at full speed.
    const double due = 1000 * 100.0 / c.speed;
    const double at = due + c.offset;
    run.advance(at, out);
    run.press(64, at, out);
    ASSERT_FALSE(out.results.empty());
    const NoteResult &r = out.results.back();
    EXPECT_EQ(r.judgement, c.judgement);
    if (c.judgement == NoteJudgement::Wrong) {
        EXPECT_EQ(r.errorMs, 0);
    } else {
        EXPECT_EQ(r.step, 2);
        EXPECT_NEAR(r.errorMs, c.offset - c.latency, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, PlayAlongJudgement,
    testing::Values(TimingCase{100, 0, 0, NoteJudgement::Right}, TimingCase{100, 0, 50, NoteJudgement::Right},
                    TimingCase{100, 0, -69, NoteJudgement::Right}, TimingCase{100, 0, 100, NoteJudgement::Late},
                    TimingCase{100, 0, -150, NoteJudgement::Early}, TimingCase{100, 0, 200, NoteJudgement::Wrong},
                    TimingCase{60, 0, 85, NoteJudgement::Right}, TimingCase{60, 0, 200, NoteJudgement::Late},
                    TimingCase{60, 0, -220, NoteJudgement::Early}, TimingCase{40, 0, 105, NoteJudgement::Right},
                    TimingCase{40, 0, 270, NoteJudgement::Late}, TimingCase{40, 0, -280, NoteJudgement::Wrong},
                    // In time with what sounds: the output latency later than sent.
                    TimingCase{100, 100, 100, NoteJudgement::Right}, TimingCase{100, 100, 0, NoteJudgement::Early},
                    TimingCase{60, 60, 60, NoteJudgement::Right}));

TEST(PlayAlong, SpeedChangesInPlaceWithoutCuttingNotes)
{
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::PlayAlong));
    RecordingOutput out;
    run.start(0, out);
    run.advance(1250, out);
    const std::size_t before = out.sent.size();
    run.setSpeed(50, 1250);
    run.advance(1260, out);
    EXPECT_EQ(out.sent.size(), before) << "the bass note sounds on through the change";
    EXPECT_DOUBLE_EQ(run.songMsAt(1250), 1250);

    // F, at 1500 in the song, now comes 500 ms after the change.
    run.advance(1750, out);
    run.press(65, 1750, out);
    ASSERT_EQ(out.results.back().judgement, NoteJudgement::Right);
    EXPECT_NEAR(out.results.back().errorMs, 0, 1e-9);
    run.advance(2750, out);
    EXPECT_EQ(out.noteOns().back(), (Sent{test::noteOn(4, 43, 80), 2750}));
}

TEST(PlayAlong, KeysNotPlayedAreMissedOnceTheirWindowHasPassed)
{
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::PlayAlong, 100, 50));
    RecordingOutput out;
    run.start(0, out);
    run.advance(50 + PracticeRun::acceptWindowMs(100), out);
    EXPECT_TRUE(out.results.empty()) << "still within the first note's window";
    run.advance(51 + PracticeRun::acceptWindowMs(100), out);
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_EQ(out.results[0].judgement, NoteJudgement::Missed);
    EXPECT_EQ(run.currentStep(), 1);
    EXPECT_EQ(run.stepAfter(1), 2);
}

// ------------------------------------------------------------ loop and count-in

TEST(Loop, CountsInOnceThenRepeatsTheBars)
{
    const PracticeSong song(test::scale(), 0);
    PracticeSettings s = settings(PracticeMode::PlayAlong);
    s.firstBar = 1;
    s.lastBar = 1;
    s.loop = true;
    s.countIn = true;
    PracticeRun fresh(song, s);
    RecordingOutput counted;
    fresh.start(0, counted);
    EXPECT_EQ(fresh.currentStep(), 4) << "the range starts at G";
    fresh.advance(1999, counted);
    std::vector<Sent> clicks = counted.noteOns();
    ASSERT_EQ(clicks.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(clicks[std::size_t(k)], (Sent{test::noteOn(9, k == 0 ? 76 : 77, 100), 500.0 * k}));

    const int melody[] = {67, 69, 71, 72};
    for (int pass = 0; pass < 2; ++pass) {
        const double start = 2000 + 2000 * pass;
        for (int k = 0; k < 4; ++k) {
            fresh.advance(start + 500 * k, counted);
            fresh.press(melody[k], start + 500 * k, counted);
        }
        fresh.advance(start + 2000, counted);
        ASSERT_EQ(counted.passes.size(), std::size_t(pass + 1));
        EXPECT_EQ(counted.passes.back().right, 4);
        EXPECT_EQ(counted.passes.back().expected, 4);
        EXPECT_EQ(fresh.pass(), pass + 1);
        EXPECT_EQ(fresh.currentStep(), 4);
    }
    EXPECT_EQ(counted.endings, 0) << "a loop goes on until stopped";
    // No more clicks after the first pass; the bass note of the range
    // (not the one begun before it) sounds in every pass.
    int clicksSent = 0;
    std::vector<double> bass;
    for (const Sent &n : counted.noteOns()) {
        clicksSent += (n.message & 0x0F) == 9;
        if (n.message == test::noteOn(4, 48, 80))
            ADD_FAILURE() << "the bass note begun before the range sounded";
        if (n.message == test::noteOn(4, 43, 80))
            bass.push_back(n.due);
    }
    EXPECT_EQ(clicksSent, 4);
    EXPECT_EQ(bass, (std::vector<double>{2000, 4000, 6000}));
    // Each pass ends the notes it left sounding before the next begins.
    EXPECT_NE(std::find(counted.sent.begin(), counted.sent.end(), Sent{test::noteOff(4, 43), 4000}),
              counted.sent.end());

    fresh.stop(6100, counted);
    EXPECT_EQ(counted.endings, 1);
    EXPECT_EQ(counted.sent.back(), (Sent{test::noteOff(4, 43), 6100}));
}

TEST(Loop, KeysOutsideTheRangeAreWrong)
{
    const PracticeSong song(test::scale(), 0);
    PracticeSettings s = settings(PracticeMode::Wait);
    s.firstBar = 0;
    s.lastBar = 0;
    PracticeRun run(song, s);
    RecordingOutput out;
    run.start(0, out);
    for (int pitch : {60, 62, 64, 65})
        run.press(pitch, 0, out);
    EXPECT_EQ(run.currentStep(), -1);
    run.advance(1999, out);
    EXPECT_EQ(out.endings, 0);
    run.advance(2000, out);
    ASSERT_EQ(out.passes.size(), 1u);
    EXPECT_EQ(out.passes[0].expected, 4);
    EXPECT_EQ(out.passes[0].accuracy, 100);
    EXPECT_EQ(out.endings, 1);
    EXPECT_FALSE(run.isRunning());
}

// ------------------------------------------------------------ listen

TEST(Listen, PlaysThePlayersPartAndLightsEachStepAsItIsHeard)
{
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(PracticeMode::Listen, 100, 50));
    RecordingOutput out;
    run.start(0, out);
    EXPECT_EQ(run.currentStep(), 0);
    run.advance(49, out);
    EXPECT_EQ(run.currentStep(), 0);
    run.advance(50, out);
    EXPECT_EQ(run.currentStep(), 1);
    run.press(60, 60, out);
    EXPECT_TRUE(out.results.empty()) << "listening judges nothing";
    for (double t = 60; t <= 4050; t += 10)
        run.advance(t, out);
    const auto ons = out.noteOns();
    ASSERT_EQ(ons.size(), 10u);  // 8 melody notes and 2 bass notes
    EXPECT_EQ(ons[0], (Sent{test::noteOn(4, 48, 80), 0}));
    EXPECT_EQ(ons[1], (Sent{test::noteOn(3, 60, 80), 0}));
    EXPECT_EQ(out.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1}));
    EXPECT_TRUE(out.passes.empty());
    EXPECT_EQ(out.endings, 1);
}

// ------------------------------------------------------------ key change

TEST(KeyChange, TheSongGoesOnWhereItIsInTheNewKey)
{
    Score score = test::scale();
    score.parts.push_back(test::partOf("鼓", 0, {{0, 1, 42}, {4, 1, 42}}, true));
    score.normalise();
    const PracticeSong song(score, 0);
    PracticeRun run(song, settings(PracticeMode::Wait));
    RecordingOutput out;
    run.start(0, out);
    run.press(60, 1000, out);
    run.advance(1000, out);
    ASSERT_EQ(out.noteOns(), (std::vector<Sent>{{test::noteOn(4, 48, 80), 1000}, {test::noteOn(9, 42, 80), 1000}}));

    // Up a whole tone: what sounds in the old key ends at once.
    const std::size_t sounding = out.sent.size();
    run.setShift(2, 1100, out);
    EXPECT_EQ(std::vector<Sent>(out.sent.begin() + std::ptrdiff_t(sounding), out.sent.end()),
              (std::vector<Sent>{{test::noteOff(4, 48), 1100}, {test::noteOff(9, 42), 1100}}));
    EXPECT_EQ(run.currentStep(), 1) << "the run stays where it was";

    // D is now pressed as E; the old key is wrong and the result names the key played.
    run.press(62, 1200, out);
    run.press(64, 1300, out);
    ASSERT_EQ(out.results.size(), 3u);
    EXPECT_EQ(out.results[1].judgement, NoteJudgement::Wrong);
    EXPECT_EQ(out.results[1].pitch, 62);
    EXPECT_EQ(out.results[2].judgement, NoteJudgement::Right);
    EXPECT_EQ(out.results[2].pitch, 64);
    EXPECT_EQ(run.currentStep(), 2);

    const std::size_t before = out.sent.size();
    double t = 5000;
    for (int pitch : {66, 67, 69}) {
        run.advance(t, out);
        run.press(pitch, t, out);
        t += 500;
    }
    run.advance(t, out);
    std::vector<std::uint32_t> later;
    for (std::size_t i = before; i < out.sent.size(); ++i)
        later.push_back(out.sent[i].message);
    // The second bass note comes moved with G (now A), the drums as written,
    // and the first bass note's end, already sent, is not sent moved.
    EXPECT_NE(std::find(later.begin(), later.end(), test::noteOn(4, 45, 80)), later.end());
    EXPECT_NE(std::find(later.begin(), later.end(), test::noteOn(9, 42, 80)), later.end());
    EXPECT_EQ(std::find(later.begin(), later.end(), test::noteOff(4, 50)), later.end());
    EXPECT_EQ(std::find(later.begin(), later.end(), test::noteOff(4, 48)), later.end());
    EXPECT_EQ(run.currentStep(), 5);

    // Back to where it began: judged as written again.
    run.setShift(0, t, out);
    run.press(69, t, out);
    EXPECT_EQ(out.results.back().judgement, NoteJudgement::Right);
    EXPECT_EQ(out.results.back().pitch, 69);
}

// ------------------------------------------------------------ figures of whole runs

struct Press {
    int pitch;
    double at;
};

struct ScriptCase {
    const char *name;
    PracticeMode mode;
    std::vector<Press> presses;
    RunSummary expected;
};

class ScriptedRun : public testing::TestWithParam<ScriptCase> { };

TEST_P(ScriptedRun, GivesExactFigures)
{
    const ScriptCase &c = GetParam();
    const PracticeSong song(test::scale(), 0);
    PracticeRun run(song, settings(c.mode));
    RecordingOutput out;
    run.start(0, out);
    for (const Press &p : c.presses) {
        run.advance(p.at, out);
        run.press(p.pitch, p.at, out);
    }
    run.advance(60000, out);
    ASSERT_EQ(out.passes.size(), 1u);
    ASSERT_EQ(out.endings, 1);
    const RunSummary &got = out.passes[0];
    const RunSummary &want = c.expected;
    EXPECT_EQ(got.expected, want.expected);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.early, want.early);
    EXPECT_EQ(got.late, want.late);
    EXPECT_EQ(got.missed, want.missed);
    EXPECT_EQ(got.wrong, want.wrong);
    EXPECT_NEAR(got.accuracy, want.accuracy, 1e-9);
    EXPECT_EQ(got.timed, want.timed);
    EXPECT_NEAR(got.meanErrorMs, want.meanErrorMs, 1e-9);
    EXPECT_NEAR(got.spreadErrorMs, want.spreadErrorMs, 1e-9);
    EXPECT_EQ(got.longestRightRun, want.longestRightRun);
}

std::vector<Press> scaleAt(double offset)
{
    std::vector<Press> out;
    const int pitches[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int k = 0; k < 8; ++k)
        out.push_back({pitches[k], 500.0 * k + offset});
    return out;
}

RunSummary figures(int right, int early, int late, int missed, int wrong, double accuracy, bool timed, double mean,
                   double spread, int longest)
{
    return {8, right, early, late, missed, wrong, accuracy, timed, mean, spread, longest};
}

// Errors 0, 0, +120, +20, -20, +20, -20 ms: mean 120/7, spread the root
// of 16000/7 less the square of the mean.
const double WrongMean = 120.0 / 7;
const double WrongSpread = std::sqrt(16000.0 / 7 - WrongMean * WrongMean);

INSTANTIATE_TEST_SUITE_P(
    Runs, ScriptedRun,
    testing::Values(
        ScriptCase{"Perfect", PracticeMode::PlayAlong, scaleAt(0), figures(8, 0, 0, 0, 0, 100, true, 0, 0, 8)},
        ScriptCase{"FiftyMsLate", PracticeMode::PlayAlong, scaleAt(50), figures(8, 0, 0, 0, 0, 100, true, 50, 0, 8)},
        ScriptCase{"WrongNotes",
                   PracticeMode::PlayAlong,
                   {{60, 0}, {61, 250}, {62, 500}, {65, 1620}, {67, 2020}, {69, 2480}, {71, 3020}, {72, 3480}},
                   figures(6, 0, 1, 1, 1, 600.0 / 9, true, WrongMean, WrongSpread, 4)},
        ScriptCase{"WaitWithWrongNotes",
                   PracticeMode::Wait,
                   {{60, 0}, {62, 900}, {61, 1000}, {64, 1100}, {63, 1500}, {65, 1600}, {67, 2000}, {69, 2500},
                    {71, 3000}, {72, 3500}},
                   figures(8, 0, 0, 0, 2, 80, false, 0, 0, 5)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velorin
