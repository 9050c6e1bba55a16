// A timeline played on the step timer: every message at its own time,
// however the ticks fall; the position moves on; the end and a stop both
// leave no note sounding, and a stop sends nothing more.
#include "noteeditor/TimelinePlayer.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

std::uint32_t on(int key) { return 0x90u | std::uint32_t(key) << 8 | 100u << 16; }
std::uint32_t off(int key) { return 0x80u | std::uint32_t(key) << 8; }

MidiTimeline tune()
{
    MidiTimeline t;
    t.events = {{0, 0xC0u | 40u << 8}, {0, on(60)}, {333, off(60)}, {333, on(62)}, {1001, off(62)}, {1001, on(64)}, {1500, off(64)}};
    t.endMs = 1500;
    return t;
}

std::int64_t msOf(MidiClock::time_point due) { return std::chrono::duration_cast<std::chrono::milliseconds>(due.time_since_epoch()).count(); }

}  // namespace

TEST(TimelinePlayer, SendsEachMessageAtItsTimeAndEnds)
{
    CaptureMidi midi;
    ManualStepTimer timer;
    TimelinePlayer player(midi, timer);
    ASSERT_EQ(player.openDevice(0), MidiOk);
    EXPECT_FALSE(player.start(MidiTimeline()));
    ASSERT_TRUE(player.start(tune()));
    EXPECT_TRUE(player.isPlaying());
    timer.advance(700);
    EXPECT_NEAR(double(player.positionMs()), 700, TimelinePlayer::TickMs);
    timer.advance(1000);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.positionMs(), -1);

    std::vector<std::pair<std::int64_t, std::uint32_t>> sent;
    for (const TimedMessage &m : midi.timedMessages()) {
        EXPECT_TRUE(m.dueGiven);
        sent.push_back({msOf(m.due), m.message});
    }
    std::vector<std::pair<std::int64_t, std::uint32_t>> want;
    for (const MidiTimelineEvent &e : tune().events)
        want.push_back({e.ms, e.message});
    EXPECT_EQ(sent, want);
}

TEST(TimelinePlayer, AStopEndsItsNotesAndSendsNothingMore)
{
    CaptureMidi midi;
    ManualStepTimer timer;
    TimelinePlayer player(midi, timer);
    ASSERT_EQ(player.openDevice(0), MidiOk);
    ASSERT_TRUE(player.start(tune()));
    timer.advance(400);  // the 62 sounds
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    const std::size_t sent = midi.messages().size();
    timer.advance(2000);
    EXPECT_EQ(midi.messages().size(), sent);
    // The device was told to release the handle's notes: nothing hangs.
    bool reset = false;
    for (const MidiEvent &e : midi.events())
        reset = reset || e.kind == MidiEvent::Reset;
    EXPECT_TRUE(reset);
}
