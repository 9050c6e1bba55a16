// The voices on the real step timer, stepping on its threads while this
// (the window) thread presses their buttons: an off button leaves nothing
// sounding on its channel however the steps fall, and nothing is sent once
// the voices stop. Run under ThreadSanitizer with the other timer tests.

#include "CaptureMidi.h"
#include "sound/StepTimer.h"
#include "stage/Accompaniment.h"
#include "stage/ChordNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using namespace velorin;
using velorin::test::CaptureMidi;
using namespace std::chrono_literals;

namespace {

// The notes a channel's messages leave sounding, in send order.
std::set<int> sounding(const std::vector<std::uint32_t> &messages, int channel)
{
    std::set<int> notes;
    for (std::uint32_t m : messages) {
        if ((m & 0x0f) != std::uint32_t(channel))
            continue;
        const int note = int((m >> 8) & 0x7f);
        if ((m & 0xf0) == 0x90 && (m >> 16) != 0)
            notes.insert(note);
        else if ((m & 0xf0) == 0x80 || (m & 0xf0) == 0x90)
            notes.erase(note);
    }
    return notes;
}

}  // namespace

TEST(AccompanimentOnTheStepTimer, OffButtonsLeaveNothingSoundingAndStopEndsTheSteps)
{
    xz::FillChordNames();
    CaptureMidi capture;
    MidiOut out(&capture);
    ASSERT_TRUE(out.OpenDevice(0));
    NotePlayer player(out);
    RealStepTimer timer;
    Accompaniment accomp(out, player, timer);
    accomp.tempoButton(6);  // 100 ms steps

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        player.onRepeatTick(false);
        accomp.chordButton(2 + round);
        accomp.beatButton(1 + round);
        std::this_thread::sleep_for(round * 37ms + 230ms);  // the off buttons land anywhere in a step
        accomp.chordOff();
        accomp.beatOff();
        const auto messages = capture.messages();
        EXPECT_TRUE(sounding(messages, Accompaniment::ChordChannel).empty());
        EXPECT_TRUE(sounding(messages, Accompaniment::BeatChannel).empty());
    }
    // The voices did play: a step's notes are on both channels.
    const auto messages = capture.messages();
    for (int channel : {Accompaniment::ChordChannel, Accompaniment::BeatChannel})
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [channel](std::uint32_t m) {
            return (m & 0xff) == 0x90u + std::uint32_t(channel);
        })) << channel;

    accomp.chordButton(2);
    accomp.beatButton(1);
    std::this_thread::sleep_for(150ms);
    accomp.stop();
    EXPECT_EQ(timer.activeCount(), 0);
    const std::size_t sent = capture.messages().size();
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(capture.messages().size(), sent);
}

TEST(AccompanimentOnTheStepTimer, TempoButtonsRetimeTheRunningVoices)
{
    // The chord counts its new step from the button, the beat takes it at
    // its next step; both keep their timers.
    xz::FillChordNames();
    CaptureMidi capture;
    MidiOut out(&capture);
    ASSERT_TRUE(out.OpenDevice(0));
    NotePlayer player(out);
    RealStepTimer timer;
    Accompaniment accomp(out, player, timer);
    accomp.tempoButton(6);  // 100 ms steps
    accomp.chordButton(2);
    accomp.beatButton(1);
    const int chord = accomp.chordTimerId(), beat = accomp.beatTimerId();
    const int started = timer.threadsStarted();
    std::this_thread::sleep_for(250ms);
    const auto before = MidiClock::now();
    accomp.tempoButton(5);  // 150 ms steps
    const auto after = MidiClock::now();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(accomp.chordTimerId(), chord);
    EXPECT_EQ(accomp.beatTimerId(), beat);
    EXPECT_EQ(accomp.beatIntervalMs(), 150);
    accomp.stop();
    EXPECT_EQ(timer.threadsStarted(), started);

    // The chord's notes (a new key every step): 100 ms apart, the first
    // after the button one new step after it, then 150 ms apart.
    std::vector<MidiClock::time_point> steps;
    for (const auto &t : capture.timedMessages())
        if ((t.message & 0xFF) == 0x90u + std::uint32_t(Accompaniment::ChordChannel) && t.dueGiven)
            steps.push_back(t.due);
    const auto first = std::find_if(steps.begin(), steps.end(), [&](auto due) { return due > before; });
    ASSERT_NE(first, steps.begin());
    ASSERT_GE(steps.end() - first, 3);
    for (auto it = steps.begin() + 1; it != first; ++it)
        EXPECT_EQ(*it - *(it - 1), 100ms);
    EXPECT_GE(*first, before + 150ms);
    EXPECT_LE(*first, after + 150ms);
    for (auto it = first + 1; it != steps.end(); ++it)
        EXPECT_EQ(*it - *(it - 1), 150ms);
}
