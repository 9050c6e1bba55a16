// The limiter on made-up signals: nothing leaves past its ceiling, a quiet
// signal passes untouched, and after a loud stretch the gain comes back.
#include "sound/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace velorin;

namespace {

constexpr int Rate = 44100;

std::vector<float> stereo(int frames, const std::function<float(int)> &left, const std::function<float(int)> &right)
{
    std::vector<float> s(2 * std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        s[2 * i] = left(i);
        s[2 * i + 1] = right(i);
    }
    return s;
}

float peak(const std::vector<float> &s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

struct LoudCase {
    const char *name;
    std::function<float(int)> left, right;
};

void PrintTo(const LoudCase &c, std::ostream *os)
{
    *os << c.name;
}

class LimiterCeiling : public ::testing::TestWithParam<LoudCase> {};

TEST_P(LimiterCeiling, NoSampleLeavesPastIt)
{
    const LoudCase &c = GetParam();
    const std::vector<float> original = stereo(Rate, c.left, c.right);
    std::vector<float> s = original;
    const float in = peak(s);
    Limiter limiter(Rate);
    // In uneven pieces, as audio callbacks come.
    for (std::size_t at = 0, piece = 1; at < s.size() / 2; at += piece, piece = piece * 3 % 997 + 1)
        limiter.process(s.data() + 2 * at, int(std::min(piece, s.size() / 2 - at)));
    EXPECT_LE(peak(s), Limiter::Ceiling);
    // Turned down, not squared off: each sample is its input times a gain
    // that, once down, comes back up slowly; a clipper's gain would spring
    // back to 1 on the sample after each clipped one.
    float lastGain = 1.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(original[i]) < 0.01f)
            continue;
        const float gain = s[i] / original[i];
        ASSERT_LE(gain - lastGain, 1e-3f) << "sample " << i;
        lastGain = gain;
    }
    // Limited, not silenced: the loud parts still reach near the ceiling.
    EXPECT_GT(peak(s), 0.5f * std::min(in, Limiter::Ceiling));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, LimiterCeiling,
    ::testing::Values(
        LoudCase{"SineFourTimesFullScale", [](int i) { return 4.0f * std::sin(i * 0.05f); },
                 [](int i) { return 4.0f * std::sin(i * 0.05f); }},
        LoudCase{"OneSampleSpike", [](int i) { return i == 20000 ? 30.0f : 0.1f; }, [](int) { return 0.0f; }},
        LoudCase{"RightOnlyBursts", [](int) { return 0.2f; },
                 [](int i) { return (i / 3000) % 2 ? 3.0f * ((i % 40) < 20 ? 1.0f : -1.0f) : 0.1f; }},
        LoudCase{"RisingRamp", [](int i) { return (i % 2 ? 1.0f : -1.0f) * float(i) / 4000.0f; },
                 [](int i) { return float(i) / 9000.0f; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Limiter, QuietSoundPassesUnchangedAndTheGainComesBackAfterALoudStretch)
{
    auto quiet = [](int i) { return 0.5f * std::sin(i * 0.01f); };
    auto signal = [&](int i) { return i >= Rate / 4 && i < Rate / 2 ? 8.0f * std::sin(i * 0.01f) : quiet(i); };
    const std::vector<float> original = stereo(Rate * 2, signal, quiet);
    std::vector<float> s = original;
    Limiter limiter(Rate);
    limiter.process(s.data(), Rate * 2);

    // Before the loud stretch: the input as it was.
    for (int i = 0; i < Rate / 4; ++i) {
        ASSERT_EQ(s[2 * i], original[2 * i]) << i;
        ASSERT_EQ(s[2 * i + 1], original[2 * i + 1]) << i;
    }
    // Both channels share the gain: the quiet right side dips with the left.
    float right = 0;
    for (int i = Rate / 4 + Rate / 8; i < Rate / 2; ++i)
        right = std::max(right, std::fabs(s[2 * i + 1]));
    EXPECT_LT(right, 0.1f);
    // A second after it the gain is back to one.
    const int later = Rate * 3 / 2;
    for (int i = later; i < later + 1000; ++i)
        ASSERT_NEAR(s[2 * i], original[2 * i], 1e-4) << i;
    EXPECT_LT(limiter.takeLeastGain(), 0.2f);
}

}  // namespace
