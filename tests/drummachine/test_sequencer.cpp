// The drum sequencer driven by a manual clock into a capture device: device
// start-up and closing, hits and releases per step, pattern queueing, tempo
// changes, song playback.

#include "drummachine/DrumMachine.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"

#include <chrono>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;

namespace {

// One sequencer event with the manual clock's reading, in milliseconds, at the moment the listener
// got it.
struct Played {
    SequencerEvent::Kind kind;
    int step;
    std::int64_t atMs;
    bool operator==(const Played &) const = default;
};

// The machine is declared after the capture device and the timer, so it is destroyed before them:
// its destructor still closes the device through both.
class Sequencer : public ::testing::Test {
protected:
    CaptureMidi midi;
    ManualStepTimer timer;
    std::unique_ptr<DrumMachine> m = std::make_unique<DrumMachine>(midi, timer);
    std::vector<Played> played;

    // Starts the device and then clears the capture, so the open and the kit's program change
    // don't show up in what the tests compare.
    void SetUp() override
    {
        ASSERT_TRUE(m->sequencer().startDevice().ok());
        m->sequencer().setListener([this](const SequencerEvent &e) { played.push_back({e.kind, e.step, timer.nowMs()}); });
        midi.clear();
    }

    // The steps of one kind of event, in the order they came. Steps count through the whole song,
    // 16 to a pattern: pattern 5 runs from 64 to 79.
    std::vector<int> steps(SequencerEvent::Kind kind) const
    {
        std::vector<int> out;
        for (const Played &p : played)
            if (p.kind == kind)
                out.push_back(p.step);
        return out;
    }
    // Hits on every step in the mask of a pattern (1..100), track.
    void hits(int pattern, int track, unsigned mask)
    {
        // The pattern stays selected afterwards, so a test that fills one pattern and plays
        // another has to select again before it starts.
        m->selectPattern(pattern);
        // The highest of the 16 bits is step 0: 0x8800 has bits 15 and 11 set, which gives steps 0
        // and 4. Cells are toggled, so naming a step twice would clear it again.
        for (int s = 0; s < 16; ++s)
            if ((mask >> (15 - s)) & 1)
                m->toggleCell(s, track);
    }
    // Both ends are included: range(16, 31) is the 16 steps of pattern 2.
    static std::vector<int> range(int first, int last)
    {
        std::vector<int> out;
        for (int i = first; i <= last; ++i)
            out.push_back(i);
        return out;
    }
};

// A timer service without a usable period.
class NoCapsTimer final : public StepTimerService {
public:
    int setEvent(int, Callback) override { return 0; }
    void killEvent(int) override {}
    bool setPeriod(int, int) override { return false; }
    bool restartPeriod(int, int) override { return false; }
    bool devCaps(int *, int *) override { return false; }
};

}  // namespace

TEST(SequencerDevice, StartsAndClosesInOrder)
{
    CaptureMidi midi;
    ManualStepTimer timer;
    auto m = std::make_unique<DrumMachine>(midi, timer);
    ASSERT_TRUE(m->sequencer().startDevice().ok());
    // Opening is followed at once by the program change on channel 10: status 0xC9 in the low
    // byte, program 0 above it.
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{{MidiEvent::Open, -1, 0}, {MidiEvent::Short, -1, 0xC9}}));
    EXPECT_EQ(m->sequencer().timerResolution(), StepTimerService::LeastPeriodMs);
    // Each period begun must be ended again; closing the device brings this count back to 0.
    EXPECT_EQ(timer.periodsBegun(), 1);

    m->toggleCell(0, 0);
    m->sequencer().playPattern();
    // One step at the starting tempo of 120: 60000 / 120 / 4 = 125 ms.
    timer.advance(125);
    midi.clear();
    m->sequencer().stopIfPlaying();
    m->sequencer().closeDevice();
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(timer.periodsBegun(), 0);
    // Stopping and closing send two resets between them, and both must come before the close.
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{{MidiEvent::Reset, -1, 0}, {MidiEvent::Reset, -1, 0},
                                                     {MidiEvent::Close, -1, 0}}));
    m->sequencer().closeDevice();  // twice is harmless
    EXPECT_EQ(midi.events().size(), 3u);

    // The destructor closes a device left open, playing or not.
    auto other = std::make_unique<DrumMachine>(midi, timer);
    other->sequencer().startDevice();
    other->sequencer().playPattern();
    midi.clear();
    // Here neither stop nor close is called first, so the destructor alone has to end the timer
    // and close the device.
    other.reset();
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(midi.events().back(), (MidiEvent{MidiEvent::Close, -1, 0}));
}

