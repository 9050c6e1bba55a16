#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "sound/ManualStepTimer.h"
#include "stage/Accompaniment.h"
#include "stage/ChordNames.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::noteOff;
using velorin::test::noteOn;
using velorin::test::programChange;
using Messages = std::vector<std::uint32_t>;
using Keys = std::vector<int>;

namespace {

struct Shown : AccompanimentListener {
    QString label;
    void showChordLabel(const QString &text) override { label = text; }
};

class Accomp : public testing::Test {
protected:
    void SetUp() override
    {
        xz::FillChordNames();
        ASSERT_TRUE(out.OpenDevice(0));
        capture.clear();
    }
    // Note-on keys of a channel in the captured messages, relative to BaseNote.
    Keys keysOn(int ch) const
    {
        Keys keys;
        for (std::uint32_t m : capture.messages())
            if ((m & 0xff) == 0x90u + ch)
                keys.push_back(int((m >> 8) & 0x7f) - player.BaseNote());
        return keys;
    }
    // Beat ticks 1..n; a 100 ms repeat tick (mouse up) falls before each when asked.
    Keys beatKeysPerTick(int n, bool repeatTicks)
    {
        Keys perTick;
        for (int t = 0; t < n; ++t) {
            if (repeatTicks)
                player.onRepeatTick(false);
            capture.clear();
            beatTick();
            const Keys k = keysOn(2);
            perTick.push_back(k.empty() ? -1 : k.back());
        }
        return perTick;
    }

    // One step of a voice: the clock moves by that voice's step time (both
    // voices step when both fall due).
    void chordTick() { timer.advance(accomp.chordIntervalMs()); }
    void beatTick() { timer.advance(accomp.beatIntervalMs()); }
    bool chordRuns() const { return accomp.chordTimerRunning() && timer.isActive(accomp.chordTimerId()); }
    bool beatRuns() const { return accomp.beatTimerRunning() && timer.isActive(accomp.beatTimerId()); }
    // A voice's step time; a running timer fires at exactly that period.
    int chordMs() const
    {
        if (accomp.chordTimerRunning()) {
            EXPECT_EQ(timer.periodMs(accomp.chordTimerId()), accomp.chordIntervalMs());
        }
        return accomp.chordIntervalMs();
    }
    int beatMs() const
    {
        if (accomp.beatTimerRunning()) {
            EXPECT_EQ(timer.periodMs(accomp.beatTimerId()), accomp.beatIntervalMs());
        }
        return accomp.beatIntervalMs();
    }

    CaptureMidi capture;
    MidiOut out{&capture};
    NotePlayer player{out};
    ManualStepTimer timer;
    Shown shown;
    Accompaniment accomp{out, player, timer, &shown};
};

}  // namespace

TEST(ChordNames, TheTwentyFiveNames)
{
    xz::FillChordNames();
    const char *const expected[] = {
        "无和弦",
        "4/4拍大调主和弦", "4/4拍大调下属和弦", "4/4拍大调属和弦", "4/4拍大调属七和弦",
        "4/4拍小调主和弦", "4/4拍小调下属和弦", "4/4拍小调属和弦", "4/4拍小调属七和弦",
        "3/4拍大调主和弦", "3/4拍大调下属和弦", "3/4拍大调属和弦", "3/4拍大调属七和弦",
        "3/4拍小调主和弦", "3/4拍小调下属和弦", "3/4拍小调属和弦", "3/4拍小调属七和弦",
        "2/4拍大调主和弦", "2/4拍大调下属和弦", "2/4拍大调属和弦", "2/4拍大调属七和弦",
        "2/4拍小调主和弦", "2/4拍小调下属和弦", "2/4拍小调属和弦", "2/4拍小调属七和弦",
    };
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(xz::ChordName(i), QString::fromUtf8(expected[i])) << i;
    EXPECT_EQ(xz::ChordName(25), "");
    EXPECT_EQ(xz::ShowChordName(4), "性质：4/4拍大调属七和弦");
}

// Every chord button: program 24 on channel 1, its name, then its broken
// chord one key per tick, round and round, each note releasing the one before.
struct ChordCase {
    int type;
    Keys cycle;
};
class ChordCycles : public Accomp, public testing::WithParamInterface<ChordCase> {};

