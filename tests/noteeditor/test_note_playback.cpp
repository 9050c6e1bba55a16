// Playback on a manual step timer: what each column sends, in order, on
// which channel, at which due time, and that nothing is left sounding.

#include "noteeditor/NotePlayback.h"
#include "noteeditor/NoteSong.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

std::vector<std::uint32_t> instrument(int channel, int program)
{
    return {0xB0u + std::uint32_t(channel), 0x20B0u + std::uint32_t(channel),
            0xC0u + std::uint32_t(channel) + (std::uint32_t(program) << 8)};
}

std::vector<std::uint32_t> join(std::initializer_list<std::vector<std::uint32_t>> parts)
{
    std::vector<std::uint32_t> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(playback.openDevice(MidiDefaultDevice), MidiOk);
        playback.setListener([this](const PlaybackEvent &e) { events.push_back(e); });
        midi.clear();
    }
    // Plays from `from` until the timer stops by itself.
    void playAll(int from = 0)
    {
        ASSERT_TRUE(playback.play(from));
        for (int i = 0; i < 2000 && playback.isPlaying(); ++i)
            timer.advance(playback.columnMs());
        EXPECT_FALSE(playback.isPlaying());
        EXPECT_EQ(timer.activeCount(), 0);
    }

    CaptureMidi midi;
    ManualStepTimer timer;
    NoteSong song;
    NotePlayback playback{midi, timer, song};
    std::vector<PlaybackEvent> events;
};

}  // namespace

TEST_F(Playback, HeldNotesSoundOnceAndAdjacentNotesReleaseFirst)
{
    // Track 1: a three-column note on row 67 (note 60), then empty.
    // Track 2: two adjacent notes on row 60 (note 67), program 5 for both.
    song.drawNote(0, 67, 0, 2, 0);
    song.drawNote(1, 60, 1, 1, 5);
    song.drawNote(1, 60, 2, 3, 5);
    playAll();
    EXPECT_EQ(midi.messages(), join({instrument(0, 0), {noteOn(0, 60, 127)},
                                     instrument(1, 5), {noteOn(1, 67, 127)},
                                     {noteOff(1, 67), noteOn(1, 67, 127)},
                                     {noteOff(0, 60)},
                                     {noteOff(1, 67)}}));
}

TEST_F(Playback, ProgramSentOnlyWhenItChanges)
{
    song.drawNote(0, 67, 0, 0, 3);
    song.drawNote(0, 67, 1, 1, 3);
    song.drawNote(0, 67, 2, 2, 9);
    playAll();
    EXPECT_EQ(midi.messages(), join({instrument(0, 3), {noteOn(0, 60, 127)},
                                     {noteOff(0, 60), noteOn(0, 60, 127)},
                                     instrument(0, 9), {noteOff(0, 60), noteOn(0, 60, 127)},
                                     {noteOff(0, 60)}}));
}

TEST_F(Playback, MutedTrackSendsNothingYetIsReleasedOnStop)
{
    song.drawNote(0, 67, 0, 5, 0);
    song.drawNote(1, 67, 0, 5, 0);
    playback.setMuted(1, true);
    ASSERT_TRUE(playback.play(0));
    timer.advance(125);
    for (std::uint32_t m : midi.messages())
        EXPECT_NE(m & 0x0F, 1u) << "track 2 is muted";
    // Track 1 muted while its note sounds: it stays sounding, then Stop
    // releases it (and track 2, which joined inside its held note).
    playback.setMuted(1, false);
    timer.advance(125);
    playback.setMuted(0, true);
    timer.advance(125);
    midi.clear();
    playback.stop();
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{noteOff(0, 60), noteOff(1, 60)}));
    EXPECT_EQ(timer.activeCount(), 0);
}

TEST_F(Playback, StepsAtColumnMsWithDueTimesAndStopsAfterTheLastColumn)
{
    song.drawNote(0, 67, 0, 0, 0);
    song.drawNote(0, 67, 47, 47, 0);
    playback.setTempo(120);
    ASSERT_TRUE(playback.play(0));
    timer.advance(124);
    EXPECT_TRUE(midi.messages().empty()) << "the first column sounds one step after Play";
    timer.advance(1);
    EXPECT_EQ(midi.timedMessages().size(), 4u);
    EXPECT_TRUE(midi.timedMessages().back().dueGiven);
    while (playback.isPlaying())
        timer.advance(125);
    // Columns 0..47 played, then one more step releases: 49 steps.
    EXPECT_EQ(timer.nowMs(), 49 * 125);
    ASSERT_EQ(events.size(), 49u);
    EXPECT_EQ(events[47].column, 47);
    EXPECT_EQ(events.back().kind, PlaybackEvent::Ended);
    const auto timed = midi.timedMessages();
    EXPECT_EQ(timed.back().message, noteOff(0, 60));
    EXPECT_EQ(timed.back().due - timed.front().due, std::chrono::milliseconds(48 * 125));
}