// The checks run in the order output device, timer, opening. Each block lets one of them fail and
// looks for traces of the later ones.
TEST(SequencerDevice, StartFailuresInOrderLeaveNothingOpen)
{
    {
        CaptureMidi none{QStringList{}};
        ManualStepTimer timer;
        auto m = std::make_unique<DrumMachine>(none, timer);
        const DrumStartResult r = m->sequencer().startDevice();
        EXPECT_EQ(r.failure, DrumStartResult::NoOutputDevice);
        EXPECT_EQ(r.message, QStringLiteral("声音设备错误.\n\n鼓点编辑器没有启动。"));
        EXPECT_EQ(r.caption, QStringLiteral("鼓点编辑器 - 错误状态"));
        EXPECT_EQ(timer.periodsBegun(), 0) << "later checks do not run";
        EXPECT_TRUE(none.events().empty());
    }
    {
        CaptureMidi midi;
        NoCapsTimer timer;
        auto m = std::make_unique<DrumMachine>(midi, timer);
        const DrumStartResult r = m->sequencer().startDevice();
        EXPECT_EQ(r.failure, DrumStartResult::NoTimer);
        EXPECT_EQ(r.message, QStringLiteral("Unable to create high resolution timer.\n\n鼓点编辑器没有启动。"));
        // The timer is checked before the device is opened, so the capture has seen nothing.
        EXPECT_TRUE(midi.events().empty());
    }
    {
        CaptureMidi midi;
        midi.noDefault = true;
        ManualStepTimer timer;
        auto m = std::make_unique<DrumMachine>(midi, timer);
        const DrumStartResult r = m->sequencer().startDevice();
        EXPECT_EQ(r.failure, DrumStartResult::DeviceOpenFailed);
        EXPECT_EQ(r.message, QStringLiteral("鼓点编辑器 - 错误状态.\n\n鼓点编辑器没有启动。"));
        // Whatever the start did with the timer period, none may be left begun once opening has
        // failed.
        EXPECT_EQ(timer.periodsBegun(), 0);
        EXPECT_FALSE(m->sequencer().isDeviceOpen());
    }
}

TEST_F(Sequencer, EachHitIsItsMessageThenItsRelease)
{
    hits(1, 0, 0xFFFF);  // every step
    hits(1, 3, 0x8800);  // steps 0 and 4
    // Instrument and volume are set after the cells were toggled and still apply to the hits
    // already there. Volume 0 doesn't drop the hit: it goes out with velocity 0, followed by its
    // release.
    m->setTrackInst(3, 76);
    m->setTrackVol(3, 0);
    ASSERT_TRUE(m->sequencer().playPattern());
    timer.advance(124);
    EXPECT_TRUE(midi.messages().empty()) << "the first step sounds one period after Play";

    // Brings the clock to 4001 ms: step 32 of the run is due at 4000, the next one not before
    // 4125.
    timer.advance(2 * 2000 + 1 - 124);  // two loops of 16 x 125 ms
    std::vector<std::uint32_t> expected;
    for (int loop = 0; loop < 2; ++loop)
        for (int s = 0; s < 16; ++s) {
            // Within a step the tracks sound in order, track 0 before track 3, and a hit's release
            // comes before the next track's hit.
            expected.push_back(test::drumHit(35, 127));
            expected.push_back(test::drumRelease(35));
            if (s == 0 || s == 4) {
                expected.push_back(test::drumHit(76, 0));
                expected.push_back(test::drumRelease(76));
            }
        }
    EXPECT_EQ(midi.messages(), expected);
    std::vector<int> twoLoops = range(0, 15), second = range(0, 15);
    twoLoops.insert(twoLoops.end(), second.begin(), second.end());
    EXPECT_EQ(steps(SequencerEvent::PatternStepPlayed), twoLoops);
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i].atMs, 125 * std::int64_t(i + 1));
}

// The synth places a hit by the time it was due, not by when the timer
// thread got to send it: every hit and its release carry its step's grid time.
TEST_F(Sequencer, HitsCarryTheirStepsGridTime)
{
    hits(1, 0, 0x8888);  // steps 0, 4, 8, 12
    // The due time at which the manual clock read zero; the grid times below are counted from it.
    const auto epoch = timer.dueTime(0) - std::chrono::milliseconds(timer.nowMs());
    ASSERT_TRUE(m->sequencer().playPattern());
    timer.advance(2000 + 1);

    const std::vector<test::TimedMessage> sent = midi.timedMessages();
    ASSERT_EQ(sent.size(), 8u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Two messages to a hit and four steps between hits: messages 2 and 3 belong to step 4,
        // due at 125 * 5 = 625 ms.
        const int step = int(i / 2) * 4;
        EXPECT_TRUE(sent[i].dueGiven) << i;
        EXPECT_EQ(sent[i].due, epoch + std::chrono::milliseconds(125 * (step + 1))) << "message " << i;
    }
}