TEST_P(ChordCycles, PlayTheirKeysInOrderOnChannelOne)
{
    const ChordCase &c = GetParam();
    accomp.chordButton(c.type);
    EXPECT_EQ(capture.messages(), programChange(1, 24));
    EXPECT_EQ(shown.label, xz::ShowChordName(c.type - 1));
    EXPECT_EQ(accomp.Label114(), shown.label);
    EXPECT_TRUE(chordRuns());
    EXPECT_EQ(chordMs(), 260);

    capture.clear();
    const int ticks = int(c.cycle.size()) * 2;
    for (int t = 0; t < ticks; ++t)
        chordTick();  // no repeat tick between: chord keys never repeat, so nothing is thinned
    Keys twice = c.cycle;
    twice.insert(twice.end(), c.cycle.begin(), c.cycle.end());
    EXPECT_EQ(keysOn(1), twice);
    EXPECT_EQ(accomp.ChordStep(), 0);
    // Each note-on follows the release of the previous key (key 0 first).
    const Messages m = capture.messages();
    ASSERT_EQ(m.size(), size_t(2 * ticks));
    int previous = 0;
    for (int t = 0; t < ticks; ++t) {
        EXPECT_EQ(m[2 * t], noteOff(1, 36 + previous));
        EXPECT_EQ(m[2 * t + 1], noteOn(1, 36 + twice[t], 77));
        previous = twice[t];
    }
}

INSTANTIATE_TEST_SUITE_P(AllTwentyFour, ChordCycles, testing::Values(
    ChordCase{2, {12, 19, 24, 19, 28, 19, 24, 19}}, ChordCase{3, {12, 21, 24, 21, 29, 21, 24, 21}},
    ChordCase{4, {14, 19, 23, 19, 31, 19, 23, 19}}, ChordCase{5, {14, 19, 23, 19, 29, 19, 23, 19}},
    ChordCase{6, {9, 21, 24, 21, 28, 21, 24, 21}}, ChordCase{7, {14, 21, 26, 21, 29, 21, 26, 21}},
    ChordCase{8, {9, 19, 23, 19, 28, 19, 23, 19}}, ChordCase{9, {11, 20, 23, 20, 28, 20, 23, 20}},
    ChordCase{10, {12, 19, 24, 28, 24, 19}}, ChordCase{11, {12, 21, 24, 29, 24, 21}},
    ChordCase{12, {14, 19, 23, 31, 23, 19}}, ChordCase{13, {14, 19, 23, 29, 23, 19}},
    ChordCase{14, {9, 21, 24, 28, 24, 21}}, ChordCase{15, {14, 21, 26, 29, 26, 21}},
    ChordCase{16, {9, 19, 23, 28, 23, 19}}, ChordCase{17, {11, 20, 23, 28, 23, 20}},
    ChordCase{18, {12, 19, 24, 28}}, ChordCase{19, {12, 21, 24, 29}},
    ChordCase{20, {14, 19, 23, 31}}, ChordCase{21, {14, 19, 23, 29}},
    ChordCase{22, {9, 21, 24, 28}}, ChordCase{23, {14, 21, 26, 29}},
    ChordCase{24, {9, 19, 23, 28}}, ChordCase{25, {11, 20, 23, 28}}),
    [](const testing::TestParamInfo<ChordCase> &i) { return "Type" + std::to_string(i.param.type); });

// The eight beats, with the 100 ms repeat tick falling between steps (the
// mouse up, no melody): the key sounding at each tick, -1 for none.
struct BeatCase {
    int pattern;
    int program;
    Keys perTick;  // two cycles or eight ticks
};
class BeatPatterns : public Accomp, public testing::WithParamInterface<BeatCase> {};

TEST_P(BeatPatterns, SoundOnChannelTwoAtTheirTicks)
{
    const BeatCase &c = GetParam();
    accomp.beatButton(c.pattern);
    EXPECT_EQ(capture.messages(), programChange(2, c.program));
    EXPECT_TRUE(beatRuns());
    EXPECT_EQ(beatMs(), 260);
    EXPECT_EQ(beatKeysPerTick(int(c.perTick.size()), true), c.perTick);
    EXPECT_EQ(accomp.RhythmStep(), 0);  // whole cycles played
}

INSTANTIATE_TEST_SUITE_P(AllEight, BeatPatterns, testing::Values(
    BeatCase{1, 118, {11, 11, 11, 11}},
    BeatCase{2, 118, {-1, 11, -1, 11, -1, 11, -1, 11}},
    BeatCase{3, 117, {29, 29, 29, 29}},
    BeatCase{4, 117, {-1, 11, -1, 11, -1, 11, -1, 11}},
    BeatCase{5, 117, {11, -1, 11, 11, 11, -1, 11, 11}},
    BeatCase{6, 117, {11, -1, 11, 11, -1, 11, -1, 11, 11, -1, 11, 11, -1, 11, -1, 11}},
    BeatCase{7, 117, {11, -1, 11, -1, 11, -1, 11, 11, 11, -1, 11, -1, 11, -1, 11, 11}},
    BeatCase{8, 117, {14, -1, 17, -1, 17, -1, 14, -1, 17, -1, 17, -1}}),
    [](const testing::TestParamInfo<BeatCase> &i) { return "Pattern" + std::to_string(i.param.pattern); });

