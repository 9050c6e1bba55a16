// The shared lock-free ring under both full-ring behaviours: a dropping ring
// refuses and counts what does not fit, a waiting ring holds its producers
// back and loses nothing. Run under ThreadSanitizer with the timer tests.

#include "core/BoundedRing.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

using namespace velorin;

TEST(BoundedRing, DropRefusesWhatDoesNotFitAndCountsIt)
{
    BoundedRing<int, RingFull::Drop> ring(3);
    ASSERT_EQ(ring.capacity(), 4u);  // rounded up to a power of two
    int out = 0;
    EXPECT_FALSE(ring.pop(out));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(ring.push(i));
    EXPECT_FALSE(ring.push(5));
    EXPECT_EQ(ring.dropped(), 1u);

    // Freeing one cell makes room for one more, behind the others; the ring
    // wraps around many times without losing its order.
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(ring.push(6));
    std::vector<int> seen;
    for (int next = 7; next < 40; ++next) {
        ASSERT_TRUE(ring.pop(out));
        seen.push_back(out);
        ASSERT_TRUE(ring.push(next));
    }
    while (ring.pop(out))
        seen.push_back(out);
    std::vector<int> expected{2, 3, 4};
    for (int v = 6; v < 40; ++v)
        expected.push_back(v);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ring.dropped(), 1u);
}

TEST(BoundedRing, WaitHoldsProducersBackAndLosesNothing)
{
    // Two producers push far more than the ring holds while one consumer
    // takes values out: every value arrives once, in each producer's order.
    constexpr int PerProducer = 20000;
    struct Value {
        int producer;
        int sequence;
    };
    BoundedRing<Value, RingFull::Wait> ring(8);
    auto produce = [&ring](int producer) {
        for (int i = 0; i < PerProducer; ++i)
            ring.push({producer, i});
    };
    std::thread a(produce, 0), b(produce, 1);
    std::array<int, 2> next{};
    int received = 0, outOfOrder = 0;
    for (Value v; received < 2 * PerProducer;) {
        if (!ring.pop(v)) {
            std::this_thread::yield();
            continue;
        }
        outOfOrder += v.sequence != next[std::size_t(v.producer)];
        next[std::size_t(v.producer)] = v.sequence + 1;
        ++received;
    }
    a.join();
    b.join();
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(next, (std::array<int, 2>{PerProducer, PerProducer}));
    Value rest{};
    EXPECT_FALSE(ring.pop(rest));
    EXPECT_EQ(ring.dropped(), 0u);
}