TEST_F(Playback, TempoChangeTakesEffectFromTheNextStep)
{
    song.drawNote(0, 67, 0, 30, 0);
    ASSERT_TRUE(playback.play(0));
    timer.advance(125);
    playback.setTempo(300);
    timer.advance(125);  // the step already waiting still comes at 125
    EXPECT_EQ(events.size(), 2u);
    timer.advance(50);
    EXPECT_EQ(events.size(), 3u);
    playback.stop();
}

TEST_F(Playback, DeviceListAndFailedOpen)
{
    CaptureMidi many(QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                 QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"),
                                 QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L")});
    NotePlayback other(many, timer, song);
    const auto list = other.deviceList();
    ASSERT_EQ(list.size(), 11u) << "MIDI Mapper and at most ten devices";
    EXPECT_EQ(list[0].name, QStringLiteral("MIDI Mapper"));
    EXPECT_EQ(list[0].id, -1);
    EXPECT_EQ(list[1].name, QStringLiteral("A"));
    many.failingOpen.insert(2);
    const int rc = other.openDevice(2);
    EXPECT_NE(rc, MidiOk);
    EXPECT_FALSE(other.isDeviceOpen());
    EXPECT_EQ(NotePlayback::openFailedText(rc), QStringLiteral("Couldn't open midi out, rc = ") + QString::number(rc));
}

// Choosing a device while playing: the old device's notes end there, and
// playback goes on, on the new device: the held note sounds again there
// with its program, and the rest follows.
TEST_F(Playback, DeviceChangeWhilePlayingGoesOnOnTheNewDevice)
{
    song.drawNote(0, 67, 0, 2, 5);  // held over the change
    song.drawNote(0, 67, 4, 4, 5);  // same program, on the new device
    song.drawNote(1, 60, 3, 3, 0);
    ASSERT_TRUE(playback.play(0));
    timer.advance(125);
    playback.noteOn(3, 10);  // an audition
    midi.clear();
    EXPECT_EQ(playback.openDevice(0), MidiOk);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(playback.deviceId(), 0);
    using E = MidiEvent;
    std::vector<MidiEvent> expected{{E::Short, -1, noteOff(0, 60)},
                                    {E::Reset, -1, 0},  // the audition too
                                    {E::Close, -1, 0},
                                    {E::Open, 0, 0}};
    for (std::uint32_t m : join({instrument(0, 5), {noteOn(0, 60, 127)}}))
        expected.push_back({E::Short, 0, m});
    EXPECT_EQ(midi.events(), expected);
    midi.clear();
    for (int i = 0; i < 6 && playback.isPlaying(); ++i)
        timer.advance(playback.columnMs());
    EXPECT_FALSE(playback.isPlaying()) << "the end of the song still stops it";
    expected.clear();
    for (std::uint32_t m : join({{noteOff(0, 60)}, instrument(1, 0), {noteOn(1, 67, 127)},  // column 3
                                 {noteOn(0, 60, 127)}, {noteOff(1, 67)},                     // column 4
                                 {noteOff(0, 60)}}))
        expected.push_back({E::Short, 0, m});
    EXPECT_EQ(midi.events(), expected) << "nothing more on the old device, the rest on the new";
    EXPECT_EQ(events.back().kind, PlaybackEvent::Ended);
}

// A device that fails to open while playing: the steps go on, silent, and
// the next device chosen plays.
TEST_F(Playback, FailedDeviceChangeWhilePlayingKeepsTheSteps)
{
    song.drawNote(0, 67, 0, 9, 0);
    midi.failingOpen.insert(0);
    ASSERT_TRUE(playback.play(0));
    timer.advance(125);
    EXPECT_NE(playback.openDevice(0), MidiOk);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_FALSE(playback.isDeviceOpen());
    const auto before = events.size();
    timer.advance(playback.columnMs());
    EXPECT_EQ(events.size(), before + 1) << "the cursor still moves";
    playback.stop();
}