TEST_F(Accomp, SingleKeyBeatsAreThinnedByTheRepeatPermission)
{
    accomp.beatButton(1);
    // No repeat tick between steps (the left button held, or ticks not yet due).
    EXPECT_EQ(beatKeysPerTick(3, false), (Keys{11, -1, -1}));
    player.onRepeatTick(true);   // button held: still no permission
    EXPECT_EQ(beatKeysPerTick(1, false), Keys{-1});
    player.onRepeatTick(false);  // released
    EXPECT_EQ(beatKeysPerTick(1, false), Keys{11});
    // A melody note after the repeat tick takes the permission away again.
    player.onRepeatTick(false);
    player.ksvi(5);
    EXPECT_EQ(beatKeysPerTick(1, false), Keys{-1});

    // Pattern 8 repeats 17 at ticks 3 and 5.
    accomp.beatButton(8);
    EXPECT_EQ(beatKeysPerTick(6, false), (Keys{14, -1, 17, -1, -1, -1}));

    // Every voice note takes the permission, so a melody key pressed twice waits too.
    player.onRepeatTick(false);
    accomp.chordButton(2);
    accomp.chordTick(accomp.chordTimerId());  // the chord's step alone: the beat's would take the permission too
    EXPECT_FALSE(player.RepeatAllowed());
}

TEST_F(Accomp, VoicesPlayFiftyBelowTheVolumeNeverBelowZero)
{
    const struct { int volume, sent; } cases[] = {{0, 0}, {30, 0}, {70, 20}, {127, 77}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.volume);
        player.setVelocity(static_cast<std::int16_t>(c.volume));
        player.onRepeatTick(false);
        capture.clear();
        accomp.ksvia(40);
        accomp.ksvib(41);
        const Messages m = capture.messages();
        ASSERT_EQ(m.size(), 4u);
        EXPECT_EQ(m[1] >> 16, std::uint32_t(c.sent));
        EXPECT_EQ(m[3] >> 16, std::uint32_t(c.sent));
        accomp.ksvia(1);
        accomp.ksvib(2);
    }
}

TEST_F(Accomp, EachVoiceReleasesItsOwnLastKeyAtTheCurrentBaseNote)
{
    player.setBaseNote(40);
    accomp.ksvia(12);
    accomp.ksvib(11);
    player.setBaseNote(33);
    accomp.ksvia(19);
    EXPECT_EQ(capture.messages(), (Messages{noteOff(1, 40), noteOn(1, 52, 77), noteOff(2, 40), noteOn(2, 51, 77),
                                            noteOff(1, 45), noteOn(1, 52, 77)}));
}

TEST_F(Accomp, OffButtonsSilenceOnlyTheirOwnChannel)
{
    accomp.chordButton(2);
    accomp.beatButton(1);
    const int chordTimer = accomp.chordTimerId();
    capture.clear();
    accomp.chordOff();
    Messages expected;
    for (int i = 0; i < 65; ++i)
        expected.push_back(noteOff(1, 36 + i));
    EXPECT_EQ(capture.messages(), expected);
    EXPECT_EQ(accomp.ChordType(), 1);
    EXPECT_FALSE(chordRuns());
    EXPECT_EQ(shown.label, "no");
    accomp.chordTick(chordTimer);  // a late step of the stopped timer plays nothing
    EXPECT_EQ(capture.messages(), expected);

    capture.clear();
    accomp.beatOff();
    for (auto &m : expected)
        m += 1;  // channel 2
    EXPECT_EQ(capture.messages(), expected);
    EXPECT_EQ(accomp.RhythmPattern(), 0);
    EXPECT_TRUE(beatRuns());  // Timer8 runs on and idles
    capture.clear();
    player.onRepeatTick(false);
    beatTick();
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(Accomp, TempoReachesTheChordAtOnceAndTheBeatAtItsNextTick)
{
    const int expectedMs[] = {1500, 1000, 600, 260, 300, 150, 100};
    for (int b = 0; b < 7; ++b) {
        accomp.tempoButton(b);
        EXPECT_EQ(chordMs(), expectedMs[b]);
        EXPECT_FALSE(chordRuns());  // only the step time: nothing starts
    }
    EXPECT_EQ(QString::fromUtf8(TempoButtons[4].caption), "稍快");
    EXPECT_EQ(TempoButtons[4].stepMs, 300);

    accomp.tempoButton(3);
    accomp.chordButton(10);
    accomp.beatButton(2);
    EXPECT_EQ(beatMs(), 260);
    accomp.tempoButton(4);
    EXPECT_EQ(chordMs(), 300);
    EXPECT_TRUE(chordRuns());
    EXPECT_EQ(beatMs(), 260);
    beatTick();
    EXPECT_EQ(beatMs(), 300);
    EXPECT_EQ(accomp.beatIntervalMs(), 300);
}

TEST_F(Accomp, AnotherChordStartsFromItsFirstTick)
{
    accomp.chordButton(2);
    chordTick();
    chordTick();  // 12, 19
    capture.clear();
    accomp.chordButton(18);
    chordTick();
    // The guitar again, then the new chord's first key releases the old chord's last.
    EXPECT_EQ(capture.messages(), (Messages{0xB1, 0xC1 + (24 << 8), noteOff(1, 36 + 19), noteOn(1, 36 + 12, 77)}));
    EXPECT_EQ(accomp.ChordStep(), 1);
    EXPECT_EQ(accomp.Label114(), "性质：2/4拍大调主和弦");
}

TEST_F(Accomp, ButtonTablesMatchTheirTypes)
{
    // Three rows of the same eight functions, ChordType 2..9, 10..17, 18..25.
    const char *const functions[] = {"大调主", "下属", "属", "属七", "小调主", "下属", "属", "属七"};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(ChordButtons[i].chordType, 2 + i);
        EXPECT_STREQ(ChordButtons[i].caption, functions[i % 8]);
    }
    EXPECT_STREQ(ChordButtons[0].control, "Picture19");
    EXPECT_STREQ(ChordButtons[8].control, "Picture20");
    EXPECT_STREQ(ChordButtons[23].control, "Picture42");
}

