// The output buffer's size as the stream behaves: one step per trouble, a
// second's pause between steps, a near miss counts as trouble, a pinned
// size never moves.

#include "sound/AdaptiveBuffer.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace std::chrono_literals;
using Clock = AdaptiveBuffer::Clock;

namespace {

constexpr int Rate = 44100;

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

TEST(AdaptiveBuffer, ANearMissGrowsItBeforeItRunsDry)
{
    // Below an eighth of the buffer (and under 1 ms for the smallest) still
    // queued at a write is a near miss.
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
        const int asked = buffer.wrote(Clock::time_point{} + 10s, c.queued);
        EXPECT_EQ(asked != 0, c.grows) << c.frames << " frames, " << c.queued.count() << " us queued";
        if (c.grows) {
            EXPECT_EQ(asked, AdaptiveBuffer::nextStep(c.frames));
        }
    }
}

TEST(AdaptiveBuffer, APinnedSizeNeverMovesAndGrowthStopsAtTheLargest)
{
    AdaptiveBuffer pinned(Rate, 1024, false);
    EXPECT_EQ(pinned.underrun(Clock::time_point{} + 5s), 0);
    EXPECT_EQ(pinned.wrote(Clock::time_point{} + 9s, 0us), 0);
    EXPECT_EQ(pinned.frames(), 1024);

    AdaptiveBuffer large(Rate, AdaptiveBuffer::LargestFrames - 1, true);
    EXPECT_EQ(large.underrun(Clock::time_point{} + 1s), AdaptiveBuffer::LargestFrames);
    large.answered();
    EXPECT_EQ(large.underrun(Clock::time_point{} + 5s), 0);
    EXPECT_EQ(large.frames(), AdaptiveBuffer::LargestFrames);
}
