// The click player: a plain PulseAudio client whose timing info ties each
// click's frame in the recording to the monotonic clock.

#include "Commands.h"

#include <pulse/pulseaudio.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

namespace audiotiming {

std::int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

// Runs the loop until `done` holds or a stop was asked for; false if the
// connection failed on the way.
template <typename Done>
bool iterateUntil(pa_mainloop *loop, pa_context *context, Done done)
{
    while (!done()) {
        if (g_stop || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            return false;
        if (pa_mainloop_iterate(loop, 1, nullptr) < 0)
            return false;
    }
    return true;
}

}  // namespace

int clicks(const std::string &logPath)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // One channel, placed on the sink's aux0, where nothing else plays. A
    // buffer of 250 ms keeps it from running dry on a busy machine; the
    // timing info says where in it a click is, whatever its depth.
    constexpr int ChunkFrames = 1024;
    constexpr int FrameBytes = 2;
    const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 1};
    pa_channel_map map;
    pa_channel_map_init(&map);
    map.channels = 1;
    map.map[0] = PA_CHANNEL_POSITION_AUX0;
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = Rate / 4 * FrameBytes;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);

    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "audio-timing");
    pa_stream *stream = nullptr;
    auto fail = [&](const char *what) {
        std::fprintf(stderr, "clicks: %s: %s\n", what, pa_strerror(pa_context_errno(context)));
        return 1;
    };
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !iterateUntil(loop, context, [&] { return pa_context_get_state(context) == PA_CONTEXT_READY; }))
        return fail("cannot connect");
    stream = pa_stream_new(context, "clicks", &spec, &map);
    if (!stream || pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0 ||
        !iterateUntil(loop, context, [&] { return pa_stream_get_state(stream) == PA_STREAM_READY; }))
        return fail("cannot play");

    std::FILE *log = std::fopen(logPath.c_str(), "w");
    if (!log)
        return 1;
    std::vector<std::int16_t> chunk(ChunkFrames);
    // A click every 200..300 ms, irregular so no click lines up with the
    // drum grid for long.
    std::int64_t nextClick = Rate / 5;
    std::int64_t written = 0;
    int done = 0;
    while (!g_stop) {
        if (pa_stream_writable_size(stream) < chunk.size() * FrameBytes) {
            if (!iterateUntil(loop, context, [&] { return pa_stream_writable_size(stream) >= chunk.size() * FrameBytes; }))
                break;
            continue;
        }
        const bool click = written >= nextClick;
        for (int i = 0; i < ChunkFrames; ++i)
            chunk[i] = click && i < 32 ? 20000 : 0;   // 32 frames at a fixed level
        if (pa_stream_write(stream, chunk.data(), chunk.size() * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return fail("write failed");
        written += ChunkFrames;
        if (!click)
            continue;
        // Where the click is heard, from the server's own reading rather than
        // libpulse's smoothed clock (that one wanders by a millisecond or so
        // over tens of seconds): at `timestamp` the server had read up to
        // read_index and its device held sink_usec more. Nothing is written
        // until the reading is in, so the click still ends the queue. Worked
        // out here rather than with the synth's output code: the clock that
        // measures that code must not share its mistakes.
        bool updated = false;
        pa_operation *op = pa_stream_update_timing_info(
            stream, [](pa_stream *, int, void *flag) { *static_cast<bool *>(flag) = true; }, &updated);
        if (!op || !iterateUntil(loop, context, [&] { return updated; }))
            break;
        pa_operation_unref(op);
        const pa_timing_info *info = pa_stream_get_timing_info(stream);
        if (!info || !info->playing || info->read_index_corrupt || info->write_index_corrupt) {
            nextClick = written + Rate / 5;   // still filling up: the next click will tell
            continue;
        }
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        const std::int64_t now = monotonicNs();
        const std::int64_t sinceStampNs = (std::int64_t(wall.tv_sec) - info->timestamp.tv_sec) * 1000000000 +
                                          std::int64_t(wall.tv_nsec) - std::int64_t(info->timestamp.tv_usec) * 1000;
        const std::int64_t clickIndex = info->write_index - std::int64_t(chunk.size()) * FrameBytes;
        const std::int64_t due = now - sinceStampNs + std::int64_t(info->sink_usec) * 1000 +
                                 (clickIndex - info->read_index) / FrameBytes * 1000000000 / Rate;
        std::fprintf(log, "click %d %lld %lld\n", done, static_cast<long long>(due),
                     static_cast<long long>(sinceStampNs));
        std::fflush(log);
        ++done;
        nextClick = written + Rate * (200 + (done * 37) % 100) / 1000;
    }
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    std::fclose(log);
    return 0;
}

}  // namespace audiotiming
