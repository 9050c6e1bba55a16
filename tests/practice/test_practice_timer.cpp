// A practice run on the real step timer while keys come from another
// thread (the ThreadSanitizer run's pick): it plays out and reports every
// key once, whatever the timing.

#include "CaptureMidi.h"
#include "PracticeFixtures.h"
#include "practice/PracticePlayer.h"

#include <gtest/gtest.h>

#include <thread>

namespace velorin {
namespace {

TEST(PracticeTimer, KeysFromAnotherThreadAreEachJudgedOnce)
{
    Score score = test::scale();
    score.tempos = {{Beats(), 480}};  // the scale in a second
    score.normalise();
    const PracticeSong song(score, 0);
    test::CaptureMidi capture;
    RealStepTimer timer;
    PracticePlayer player(capture, timer);
    ASSERT_EQ(player.openDevice(MidiDefaultDevice), MidiOk);
    PracticeSettings settings;
    settings.mode = PracticeMode::PlayAlong;
    settings.countIn = false;
    ASSERT_TRUE(player.start(song, settings));
    const auto start = MidiClock::now();

    std::vector<PracticeEvent> events;
    const int pitches[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int k = 0; k < 8; ++k) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(125 * k));
        player.press(pitches[k], MidiClock::now());
        if (k == 2)
            player.press(50, MidiClock::now());
        for (const PracticeEvent &e : player.takeEvents())
            events.push_back(e);
    }
    for (int wait = 0; wait < 500 && player.isRunning(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(player.isRunning());
    for (const PracticeEvent &e : player.takeEvents())
        events.push_back(e);

    int judged = 0, wrong = 0;
    for (const PracticeEvent &e : events) {
        judged += e.kind == PracticeEvent::Judged;
        wrong += e.kind == PracticeEvent::Judged && e.result.judgement == NoteJudgement::Wrong;
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, PracticeEvent::Ended);
    EXPECT_GE(wrong, 1) << "a key of no note of the song";
    EXPECT_EQ(judged - wrong, 8) << "each note of the song judged once";
}

}  // namespace
}  // namespace velorin
