// The scheduler between senders and the synth, with a target that records
// at which frame each message was applied: messages go before the block
// holding their due time, late ones at the next block, none lost or reordered.

#include "sound/EventScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <utility>
#include <vector>

using namespace velorin;
using namespace std::chrono_literals;
using Clock = EventScheduler::Clock;

namespace {

// At this rate one ms is exactly one 64-frame block.
constexpr int Rate = 64000;
constexpr int Block = EventScheduler::BlockFrames;

struct Recorder : EventScheduler::Target {
    long long position = 0;
    std::vector<std::pair<long long, std::uint32_t>> applied;   // frame, message
    void apply(std::uint32_t message) override { applied.emplace_back(position, message); }
    void render(int, int frames) override { position += frames; }
};

const Clock::time_point T0 = Clock::time_point{} + 1000s;

TEST(EventScheduler, AppliesEachMessageBeforeTheBlockHoldingItsTime)
{
    EventScheduler scheduler(Rate, 2ms);
    Recorder target;
    // due + 2 ms latency, in frames from T0: 128 + 10, 128 + 100, 128 + 64 * 5.
    scheduler.post(1, T0 + 10us * 1000 / 64);
    scheduler.post(2, T0 + 100us * 1000 / 64);
    scheduler.post(3, T0 + 5ms);
    // Equal due times keep the order they were posted in.
    scheduler.post(0x80, T0 + 7ms);
    scheduler.post(0x90, T0 + 7ms);
    for (int call = 0; call < 10; ++call)
        scheduler.render(target, 256, T0 + call * 4ms, EventScheduler::Anchor::Exact);
    const std::vector<std::pair<long long, std::uint32_t>> expected = {
        {128, 1}, {192, 2}, {448, 3}, {576, 0x80}, {576, 0x90}};
    EXPECT_EQ(target.applied, expected);
    EXPECT_EQ(scheduler.lateCount(), 0u);
}

TEST(EventScheduler, AMessageGoesInWithTheCallWhereItsBlockBegins)
{
    // Calls of 100 frames: the synth computes the block 64..127 whole during
    // the first call, so a message at frame 110 must go in there, at 64.
    EventScheduler scheduler(Rate, 0ms);
    Recorder target;
    scheduler.post(1, T0 + 110us * 1000 / 64);
    scheduler.post(2, T0 + 300us * 1000 / 64);   // block 256..319, begun in the third call
    for (int call = 0; call < 4; ++call)
        scheduler.render(target, 100, T0 + call * 100us * 1000 / 64, EventScheduler::Anchor::Exact);
    const std::vector<std::pair<long long, std::uint32_t>> expected = {{64, 1}, {256, 2}};
    EXPECT_EQ(target.applied, expected);
    EXPECT_EQ(scheduler.lateCount(), 0u);
}

TEST(EventScheduler, LateMessagesPlayAtTheNextBlockInTheOrderSent)
{
    EventScheduler scheduler(Rate, 0ms);
    Recorder target;
    scheduler.render(target, 256, T0, EventScheduler::Anchor::Exact);
    scheduler.post(0x80, T0 + 1ms);   // its block is rendered already
    scheduler.post(0x90, T0);          // earlier still, but sent after
    scheduler.post(0x91, T0 + 6ms);    // on time
    scheduler.render(target, 256, T0 + 4ms, EventScheduler::Anchor::Exact);
    const std::vector<std::pair<long long, std::uint32_t>> expected = {{256, 0x80}, {256, 0x90}, {384, 0x91}};
    EXPECT_EQ(target.applied, expected);
    EXPECT_EQ(scheduler.lateCount(), 2u);
}

TEST(EventScheduler, MoreMessagesThanItHoldsAtOnceArriveAllInOrder)
{
    EventScheduler scheduler(Rate, 0ms);
    Recorder target;
    // Four threads post far more than the render side holds pending; each
    // thread's messages are due in the order it posts them.
    constexpr int Threads = 4, PerThread = 6000;
    std::vector<std::thread> senders;
    for (int t = 0; t < Threads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                scheduler.post(std::uint32_t(t << 24 | i), T0 + 1ms + i * 10us);
        });
    for (std::thread &s : senders)
        s.join();
    for (int call = 0; call < 300; ++call)
        scheduler.render(target, 256, T0 + call * 4ms, EventScheduler::Anchor::Exact);
    ASSERT_EQ(target.applied.size(), std::size_t(Threads * PerThread));
    std::vector<int> next(Threads, 0);
    long long last = 0;
    for (const auto &[frame, message] : target.applied) {
        const int t = int(message >> 24);
        EXPECT_EQ(int(message & 0xFFFFFF), next[t]++) << "thread " << t;
        EXPECT_GE(frame, last);
        last = frame;
    }
}

