// The drum sequencer on the real step timer (run under ThreadSanitizer in
// CI): the window thread edits the song while steps play, stops race tempo
// changes that replace the timer, and a song ends on the timer thread.

#include "drummachine/DrumMachine.h"
#include "sound/StepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace velorin;
using velorin::test::CaptureMidi;
using namespace std::chrono_literals;

namespace {

template <typename Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct RealRig {
    CaptureMidi midi;
    RealStepTimer timer;
    std::unique_ptr<DrumMachine> m = std::make_unique<DrumMachine>(midi, timer);
    std::atomic<int> steps{0};
    std::atomic<int> songEnded{0};

    RealRig()
    {
        EXPECT_TRUE(m->sequencer().startDevice().ok());
        m->sequencer().setListener([this](const SequencerEvent &e) {
            if (e.kind == SequencerEvent::SongEnded)
                songEnded.fetch_add(1);
            else if (e.kind != SequencerEvent::PatternSwitched)
                steps.fetch_add(1);
        });
    }
    ~RealRig() { m.reset(); }
};

}  // namespace

TEST(SequencerTimer, EditsWhilePlayingNeverTearAHit)
{
    RealRig rig;
    DrumMachine &m = *rig.m;
    m.song().setTempo(255);  // 59 ms steps
    for (int t = 0; t < 16; t += 3)
        m.toggleCell(0, t);
    ASSERT_TRUE(m.sequencer().playPattern());

    // The window thread: paint cells, turn instrument and volume controls,
    // change the tempo and the pattern while the timer thread plays.
    std::thread window([&m] {
        std::mt19937 rng(7);
        const auto end = std::chrono::steady_clock::now() + 900ms;
        while (std::chrono::steady_clock::now() < end) {
            const int track = int(rng() % 16);
            m.toggleCell(int(rng() % 16), track);
            m.setTrackInst(track, 35 + int(rng() % 47));
            m.setTrackVol(track, int(rng() % 128));
            if (rng() % 50 == 0)
                m.song().setTempo(250 + int(rng() % 6));
            if (rng() % 80 == 0)
                m.selectPattern(1 + int(rng() % 3));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    window.join();
    m.sequencer().stopPattern();
    EXPECT_EQ(rig.timer.activeCount(), 0);
    EXPECT_GE(rig.steps.load(), 10);

    // Every hit is a whole channel-10 note-on followed by the release of its key.
    const auto messages = rig.midi.messages();
    ASSERT_EQ(messages.size() % 2, 1u);  // the program change first
    EXPECT_EQ(messages[0], DrumProgramChange);
    for (std::size_t i = 1; i + 1 < messages.size(); i += 2) {
        const std::uint32_t on = messages[i], off = messages[i + 1];
        const int key = int((on >> 8) & 0xFF), vel = int(on >> 16);
        ASSERT_EQ(on, test::drumHit(key, vel)) << i;
        ASSERT_GE(key, 35);
        ASSERT_LE(key, 81);
        ASSERT_LE(vel, 127);
        ASSERT_EQ(off, test::drumRelease(key)) << i;
    }
}

TEST(SequencerTimer, StopCatchesATimerReplacingItself)
{
    RealRig rig;
    DrumMachine &m = *rig.m;
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(m.sequencer().playPattern());
        m.song().setTempo(254 + round % 2);  // 59 / 60 ms: the first step replaces the timer
        // Stop near the first step, where the step routine kills its timer
        // and starts the successor.
        std::this_thread::sleep_for(std::chrono::microseconds(57000 + rng() % 5000));
        m.sequencer().stopPattern();
        ASSERT_EQ(rig.timer.activeCount(), 0) << "round " << round;
        ASSERT_EQ(m.sequencer().timerId(), 0);
    }
    const int after = rig.steps.load();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(rig.steps.load(), after) << "no step after the last stop";
}

TEST(SequencerTimer, SongEndsOnTheTimerThread)
{
    RealRig rig;
    DrumMachine &m = *rig.m;
    m.song().setTempo(255);
    m.toggleCell(15, 0);
    m.song().setSongEntry(0, 1);
    ASSERT_TRUE(m.sequencer().playSong());
    ASSERT_TRUE(waitFor([&] { return !m.sequencer().isSongPlaying(); }));
    EXPECT_EQ(rig.songEnded.load(), 1);
    EXPECT_EQ(rig.steps.load(), 16);
    EXPECT_EQ(m.sequencer().timerId(), 0);
    EXPECT_TRUE(waitFor([&] { return rig.timer.activeCount() == 0; }));
    m.sequencer().stopSong();  // the window's Stop arriving late is harmless
    EXPECT_EQ(rig.timer.activeCount(), 0);
}

TEST(SequencerTimer, TempoChangeRetimesTheRunningTimerOnItsGrid)
{
    RealRig rig;
    DrumMachine &m = *rig.m;
    m.song().setTempo(240);  // 62 ms steps
    for (int step = 0; step < 16; ++step)
        m.toggleCell(step, 0);
    ASSERT_TRUE(m.sequencer().playPattern());
    const int id = m.sequencer().timerId();
    ASSERT_TRUE(waitFor([&] { return rig.steps.load() >= 2; }));
    m.song().setTempo(150);  // 100 ms steps
    ASSERT_TRUE(waitFor([&] { return rig.steps.load() >= 6; }));
    EXPECT_EQ(m.sequencer().timerId(), id);
    m.sequencer().stopPattern();
    EXPECT_EQ(rig.timer.threadsStarted(), 1);

    // The hits' due times: 62 ms apart, then 100 ms apart from the step that
    // saw the change, never a gap counted from the moment of the change.
    std::vector<MidiClock::time_point> hits;
    for (const auto &t : rig.midi.timedMessages())
        if ((t.message & 0xFF) == 0x99)
            hits.push_back(t.due);
    ASSERT_GE(hits.size(), 6u);
    int fast = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        const auto gap = hits[i] - hits[i - 1];
        if (gap == 62ms) {
            EXPECT_EQ(fast, int(i) - 1) << "no fast step after the change";
            ++fast;
        } else {
            EXPECT_EQ(gap, 100ms) << i;
        }
    }
    EXPECT_GE(fast, 1);
    EXPECT_LT(fast, int(hits.size()) - 1);
}