TEST_F(Sequencer, PlayTwiceStartsOneTimer)
{
    EXPECT_TRUE(m->sequencer().playPattern());
    EXPECT_FALSE(m->sequencer().playPattern());
    EXPECT_EQ(timer.activeCount(), 1);
    EXPECT_FALSE(m->sequencer().playSong()) << "nor a song beside it";
    EXPECT_EQ(timer.activeCount(), 1);
    m->sequencer().stopPattern();
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(m->sequencer().timerId(), 0);
    EXPECT_FALSE(m->sequencer().isPlaying());

    midi.clear();
    m->sequencer().stopPattern();  // nothing plays: only a reset
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{{MidiEvent::Reset, -1, 0}}));
}

TEST_F(Sequencer, QueuedPatternStartsAtTheBoundary)
{
    hits(5, 2, 0x8000);
    m->selectPattern(2);
    m->sequencer().playPattern();
    timer.advance(6 * 125);  // steps 0..5 of pattern 2
    // Selecting while a pattern plays only queues the new one; when nothing plays, the selection
    // takes effect at once.
    m->selectPattern(5);
    EXPECT_TRUE(m->sequencer().isPatternQueued());
    EXPECT_EQ(m->shownFirst(), 64) << "the window shows the queued pattern";
    EXPECT_EQ(m->sequencer().currentFirst(), 16) << "while pattern 2 goes on";
    // Ten of these periods finish pattern 2 with steps 22 to 31, the other two play 64 and 65.
    timer.advance(12 * 125);
    std::vector<int> want = range(16, 31);
    want.push_back(64);
    want.push_back(65);
    EXPECT_EQ(steps(SequencerEvent::PatternStepPlayed), want);
    // The switch is reported once, with the first step of the new pattern.
    EXPECT_EQ(steps(SequencerEvent::PatternSwitched), std::vector<int>{64});
    EXPECT_FALSE(m->sequencer().isPatternQueued());
    EXPECT_EQ(m->sequencer().currentFirst(), 64);
    EXPECT_EQ(m->sequencer().currentLast(), 79);
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{test::drumHit(38, 127), test::drumRelease(38)}));
}

TEST_F(Sequencer, StopMakesTheQueuedPatternCurrent)
{
    m->selectPattern(2);
    m->sequencer().playPattern();
    timer.advance(3 * 125);
    m->selectPattern(5);
    midi.clear();
    // Stopping doesn't wait for the pattern's end: the queued pattern takes over here, after only
    // three steps of pattern 2.
    m->sequencer().stopPattern();
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{{MidiEvent::Reset, -1, 0}}));
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_FALSE(m->sequencer().isPatternQueued());
    EXPECT_EQ(m->sequencer().currentFirst(), 64);
    EXPECT_EQ(m->sequencer().currentLast(), 79);
    played.clear();
    m->sequencer().playPattern();
    timer.advance(2 * 125);
    // Play begins at the new pattern's first step, not at the position where the old one was
    // stopped.
    EXPECT_EQ(steps(SequencerEvent::PatternStepPlayed), (std::vector<int>{64, 65}));
}

TEST_F(Sequencer, TempoChangeTakesEffectFromTheNextStep)
{
    m->sequencer().playPattern();
    // Leaves the clock 50 ms into the wait for step 1, so the tempo changes between two steps.
    timer.advance(175);  // step 0 at 125
    m->song().setTempo(60);
    EXPECT_EQ(m->song().wantedPeriod(), 250);
    EXPECT_TRUE(m->song().isDirty());
    timer.advance(1000 - 175);
    std::vector<std::int64_t> at;
    for (const Played &p : played)
        at.push_back(p.atMs);
    // Step 1 still comes at 250, as the old period had it; from there the steps are 250 ms apart.
    EXPECT_EQ(at, (std::vector<std::int64_t>{125, 250, 500, 750, 1000}));
    EXPECT_EQ(steps(SequencerEvent::PatternStepPlayed), range(0, 4)) << "the step count is not disturbed";
    // The timer with the new period takes the place of the old one, so there is still just one to
    // stop.
    EXPECT_EQ(timer.activeCount(), 1);
    EXPECT_EQ(timer.periodMs(m->sequencer().timerId()), 250);
    EXPECT_EQ(m->sequencer().timerPeriod(), 250);
    m->sequencer().stopPattern();
    EXPECT_EQ(timer.activeCount(), 0);
}

