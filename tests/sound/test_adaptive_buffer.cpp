// The output buffer's size as the stream behaves: one step per drop-out, a
// second's pause between steps, near misses count when they come back, a
// clean minute with room to spare brings it back down, a pinned size never
// moves.

#include "sound/AdaptiveBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velorin;
using namespace std::chrono_literals;
using Clock = AdaptiveBuffer::Clock;

namespace {

constexpr int Rate = 44100;

// Writes every 10 ms from `at` for `span`, each finding `queued` ahead of the
// device; the first size asked for (0: none), with `at` moved to that write.
int writeFor(AdaptiveBuffer &buffer, Clock::time_point &at, Clock::duration span, std::chrono::microseconds queued)
{
    for (const Clock::time_point end = at + span; at < end;) {
        at += 10ms;
        if (const int asked = buffer.wrote(at, queued))
            return asked;
    }
    return 0;
}

}  // namespace

TEST(AdaptiveBuffer, GrowsOneStepPerTroubleWithAPauseBetween)
{
    AdaptiveBuffer buffer(Rate, AdaptiveBuffer::SmallestFrames, true);
    const Clock::time_point t0{};
    EXPECT_EQ(buffer.underrun(t0 + 1s), 661);
    // The server has not answered yet: nothing more is asked.
    EXPECT_EQ(buffer.underrun(t0 + 3s), 0);
    buffer.answered();
    EXPECT_EQ(buffer.frames(), 661);
    EXPECT_EQ(buffer.underrun(t0 + 3s), 991);
    buffer.answered();
    // The same stall showing again within the second is one step, not two.
    EXPECT_EQ(buffer.underrun(t0 + 3s + 500ms), 0);
    EXPECT_EQ(buffer.wrote(t0 + 3s + 900ms, 0us), 0);
    EXPECT_EQ(buffer.frames(), 991);
    EXPECT_EQ(buffer.underrun(t0 + 4s + 1ms), 1486);
}

TEST(AdaptiveBuffer, NearMissesThatComeBackGrowItBeforeItRunsDry)
{
    // Below an eighth of the buffer (and under 1 ms for the smallest) still
    // queued at a write is a near miss; the third moment of them within ten
    // seconds grows the buffer.
    struct Case {
        int frames;
        std::chrono::microseconds queued;
        bool grows;
    } cases[] = {
        {441, 1200us, true},   {441, 1300us, false},  // an eighth of 10 ms
        {200, 900us, true},    {200, 1100us, false},  // a small buffer still gets 1 ms
        {4410, 12000us, true}, {4410, 13000us, false},
        {441, -3000us, true},  // already late
    };
    for (const Case &c : cases) {
        AdaptiveBuffer buffer(Rate, c.frames, true);
        const Clock::time_point t0 = Clock::time_point{} + 10s;
        EXPECT_EQ(buffer.wrote(t0, c.queued), 0);
        EXPECT_EQ(buffer.wrote(t0 + 3s, c.queued), 0);
        const int asked = buffer.wrote(t0 + 6s, c.queued);
        EXPECT_EQ(asked != 0, c.grows) << c.frames << " frames, " << c.queued.count() << " us queued";
        if (c.grows) {
            EXPECT_EQ(asked, AdaptiveBuffer::nextStep(c.frames));
        }
    }
}

TEST(AdaptiveBuffer, OneBusyMomentIsNoReasonToGrow)
{
    // Writes that missed narrowly, at these moments (ms); does the buffer grow?
    struct Case {
        const char *what;
        std::vector<int> ms;
        bool grows;
    } cases[] = {
        {"one stall, missed at write after write", {0, 5, 10, 20, 40, 80, 160, 240}, false},
        {"two busy moments", {0, 4000}, false},
        {"three, but over more than ten seconds", {0, 5000, 10500}, false},
        {"three within ten seconds", {0, 4000, 9000}, true},
        {"missing narrowly on and on", {0, 100, 200, 300, 400, 500, 600}, true},
    };
    for (const Case &c : cases) {
        AdaptiveBuffer buffer(Rate, AdaptiveBuffer::SmallestFrames, true);
        bool grew = false;
        for (int ms : c.ms)
            grew = grew || buffer.wrote(Clock::time_point{} + 10s + std::chrono::milliseconds(ms), 500us) != 0;
        EXPECT_EQ(grew, c.grows) << c.what;
        EXPECT_EQ(buffer.frames(), c.grows ? 661 : AdaptiveBuffer::SmallestFrames) << c.what;
    }
}

