#pragma once
// The built-in synth's own PulseAudio output (PipeWire serves the same API):
// an asynchronous playback stream whose write callback renders exactly what
// the server asks for. Unlike a blocking writer it learns where the server
// really is in the stream (its timing info), so each block is rendered for
// the moment it will be heard, and it hears of every under-run, which
// re-syncs that mapping at once. When the buffer adapts, an under-run or
// near misses that keep coming grow it, and a clean stretch brings it back
// down (AdaptiveBuffer), without stopping the sound.

#include "sound/AdaptiveBuffer.h"
#include "sound/TimingReadings.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace velorin {

class PulseOutput {
public:
    using Clock = std::chrono::steady_clock;
    // Renders `frames` frames of interleaved float stereo, the first of which
    // will be heard at `heardAt`. Runs on the output's own thread.
    using Render = std::function<void(float *stereo, int frames, Clock::time_point heardAt)>;
    // The output's position jumped (a drop-out): the next render's heardAt
    // must be taken as it is. Runs on the output's own thread.
    using Jumped = std::function<void()>;
    // The server went away or dropped the stream (it was restarted, say):
    // nothing more is rendered. Said once, on the output's own thread, which
    // must not destroy the output from there.
    using Lost = std::function<void()>;

    struct Sizing {
        int frames = 0;        // the buffer asked for first (the server may grant more)
        bool adaptive = true;  // grow as the stream needs (AdaptiveBuffer)
    };

    // Connects to the server and starts the stream; null with *error in the
    // program's words when there is no server or it refuses the stream.
    static std::unique_ptr<PulseOutput> start(int sampleRate, Sizing sizing, Render render, Jumped jumped, Lost lost,
                                              QString *error);
    ~PulseOutput();
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // The buffer asked of the server, in frames (grows with each step).
    int bufferFrames() const { return m_bufferFrames.load(std::memory_order_relaxed); }
    // From a write to its sound, as the stream last measured it.
    double latencyMs() const { return m_latencyUs.load(std::memory_order_relaxed) / 1000.0; }
    int underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    bool adaptive() const { return m_sizing.adaptive(); }

private:
    PulseOutput(int sampleRate, Sizing sizing, Render render, Jumped jumped, Lost lost);
    bool connect(QString *error);

    static void contextState(pa_context *context, void *self);
    static void streamState(pa_stream *stream, void *self);
    static void write(pa_stream *stream, std::size_t bytes, void *self);
    static void underflow(pa_stream *stream, void *self);
    static void bufferChanged(pa_stream *stream, int success, void *self);
    static void timingUpdated(pa_stream *stream, int success, void *self);
    struct Heard {
        Clock::time_point at;   // when the next frame written will be heard
        bool steady = false;    // playing, and not just refilled after a start or a drop-out
    };
    // What the output goes by from one timing reading of the server's.
    struct Reading {
        std::int64_t stampUs = 0;      // when the server took it, on the wall clock
        std::int64_t readIndex = 0;    // bytes the server had read from the stream then
        std::int64_t sinkUs = 0;       // and the sound its device still held then
        bool playing = false;
    };
    // Output thread: when the next frame written will be heard.
    Heard heardOfNext(Clock::time_point now);
    // `now` on the monotonic clock is `wallUs` on the wall clock.
    Clock::time_point heardBy(const Reading &reading, std::int64_t writeIndex, Clock::time_point now,
                              std::int64_t wallUs) const;
    // Asks the server for a buffer of `frames` (0: keep it).
    void ask(int frames);
    bool waitReady(const std::function<int()> &state, QString *error, const QString &what);

    const int m_rate;
    AdaptiveBuffer m_sizing;   // output thread
    Render m_render;
    Jumped m_jumped;
    Lost m_lost;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;

    std::atomic<int> m_bufferFrames{0};
    std::atomic<std::int64_t> m_latencyUs{0};
    std::atomic<int> m_underruns{0};
    // Output thread only.
    bool m_priorityAsked = false;
    bool m_timedOut = false;   // under the loop's lock
    bool m_running = false;    // under the loop's lock: connected, until lost
    void sayIfLost(bool good);
    Clock::time_point m_lastTimingAsk{};
    TimingReadings m_readings;
    Reading m_used;                    // the reading gone by
    std::int64_t m_lastStampUs = -1;   // the newest reading seen, used or not
};

}  // namespace velorin