// A step is a quarter beat: 60000 / tempo / 4 ms, to the nearest integer.
// 48, 80 and 240 are the only tempos that land on a half; it goes to the
// even neighbour.
TEST(SequencerTempo, PeriodsRoundHalvesToEven)
{
    // Halves go both ways: 48 gives 312.5 and so 312, 80 gives 187.5 and so 188. 137 gives about
    // 109.49, just short of a half, and must stay at 109.
    const std::pair<int, int> cases[] = {
        {40, 375},  {41, 366},  {48, 312},  {60, 250},  {80, 188},  {96, 156},  {97, 155},  {100, 150},
        {120, 125}, {133, 113}, {137, 109}, {160, 94},  {175, 86},  {200, 75},  {240, 62},  {250, 60},
        {254, 59},  {255, 59},
    };
    for (auto [tempo, period] : cases)
        EXPECT_EQ(drumPeriodForTempo(tempo), period) << tempo;
}

TEST_F(Sequencer, SongPlaysItsListAndStopsOrLoops)
{
    hits(3, 0, 0x8000);
    hits(1, 1, 0x0001);
    // Entries are counted from 0 but hold pattern numbers from 1. The entries after these three
    // stay unset, which ends the song there.
    m->song().setSongEntry(0, 3);
    m->song().setSongEntry(1, 3);
    m->song().setSongEntry(2, 1);
    std::vector<int> song = range(32, 47), again = range(32, 47), last = range(0, 15);
    song.insert(song.end(), again.begin(), again.end());
    song.insert(song.end(), last.begin(), last.end());

    ASSERT_TRUE(m->sequencer().playSong());
    EXPECT_TRUE(m->sequencer().isSongPlaying());
    // Twelve periods more than the song's 48 steps, so any step played past the end would show up.
    timer.advance(60 * 125);
    EXPECT_EQ(steps(SequencerEvent::SongStepPlayed), song) << "48 steps, then the end";
    EXPECT_EQ(steps(SequencerEvent::SongEnded).size(), 1u);
    EXPECT_FALSE(m->sequencer().isSongPlaying());
    EXPECT_EQ(m->sequencer().timerId(), 0);
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(midi.events().back(), (MidiEvent{MidiEvent::Reset, -1, 0}));
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{test::drumHit(35, 127), test::drumRelease(35),
                                                           test::drumHit(35, 127), test::drumRelease(35),
                                                           test::drumHit(37, 127), test::drumRelease(37)}));

    played.clear();
    m->song().setLoop(true);
    ASSERT_TRUE(m->sequencer().playSong());
    // The 48 steps of the list and two more: with looping on, the first entry follows the last
    // without a gap.
    timer.advance(50 * 125);
    std::vector<int> looped = song;
    looped.push_back(32);
    looped.push_back(33);
    EXPECT_EQ(steps(SequencerEvent::SongStepPlayed), looped);
    EXPECT_TRUE(m->sequencer().isSongPlaying());
    midi.clear();
    m->sequencer().stopSong();
    EXPECT_FALSE(m->sequencer().isSongPlaying());
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(midi.events(), (std::vector<MidiEvent>{{MidiEvent::Reset, -1, 0}}));
}

TEST_F(Sequencer, FullSongEndsAfterTheHundredthPattern)
{
    // Patterns 100 down to 1 fill the whole list, so no empty entry marks the end.
    for (int i = 0; i < 100; ++i)
        m->song().setSongEntry(i, std::int16_t(100 - i));
    ASSERT_TRUE(m->sequencer().playSong());
    // A hundred periods more than the 1600 steps, to catch a read beyond the last entry.
    timer.advance(1700 * 125);
    const std::vector<int> played_ = steps(SequencerEvent::SongStepPlayed);
    ASSERT_EQ(played_.size(), 1600u);
    // The first entry is pattern 100, which starts at 99 * 16 = 1584; the last is pattern 1, which
    // ends at step 15.
    EXPECT_EQ(played_.front(), 1584);
    EXPECT_EQ(played_.back(), 15);
    EXPECT_FALSE(m->sequencer().isSongPlaying());
    EXPECT_EQ(timer.activeCount(), 0);
}

TEST_F(Sequencer, SongStartingWithAnEndMarkDoesNotPlay)
{
    // A file may hold 0, 5: the song window lists part 002, but there is
    // nothing to play from the first entry.
    m->song().setSongEntry(1, 5);
    // Entry 0 is still empty and counts as the end, so play is refused and no timer starts.
    EXPECT_FALSE(m->sequencer().playSong());
    EXPECT_FALSE(m->sequencer().isSongPlaying());
    EXPECT_EQ(timer.activeCount(), 0);
}
