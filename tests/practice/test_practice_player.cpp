// A practice run on the step timer and a MIDI handle: what reaches the
// device and when, and what the window is told.

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "PracticeFixtures.h"
#include "practice/PracticePlayer.h"
#include "sound/ManualStepTimer.h"

#include <gtest/gtest.h>

namespace velorin {
namespace {

using namespace std::chrono_literals;

class PracticePlayerTest : public testing::Test {
protected:
    PracticePlayerTest() : player(capture, timer) { EXPECT_EQ(player.openDevice(MidiDefaultDevice), MidiOk); }

    // Note-ons that reached the device, with their due times from the start.
    std::vector<test::Sent> noteOns(MidiClock::time_point epoch) const
    {
        std::vector<test::Sent> out;
        for (const test::TimedMessage &m : capture.timedMessages())
            if ((m.message & 0xF0) == 0x90 && (m.message >> 16) > 0)
                out.push_back({m.message, std::chrono::duration<double, std::milli>(m.due - epoch).count()});
        return out;
    }
    MidiClock::time_point now() const { return timer.dueTime(0); }

    test::CaptureMidi capture;
    ManualStepTimer timer;
    PracticePlayer player;
};

TEST_F(PracticePlayerTest, WaitModeHoldsTheAccompanimentUntilTheKeyAndSendsItDueThen)
{
    const PracticeSong song(test::scale(), 0);
    PracticeSettings settings;
    ASSERT_TRUE(player.start(song, settings));
    const auto epoch = now();
    EXPECT_EQ(player.currentStep(), 0);
    EXPECT_EQ(player.nextStep(), 1);

    timer.advance(1000);
    EXPECT_TRUE(noteOns(epoch).empty());
    player.press(61, now());  // wrong: nothing moves
    timer.advance(5);
    EXPECT_EQ(player.currentStep(), 0);
    player.press(60, now() - 2ms);
    timer.advance(5);
    EXPECT_EQ(player.currentStep(), 1);
    EXPECT_EQ(player.nextStep(), 2);
    ASSERT_EQ(noteOns(epoch).size(), 1u);
    EXPECT_EQ(noteOns(epoch)[0], (test::Sent{test::noteOn(4, 48, 80), 1003})) << "due at the key's own time";

    const auto events = player.takeEvents();
    std::vector<PracticeEvent::Kind> kinds;
    for (const PracticeEvent &e : events)
        kinds.push_back(e.kind);
    using K = PracticeEvent::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::StepChanged, K::Judged, K::Judged, K::StepChanged}));
    EXPECT_EQ(events[1].result.judgement, NoteJudgement::Wrong);
    EXPECT_EQ(events[2].result.judgement, NoteJudgement::Right);
    EXPECT_EQ(events[3].step, 1);

    player.stop();
    EXPECT_FALSE(player.isRunning());
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(capture.messages().back(), test::noteOff(4, 48)) << "stop ends the notes the run started";
    EXPECT_EQ(player.takeEvents().back().kind, PracticeEvent::Ended);
}

TEST_F(PracticePlayerTest, PlayAlongTakesTheSpeedAtTheNextTickAndEndsByItself)
{
    const PracticeSong song(test::scale(), 0);
    PracticeSettings settings;
    settings.mode = PracticeMode::PlayAlong;
    settings.countIn = false;
    ASSERT_TRUE(player.start(song, settings));
    const auto epoch = now();
    timer.advance(1000);
    player.setSpeed(50);
    timer.advance(PracticePlayer::TickMs);
    // The second bass note, 995 ms of the song after the change at 1005,
    // now lasting twice as long.
    timer.advance(1985);
    ASSERT_EQ(noteOns(epoch).size(), 1u);
    timer.advance(5);
    ASSERT_EQ(noteOns(epoch).size(), 2u);
    EXPECT_EQ(noteOns(epoch)[1], (test::Sent{test::noteOn(4, 43, 80), 2995}));

    timer.advance(10000);
    EXPECT_FALSE(player.isRunning()) << "the song played out";
    EXPECT_EQ(timer.activeCount(), 0);
    const auto events = player.takeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].kind, PracticeEvent::PassEnded);
    EXPECT_EQ(events.back().kind, PracticeEvent::Ended);
    EXPECT_EQ(events[events.size() - 2].summary.missed, 8);
}

TEST_F(PracticePlayerTest, AKeyChangeIsTakenBeforeTheKeysOfItsTickAndEndsWithTheRun)
{
    const PracticeSong song(test::scale(), 0);
    ASSERT_TRUE(player.start(song, {}));
    timer.advance(100);
    player.setShift(-12);
    player.press(48, now());  // C an octave down, pressed before a tick took the change
    timer.advance(PracticePlayer::TickMs);
    EXPECT_EQ(player.currentStep(), 1);
    auto events = player.takeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1].result.judgement, NoteJudgement::Right);
    EXPECT_EQ(events[1].result.pitch, 48);

    player.start(song, {});
    EXPECT_EQ(player.shift(), 0) << "a new run starts as the song was made";
    timer.advance(PracticePlayer::TickMs);
    player.press(60, now());
    timer.advance(PracticePlayer::TickMs);
    EXPECT_EQ(player.currentStep(), 1);
}

TEST_F(PracticePlayerTest, NothingToPlayStartsNothing)
{
    Score drums;
    drums.parts.push_back(test::partOf("鼓", 0, {{0, 1, 36}}, true));
    drums.normalise();
    EXPECT_FALSE(player.start(PracticeSong(drums, 0), {}));
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_FALSE(player.isRunning());
}

}  // namespace
}  // namespace velorin
