#pragma once
// How large the built-in synth's output buffer should be, from what its
// stream shows. The size is remembered for the next start, so it must only
// grow on evidence that holds, and it must come back down once the trouble
// has passed.
//
// Growing, one step at a time, a second's pause between steps (one stall of
// the machine shows several times in a row, a run dry and then near misses
// while refilling, and that counts once):
// - at once when the server says the stream ran dry: that was heard;
// - on near misses, writes that found less than an eighth of the buffer (and
//   under 1 ms) still queued ahead of the device, only when they come back:
//   three separate moments within ten seconds. A load that creeps up (a
//   song's voices piling up) keeps missing narrowly and is caught before it
//   is heard, while one busy moment of the machine is not: growing on a
//   single near miss, with both cores busy, ended runs that had no drop-out
//   at 661 frames, a key's sound 4 ms later, and that size was kept.
//
// Shrinking, one step at a time: after a minute with no drop-out and no
// near miss, and only when the smallest margin seen in that minute would
// still have cleared the smaller size's near-miss bar (the smaller buffer
// holds less ahead of the device at each write, in proportion to the queue
// the writes found). Busy moments last seconds, so a clean minute means it
// has passed, and the margin rule keeps a shrink from buying a drop-out.
// Should one come all the same within the next stretch, the wait before the
// next shrink doubles (up to 16 minutes), so a machine near the edge is not
// shrunk into a drop-out every minute.
//
// Pure logic, fed by the output thread.

#include <array>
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
    // Near misses this far apart are one moment of the machine.
    static constexpr auto NearMissMoment = std::chrono::milliseconds(250);
    static constexpr int NearMissesToGrow = 3;
    static constexpr auto NearMissWindow = std::chrono::seconds(10);
    static constexpr auto CleanStretch = std::chrono::seconds(60);
    static constexpr auto LongestCleanStretch = std::chrono::minutes(16);

    // `adaptive` false: the user pinned the size; it never changes.
    AdaptiveBuffer(int sampleRate, int frames, bool adaptive);

    int frames() const { return m_frames; }
    bool adaptive() const { return m_adaptive; }

    // The size after `frames` when the buffer grows one step, and before it
    // when it shrinks one (the steps line up both ways).
    static int nextStep(int frames);
    static int previousStep(int frames);

    // Each returns the size to ask the server for now, or 0 to keep it.
    // The stream ran dry.
    int underrun(Clock::time_point now);
    // A write found `queued` of sound still ahead of the device, with the
    // stream playing steadily (not filling up after a start or a drop-out).
    int wrote(Clock::time_point now, std::chrono::microseconds queued);
    // The server answered the last request; until then nothing more is asked.
    void answered() { m_asking = false; }

    // What the last change of size went by.
    enum class Reason { None, RanDry, NearMisses, CleanStretch };
    Reason lastReason() const { return m_reason; }

private:
    int grow(Clock::time_point now, Reason reason);
    int resize(Clock::time_point now, int frames, Reason reason);
    std::chrono::microseconds duration(int frames) const;
    std::chrono::microseconds nearMissBar(int frames) const;
    bool nearMissesCameBack(Clock::time_point now);
    void startStretch(Clock::time_point now);

    const int m_rate;
    const bool m_adaptive;
    int m_frames;
    bool m_asking = false;
    Reason m_reason = Reason::None;
    bool m_grown = false;
    Clock::time_point m_lastGrowth{};
    // The near-miss moments lately, oldest first; m_moments of them are set.
    std::array<Clock::time_point, NearMissesToGrow> m_nearMisses{};
    int m_moments = 0;
    Clock::time_point m_lastNearMiss{};
    bool m_anyNearMiss = false;
    // The stretch since the size last changed or the stream last ran dry.
    bool m_stretchStarted = false;
    Clock::time_point m_stretchStart{};
    bool m_anyWrite = false;
    std::chrono::microseconds m_lowest{};
    std::chrono::microseconds m_highest{};
    std::chrono::microseconds m_stretch = CleanStretch;
    bool m_shrunk = false;   // since the last growth
    Clock::time_point m_lastShrink{};
};

}  // namespace velorin
