#pragma once
// How large the built-in synth's output buffer should be, from what its
// stream shows. It starts small and grows one step when the stream ran dry,
// and also on a near miss: a write that found less than an eighth of the
// buffer (and under 1 ms) still queued ahead of the device. A load that
// creeps up (a song's voices piling up) is caught before it is heard. The
// bar is low on purpose: with every core busy the server's requests come
// late, and margins under a quarter of the buffer are common there without
// any drop-out; a quarter as the bar grew the buffer from 15 to 34 ms for
// nothing.
//
// One stall of the machine often shows several times in a row (a run dry,
// then a near miss while refilling): growth waits a second between steps, so
// that counts once. Pure logic, fed by the output thread.

#include <chrono>

namespace velorin {

class AdaptiveBuffer {
public:
    using Clock = std::chrono::steady_clock;

    // About 10 ms: the least worth asking for; the server grants what it can.
    static constexpr int SmallestFrames = 441;
    // 200 ms: past this a drop-out is the machine's trouble, not the buffer's.
    static constexpr int LargestFrames = 8820;
    static constexpr auto GrowthPause = std::chrono::seconds(1);

    // `adaptive` false: the user pinned the size; it never changes.
    AdaptiveBuffer(int sampleRate, int frames, bool adaptive);

    int frames() const { return m_frames; }
    bool adaptive() const { return m_adaptive; }

    // The size after `frames` when the buffer grows one step.
    static int nextStep(int frames);

    // Each returns the size to ask the server for now, or 0 to keep it.
    // The stream ran dry.
    int underrun(Clock::time_point now);
    // A write found `queued` of sound still ahead of the device, with the
    // stream playing steadily (not filling up after a start or a drop-out).
    int wrote(Clock::time_point now, std::chrono::microseconds queued);
    // The server answered the last request; until then nothing more is asked.
    void answered() { m_asking = false; }

private:
    int grow(Clock::time_point now);

    const int m_rate;
    const bool m_adaptive;
    int m_frames;
    bool m_asking = false;
    bool m_grown = false;
    Clock::time_point m_lastGrowth{};
};

}  // namespace velorin
