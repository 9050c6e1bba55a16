// A drum pattern through the built-in synth, rendered at the pace of a sound
// card, with each hit sent from another thread up to 10 ms late: given its
// due time, every onset in the audio lands within one render block of the
// grid; without it (a live key), each hit starts in the first render after
// it was posted, skipping the latency.

#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace velorin;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rate = BuiltinSynth::SampleRate;
constexpr int Block = 64;                    // the synth's render block
constexpr auto Step = 125ms;                 // sixteenths at 120 bpm
constexpr auto Lead = 100ms;                 // from the render's start to the first hit
// Well above how late a thread can run on a loaded test machine, so nothing
// is late for its block; the player's latency is another matter (measured).
constexpr auto Latency = 100ms;
constexpr int Claves = 75;                   // short and sharp; gone well within a step
constexpr std::uint32_t DrumOn = 0x99 | (Claves << 8) | (100u << 16);
constexpr std::uint32_t DrumOff = 0x89 | (Claves << 8);
constexpr float OnsetLevel = 0.02f;          // a hit peaks near 0.17, its tail is below 0.004 after a step

long long framesOf(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() * Rate / 1'000'000'000;
}

struct Pattern {
    int steps;
    bool withDueTime;
};

struct Rendered {
    std::vector<float> audio;            // interleaved stereo
    std::vector<long long> gridFrames;   // where each hit is due (+ latency)
    std::uint64_t late = 0;
    // Each render call's first frame and the moment it began; each hit's
    // note-on, the moments its post began and ended.
    std::vector<std::pair<long long, Clock::time_point>> calls;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> posts;
};

// The sender runs like the step timer does: at realtime priority where the
// system allows it.
void tryRealtime()
{
    sched_param param{};
    param.sched_priority = 10;
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

Rendered play(const Pattern &pattern)
{
    BuiltinSynth synth{{QString(), QString(), BuiltinSynth::Output::None, std::chrono::microseconds(Latency)}};
    int client = 0;
    EXPECT_EQ(synth.open(&client), MidiOk);
    // No reverb or chorus on the drums, so each hit's tail is gone by the next.
    synth.send(client, 0x00005bb9);
    synth.send(client, 0x00005db9);

    Rendered out;
    const long long total = framesOf(Lead + pattern.steps * Step + 200ms);
    out.audio.assign(std::size_t(total) * 2, 0.0f);
    const Clock::time_point start = Clock::now() + 20ms;
    std::vector<Clock::time_point> dues;
    for (int k = 0; k < pattern.steps; ++k) {
        dues.push_back(start + Lead + k * Step);
        out.gridFrames.push_back(framesOf(Lead + k * Step + Latency));
    }

    std::thread sender([&] {
        tryRealtime();
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> lateUs(0, 10000);
        for (int k = 0; k < pattern.steps; ++k) {
            std::this_thread::sleep_until(dues[k] + std::chrono::microseconds(lateUs(random)));
            // The previous hit's note-off goes first, due at the same instant
            // as the new note-on on the same key: reordered, it would cut the hit.
            if (pattern.withDueTime) {
                synth.send(client, DrumOff, dues[k]);
                synth.send(client, DrumOn, dues[k]);
            } else {
                synth.send(client, DrumOff);
                const Clock::time_point before = Clock::now();
                synth.send(client, DrumOn);
                out.posts.emplace_back(before, Clock::now());
            }
        }
    });
    // Paced like a sound card: each period is rendered at the time its first
    // frame belongs to. Like PulseAudio's requests, a period is no whole
    // number of the synth's blocks.
    constexpr int Period = 250;
    for (long long frame = 0; frame < total; frame += Period) {
        const Clock::time_point at = start + std::chrono::nanoseconds(frame * 1'000'000'000 / Rate);
        std::this_thread::sleep_until(at);
        const int frames = int(std::min<long long>(Period, total - frame));
        out.calls.emplace_back(frame, Clock::now());
        EXPECT_TRUE(synth.render(out.audio.data() + frame * 2, frames, at));
    }
    sender.join();
    out.late = synth.lateMessages();
    return out;
}

float level(const Rendered &r, long long frame)
{
    return std::max(std::fabs(r.audio[std::size_t(frame) * 2]), std::fabs(r.audio[std::size_t(frame) * 2 + 1]));
}

// Each hit's onset minus its grid frame; a hit not found (or cut off right
// after its onset) gives a huge value.
std::vector<long long> onsetOffsets(const Rendered &r)
{
    std::vector<long long> offsets;
    const long long frames = (long long)r.audio.size() / 2;
    const long long search = framesOf(Step) / 2;
    for (long long grid : r.gridFrames) {
        long long onset = -1;
        for (long long f = std::max(0LL, grid - search); f < std::min(frames, grid + search) && onset < 0; ++f)
            if (level(r, f) > OnsetLevel)
                onset = f;
        bool sustained = onset >= 0;
        float loudest = 0;
        for (long long f = onset; sustained && f < std::min(frames, onset + framesOf(5ms)); ++f)
            loudest = std::max(loudest, level(r, f));
        sustained = sustained && loudest > 0.1f;
        offsets.push_back(sustained ? onset - grid : 1'000'000);
    }
    return offsets;
}

// The block a hit starts in depends on where its grid frame falls in the
// block, so equal hits on the grid differ by less than one block; and none
// starts before its block or later than the claves' own attack (86 frames).
bool allOnGrid(const std::vector<long long> &offsets)
{
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    return *hi - *lo < Block && *lo >= -Block && *hi <= 2 * Block;
}

std::string describe(const std::vector<long long> &offsets)
{
    std::string text = "onset - grid in frames:";
    for (long long o : offsets)
        text += ' ' + std::to_string(o);
    return text;
}

TEST(SynthTiming, JitteredSendsWithDueTimesLandOnTheGrid)
{
    const Rendered r = play({16, true});
    const std::vector<long long> offsets = onsetOffsets(r);
    EXPECT_TRUE(allOnGrid(offsets)) << describe(offsets);
    EXPECT_EQ(r.late, 0u) << "a message came after its block was rendered";
}

TEST(SynthTiming, LiveSendsStartInTheFirstRenderAfterThem)
{
    // The same pattern sent as live keys: no latency, and each hit where its
    // thread ran, so off the grid.
    const Rendered r = play({8, false});
    ASSERT_EQ(r.posts.size(), 8u);
    const long long frames = (long long)r.audio.size() / 2;
    for (std::size_t k = 0; k < r.posts.size(); ++k) {
        // From the render that began last before the post (it may have taken
        // the message) to the first that began after it (it must have). The
        // synth starts the note with the first block it computes in that
        // render, and the claves' attack reaches the onset level within two
        // blocks of it.
        long long earliest = 0, latest = frames;
        for (const auto &[frame, began] : r.calls) {
            if (began <= r.posts[k].first)
                earliest = frame;
            if (began >= r.posts[k].second) {
                latest = frame;
                break;
            }
        }
        long long onset = -1;
        for (long long f = std::max(0LL, earliest - framesOf(50ms)); f < frames && onset < 0; ++f)
            if (level(r, f) > OnsetLevel)
                onset = f;
        const long long firstBlock = (latest + Block - 1) / Block * Block;
        EXPECT_TRUE(onset >= earliest && onset <= firstBlock + 2 * Block)
            << "hit " << k << " at frame " << onset << ", not in the render after its post (frames " << earliest
            << ".." << latest << ")";
    }
}

}  // namespace