TEST(AdaptiveBuffer, ACleanMinuteWithRoomToSpareBringsItBackDown)
{
    // A size learned on a busy day: 991 frames, 22.5 ms.
    AdaptiveBuffer buffer(Rate, 991, true);
    Clock::time_point at = Clock::time_point{} + 10s;
    // 661 frames holds a third less: of 14 ms queued at every write it
    // would have had 9.3 ms, well over its bar of 1.9 ms. Not before the
    // minute is over.
    EXPECT_EQ(writeFor(buffer, at, 59s, 14ms), 0);
    EXPECT_EQ(writeFor(buffer, at, 2s, 14ms), 661);
    buffer.answered();
    // At 661 the queue is lower; 7 ms would leave 441 frames 4.7 ms.
    EXPECT_EQ(writeFor(buffer, at, 61s, 7ms), 441);
    buffer.answered();
    // Never below the smallest.
    EXPECT_EQ(writeFor(buffer, at, 5min, 9ms), 0);
    EXPECT_EQ(buffer.frames(), AdaptiveBuffer::SmallestFrames);
}

TEST(AdaptiveBuffer, ItStaysWhereTheSmallerSizeWouldNotHaveHeld)
{
    AdaptiveBuffer buffer(Rate, 661, true);
    Clock::time_point at = Clock::time_point{} + 10s;
    // The writes found 9 ms, one of them late with 3.5 ms (above 661's bar
    // of 1.9 ms): 441 frames holds a third of those 9 ms less and would
    // have had 0.5 ms then, under its bar of 1.25 ms.
    EXPECT_EQ(writeFor(buffer, at, 30s, 9ms), 0);
    EXPECT_EQ(buffer.wrote(at += 10ms, 3500us), 0);
    EXPECT_EQ(writeFor(buffer, at, 31s, 9ms), 0);
    // The next minute had room: now it shrinks.
    EXPECT_EQ(writeFor(buffer, at, 61s, 9ms), 441);

    // A near miss starts the minute over.
    AdaptiveBuffer again(Rate, 661, true);
    at = Clock::time_point{} + 10s;
    EXPECT_EQ(writeFor(again, at, 50s, 9ms), 0);
    EXPECT_EQ(again.wrote(at += 10ms, 1ms), 0);
    EXPECT_EQ(writeFor(again, at, 59s, 9ms), 0);
    EXPECT_EQ(writeFor(again, at, 2s, 9ms), 441);
}

TEST(AdaptiveBuffer, ADropOutSoonAfterAShrinkDoublesTheWaitForTheNext)
{
    AdaptiveBuffer buffer(Rate, 661, true);
    Clock::time_point at = Clock::time_point{} + 10s;
    EXPECT_EQ(writeFor(buffer, at, 61s, 9ms), 441);
    buffer.answered();
    at += 10s;
    EXPECT_EQ(buffer.underrun(at), 661);
    buffer.answered();
    // Two clean minutes now, then four after the next drop-out.
    EXPECT_EQ(writeFor(buffer, at, 119s, 9ms), 0);
    EXPECT_EQ(writeFor(buffer, at, 2s, 9ms), 441);
    buffer.answered();
    EXPECT_EQ(buffer.underrun(at += 30s), 661);
    buffer.answered();
    EXPECT_EQ(writeFor(buffer, at, 239s, 9ms), 0);
    EXPECT_EQ(writeFor(buffer, at, 2s, 9ms), 441);
    buffer.answered();
    // A drop-out long after a shrink is new trouble: the wait stays.
    EXPECT_EQ(writeFor(buffer, at, 10min, 5ms), 0);
    EXPECT_EQ(buffer.underrun(at), 661);
    buffer.answered();
    EXPECT_EQ(writeFor(buffer, at, 241s, 9ms), 441);
}

TEST(AdaptiveBuffer, APinnedSizeNeverMovesAndGrowthStopsAtTheLargest)
{
    AdaptiveBuffer pinned(Rate, 1024, false);
    EXPECT_EQ(pinned.underrun(Clock::time_point{} + 5s), 0);
    EXPECT_EQ(pinned.wrote(Clock::time_point{} + 9s, 0us), 0);
    Clock::time_point at = Clock::time_point{} + 10s;
    EXPECT_EQ(writeFor(pinned, at, 3min, 20ms), 0);
    EXPECT_EQ(pinned.frames(), 1024);

    AdaptiveBuffer large(Rate, AdaptiveBuffer::LargestFrames - 1, true);
    EXPECT_EQ(large.underrun(Clock::time_point{} + 1s), AdaptiveBuffer::LargestFrames);
    large.answered();
    EXPECT_EQ(large.underrun(Clock::time_point{} + 5s), 0);
    EXPECT_EQ(large.frames(), AdaptiveBuffer::LargestFrames);
}