TEST(EventScheduler, JitteryAndBurstyCallbacksMissNoMessageSentInTime)
{
    // Callbacks of 256 frames (4 ms) wake up late by up to 1 ms; the second
    // one comes at once with the first, as a driver fills its buffer, and
    // every eighth is 3.5 ms late. Messages due every 5 ms are posted 1.5 ms
    // late, within the margin the latency leaves over one period: none may
    // miss its block, not even once the start-up burst ages out of the clock,
    // and they keep their spacing.
    constexpr int Messages = 300;
    EventScheduler scheduler(Rate, 6ms);
    Recorder target;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitterUs(0, 1000);
    auto due = [](int k) { return T0 + 100ms + k * 5ms; };
    int posted = 0;
    for (int call = 0; call < 500; ++call) {
        auto at = T0 + call * 4ms + std::chrono::microseconds(jitterUs(random));
        if (call == 1)
            at = T0;
        if (call % 8 == 6)
            at += 3500us;
        if (call % 10 == 3)
            at = T0 + call * 4ms;   // now and then one on the dot
        for (; posted < Messages && due(posted) + 1500us <= at; ++posted)
            scheduler.post(std::uint32_t(posted), due(posted));
        scheduler.render(target, 256, at, EventScheduler::Anchor::Smoothed);
    }
    ASSERT_EQ(target.applied.size(), std::size_t(Messages));
    EXPECT_EQ(scheduler.lateCount(), 0u);
    for (int k = 0; k < Messages; ++k) {
        // On the punctual callbacks' clock: never early, and later only by
        // what the start-up burst still adds.
        const long long nominal = (106 + 5 * k) * 64;
        EXPECT_GE(target.applied[k].first, nominal - Block) << "message " << k;
        EXPECT_LE(target.applied[k].first, nominal + 4 * 64 + Block) << "message " << k;
        if (k > 0) {
            EXPECT_LE(std::abs(target.applied[k].first - target.applied[k - 1].first - 5 * 64), Block) << "message " << k;
        }
    }
}

TEST(EventScheduler, LiveMessagesPlayAtTheStartOfTheNextRender)
{
    EventScheduler scheduler(Rate, 50ms);
    Recorder target;
    scheduler.render(target, 256, T0, EventScheduler::Anchor::Exact);
    scheduler.post(0x91, T0 + 4ms);   // sequenced: 50 ms on
    scheduler.postLive(0x90);
    scheduler.postLive(0x80);         // live ones keep their order
    scheduler.render(target, 256, T0 + 4ms, EventScheduler::Anchor::Exact);
    scheduler.render(target, 256, T0 + 8ms, EventScheduler::Anchor::Exact);
    for (int call = 3; call < 20; ++call)
        scheduler.render(target, 256, T0 + call * 4ms, EventScheduler::Anchor::Exact);
    const std::vector<std::pair<long long, std::uint32_t>> expected = {{256, 0x90}, {256, 0x80}, {54 * 64, 0x91}};
    EXPECT_EQ(target.applied, expected);
    EXPECT_EQ(scheduler.lateCount(), 0u);
}

TEST(EventScheduler, StreamClockKeepsTheGridAcrossADropOut)
{
    // An output renders 4 ms at a time, 10 ms before its frames are heard;
    // each call's heard time comes from the stream's timing info, off by up
    // to 0.3 ms. At call 100 the stream has run dry for `gap`: every later
    // frame is heard that much later, and the output calls resync(). Senders
    // post on time, every 5 ms. Every message must be heard where it was due
    // plus the latency, before the drop-out and after it, with no shift left.
    constexpr auto Latency = 20ms;
    for (const auto gap : {2ms, 7ms, 40ms}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap.count() << " ms");
        EventScheduler scheduler(Rate, Latency);
        Recorder target;
        std::mt19937 random(11);
        std::uniform_int_distribution<int> errorUs(-300, 300);
        constexpr long long GapFrame = 100 * 256;
        auto heard = [&](long long frame) {
            const auto t = T0 + std::chrono::microseconds(frame * 1000000 / Rate);
            return frame >= GapFrame ? t + gap : t;
        };
        auto due = [](int k) { return T0 + k * 5ms; };
        constexpr int Messages = 150;
        int posted = 0;
        for (int call = 0; call < 200; ++call) {
            const long long frame = call * 256LL;
            const auto wall = heard(frame) - 10ms;
            for (; posted < Messages && due(posted) <= wall; ++posted)
                scheduler.post(std::uint32_t(posted), due(posted));
            if (frame == GapFrame)
                scheduler.resync();
            scheduler.render(target, 256, heard(frame) + std::chrono::microseconds(errorUs(random)),
                             EventScheduler::Anchor::Stream);
        }
        ASSERT_EQ(target.applied.size(), std::size_t(Messages));
        const auto gapHeard = heard(GapFrame - 1);
        for (const auto &[frame, message] : target.applied) {
            const auto meant = due(int(message)) + Latency;
            if (meant >= gapHeard && meant < gapHeard + gap + 5ms)
                continue;   // due while nothing played: at the first frame after
            const double off = std::chrono::duration<double, std::milli>(heard(frame) - meant).count();
            // A message goes at the start of its block: up to one block early.
            EXPECT_GE(off, -1.5) << "message " << message;
            EXPECT_LE(off, 0.5) << "message " << message;
        }
    }
}

}  // namespace