TEST_F(Accomp, StepsSendTheirNotesDueAtTheirScheduledTime)
{
    accomp.chordButton(18);  // 2/4 major tonic at 260 ms
    timer.advance(100);
    accomp.beatButton(3);    // key 29 every step, from 100 ms
    capture.clear();
    // The 100 ms repeat ticks between the steps let the beat repeat its key.
    for (int ms : {300, 150, 100}) {
        timer.advance(ms);
        player.onRepeatTick(false);
    }
    // Chord steps at 260 and 520 ms, beat steps at 360 and 620 ms, in time order.
    const auto at = [](int ms) { return MidiClock::time_point(std::chrono::milliseconds(ms)); };
    const std::vector<std::pair<int, MidiClock::time_point>> expected = {
        {1, at(260)}, {1, at(260)}, {2, at(360)}, {2, at(360)}, {1, at(520)}, {1, at(520)}, {2, at(620)}, {2, at(620)}};
    const auto timed = capture.timedMessages();
    ASSERT_EQ(timed.size(), expected.size());
    for (std::size_t i = 0; i < timed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(timed[i].message & 0x0f), expected[i].first);
        EXPECT_TRUE(timed[i].dueGiven);
        EXPECT_EQ(timed[i].due, expected[i].second);
    }
}

TEST_F(Accomp, StopEndsBothVoicesStepsAndKeepsTheChoices)
{
    accomp.chordButton(2);
    accomp.beatButton(1);
    accomp.stop();
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_FALSE(accomp.chordTimerRunning());
    EXPECT_FALSE(accomp.beatTimerRunning());
    capture.clear();
    timer.advance(5000);
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(accomp.ChordType(), 2);
    EXPECT_EQ(accomp.RhythmPattern(), 1);
}

TEST_F(Accomp, AStepsFailedSendIsShownOnceFromTheWindowUnlessTheDeviceChanged)
{
    std::vector<VoiceSendFailure> failures;
    accomp.setFailureListener([&](const VoiceSendFailure &f) { failures.push_back(f); });
    QStringList boxes;
    out.setErrorSink([&](const QString &text) { boxes << text; });
    accomp.chordButton(2);
    capture.failSends = true;
    chordTick();
    chordTick();
    // Nothing shown from the step itself: each failure waits for the window thread.
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(failures.size(), 4u);  // two steps, a release and a note each
    EXPECT_EQ(failures[0].code, MidiErrPortFailed);
    EXPECT_EQ(failures[0].handle, out.DeviceHandle());
    for (const VoiceSendFailure &f : failures)
        accomp.reportFailure(f);
    EXPECT_EQ(boxes, QStringList{capture.errorText(MidiErrPortFailed)});

    // A failure of the handle a device change has just closed is not the new device's.
    capture.failSends = false;
    const VoiceSendFailure old = failures[0];
    ASSERT_TRUE(out.OpenDevice(0));
    accomp.reportFailure(old);
    EXPECT_EQ(boxes.size(), 1);
}
