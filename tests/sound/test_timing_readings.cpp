// Which timing readings an output goes by: jitter is used, a lone outlier is
// not, a jump that a second reading confirms is, and after a start or a
// drop-out the next readings are taken as they come.

#include "sound/TimingReadings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velorin;
using namespace std::chrono_literals;

namespace {

struct Case {
    const char *what;
    std::vector<std::chrono::microseconds> readings;   // each against the reading in use
    std::vector<bool> used;
};

}  // namespace

TEST(TimingReadings, UsesJitterAndConfirmedJumpsButNotALoneOutlier)
{
    const std::vector<Case> cases = {
        {"jitter", {200us, 900us, -900us}, {true, true, true}},
        // Off, then the next agrees with the old ones again.
        {"a lone outlier", {2700us, 200us}, {false, true}},
        {"a lone early outlier", {-5ms, -100us}, {false, true}},
        // The position really moved: the second reading says the same.
        {"a confirmed jump", {6ms, 6300us, 0us}, {false, true, true}},
        // Two outliers that disagree with each other confirm nothing.
        {"outliers that disagree", {3ms, -3ms, 3ms, 3200us}, {false, false, false, true}},
    };
    for (const Case &c : cases) {
        TimingReadings readings;
        for (int i = 0; i < TimingReadings::SettlingReadings; ++i)   // a stream playing steadily
            readings.take(0us);
        for (std::size_t i = 0; i < c.readings.size(); ++i)
            EXPECT_EQ(readings.take(c.readings[i]), c.used[i]) << c.what << ", reading " << i;
    }
}

TEST(TimingReadings, AfterAStartOrADropOutTheNextReadingsAreTakenAsTheyCome)
{
    TimingReadings readings;
    // The first two settle the stream.
    EXPECT_TRUE(readings.take(40ms));
    EXPECT_TRUE(readings.take(-1500us));
    EXPECT_FALSE(readings.take(2ms));
    readings.settle();
    EXPECT_TRUE(readings.take(25ms));
    EXPECT_TRUE(readings.take(-2ms));
    // Only those: the one after is judged again.
    EXPECT_FALSE(readings.take(-25ms));
    // A drop-out while an outlier waits: the readings after it are taken.
    readings.settle();
    EXPECT_TRUE(readings.take(9ms));
}
