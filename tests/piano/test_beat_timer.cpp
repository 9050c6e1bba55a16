// The beat on the real step timer while the window thread keeps sending it
// commands: steps stay on their grid, only percussion note-ons go out, and
// after unload nothing more is sent. Run under ThreadSanitizer in CI.

#include "piano/BeatPlayer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace velorin;
using namespace std::chrono_literals;

TEST(BeatOnTheStepTimer, CommandsRaceTicksWithoutLosingTheGrid)
{
    test::CaptureMidi capture;
    test::RecordingPrompts prompts;
    RealStepTimer timer;
    PianoMidi midi(capture, prompts);
    ASSERT_TRUE(midi.open());
    BeatPlayer beat(midi, timer);
    beat.load();
    beat.startStyle(2);  // 16 Beat, 100 ms
    const auto until = std::chrono::steady_clock::now() + 900ms;
    int n = 0;
    while (std::chrono::steady_clock::now() < until) {
        beat.control(BeatCommand(n++ % 4));  // intro, fill, pause, ending requests
        std::this_thread::sleep_for(3ms);
    }
    beat.unload();
    const auto timed = capture.timedMessages();
    ASSERT_GE(timed.size(), 4u);
    const auto first = timed.front().due;
    for (const auto &t : timed) {
        EXPECT_EQ(t.message & 0xFF, 0x99u);
        EXPECT_TRUE(t.dueGiven);
        const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(t.due - first).count();
        EXPECT_EQ(offset % 100000, 0) << "on the 100 ms grid";
    }
    const size_t after = capture.messages().size();
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(capture.messages().size(), after);
}

TEST(BeatOnTheStepTimer, AStyleChangeRetimesTheRunningTimer)
{
    test::CaptureMidi capture;
    test::RecordingPrompts prompts;
    RealStepTimer timer;
    PianoMidi midi(capture, prompts);
    ASSERT_TRUE(midi.open());
    BeatPlayer beat(midi, timer);
    beat.load();
    beat.startStyle(0);  // Disco, 170 ms
    std::this_thread::sleep_for(400ms);
    const auto before = std::chrono::steady_clock::now();
    beat.startStyle(2);  // 16 Beat, 100 ms, from its intro
    const auto after = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(350ms);
    beat.unload();
    EXPECT_EQ(timer.threadsStarted(), 1);

    // The new style's steps: the first one interval after the click, then
    // every interval.
    std::vector<std::chrono::steady_clock::time_point> steps;
    for (const auto &t : capture.timedMessages())
        if (t.due > before && (steps.empty() || steps.back() != t.due))
            steps.push_back(t.due);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_GE(steps[0], before + 100ms);
    EXPECT_LE(steps[0], after + 100ms);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_EQ((steps[i] - steps[0]) % 100ms, 0ms) << i;
}
