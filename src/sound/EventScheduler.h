#pragma once
// Places the built-in synth's events in its own time. Senders on any thread
// post a message with the time it was due; the render side (the audio
// callback, the WAV writer, or an owner rendering offline) maps that time
// plus one fixed latency to a frame, and applies the message right before the
// render block holding that frame. So a note sounds where its sender meant it,
// however late the sending thread ran or however the audio buffer was filled.
//
// Posting never allocates and never takes a lock: a bounded ring made up
// front. A message that arrives too late for its block plays at the next one
// rendered; none is dropped, and messages with the same due time keep the
// order they were posted in (a note-off before a note-on on the same key).
// A live message (a key, a click: no due time) skips the latency and plays at
// the start of the next block rendered after it was posted.

#include "core/BoundedRing.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace velorin {

class EventScheduler {
public:
    using Clock = std::chrono::steady_clock;

    // Renders frames and applies messages; called on the render side only.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void apply(std::uint32_t message) = 0;
        // Frames [offset, offset + frames) of the buffer being rendered.
        virtual void render(int offset, int frames) = 0;
    };

    // The synth computes this many frames at a time (fluidsynth's block); a
    // message takes effect at the start of a block.
    static constexpr int BlockFrames = 64;
    // Messages that can wait in the ring for the render side.
    static constexpr std::size_t RingSize = 1 << 16;

    EventScheduler(int sampleRate, std::chrono::microseconds latency);
    ~EventScheduler();
    EventScheduler(const EventScheduler &) = delete;
    EventScheduler &operator=(const EventScheduler &) = delete;

    // From due to the frame it plays at, on the render side's clock.
    std::chrono::microseconds latency() const { return std::chrono::microseconds(m_latencyNs.load() / 1000); }
    void setLatency(std::chrono::microseconds latency) { m_latencyNs.store(latency.count() * 1000); }

    // Any thread. Waits only if the render side is a whole ring behind (an
    // owner that never renders).
    void post(std::uint32_t message, Clock::time_point due);
    // Any thread: plays at the first frame of the next render call.
    void postLive(std::uint32_t message);

    // How the render side's clock follows real time.
    enum class Anchor {
        Exact,    // `at` is exact (a paced writer, an offline owner)
        Smoothed, // `at` is a callback's wake-up time: late by a varying amount
        // `at` comes from the output's own clock (a stream's timing info):
        // its small jitter is averaged out, while a step (the stream ran dry
        // and resumed later) or a resync() is taken at once, so no shift
        // outlives a drop-out.
        Stream,
    };
    // Any thread: the next render takes its `at` as exact (the output saw a
    // drop-out and its position jumped).
    void resync() { m_resync.store(true, std::memory_order_release); }
    // Render side: renders `frames` frames, the first of which belongs to
    // time `at`, applying every message due before their end. Frame blocks
    // are counted from the first render, so keep all rendering on this path.
    void render(Target &target, int frames, Clock::time_point at, Anchor anchor);

    std::uint64_t framesRendered() const { return m_frames; }
    // Messages that came too late for their frame and played at the first
    // block still to come.
    std::uint64_t lateCount() const { return m_late.load(std::memory_order_relaxed); }

private:
    struct Event {
        std::int64_t dueNs = 0;
        std::int64_t frame = 0;   // render side: where it plays
        std::uint64_t serial = 0; // post order (the order the ring hands them over)
        std::uint32_t message = 0;
        bool live = false;
        bool late = false;
    };
    static constexpr std::size_t PendingSize = 1 << 13;

    void post(std::uint32_t message, Clock::time_point due, bool live);
    void drain();
    std::int64_t frameOf(std::int64_t dueNs) const;

    const int m_rate;
    std::atomic<std::int64_t> m_latencyNs;
    BoundedRing<Event, RingFull::Wait> m_ring{RingSize};
    std::atomic<std::uint64_t> m_late{0};
    std::atomic<bool> m_resync{false};

    // Render side only.
    std::uint64_t m_taken = 0;   // events taken off the ring
    std::unique_ptr<Event[]> m_pending;
    std::size_t m_pendingCount = 0;
    std::uint64_t m_frames = 0;
    bool m_anchored = false;
    double m_originNs = 0;   // the time of frame 0
    double m_spanMin = 0;
    double m_previousSpanMin = 0;
    std::int64_t m_spanStartNs = 0;
};

}  // namespace velorin
