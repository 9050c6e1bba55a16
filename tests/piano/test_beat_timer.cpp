// The beat on the real step timer while the window thread keeps sending it
// commands: steps stay on their grid, only percussion note-ons go out, and
// after unload nothing more is sent. Run under ThreadSanitizer in CI.

#include "piano/BeatPlayer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>
#include <thread>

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
