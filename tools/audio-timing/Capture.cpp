// The click player: a plain PulseAudio client whose latency query ties each
// click's frame in the recording to the monotonic clock.

#include "Commands.h"

#include <pulse/error.h>
#include <pulse/simple.h>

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

}  // namespace

int clicks(const std::string &logPath)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // One channel, placed on the sink's aux0, where nothing else plays. A
    // buffer of 250 ms keeps it from running dry on a busy machine; the
    // latency query says where in it a click is, whatever its depth.
    constexpr int ChunkFrames = 1024;
    const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 1};
    pa_channel_map map;
    pa_channel_map_init(&map);
    map.channels = 1;
    map.map[0] = PA_CHANNEL_POSITION_AUX0;
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = Rate / 4 * 2;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple *stream =
        pa_simple_new(nullptr, "audio-timing", PA_STREAM_PLAYBACK, nullptr, "clicks", &spec, &map, &attr, &error);
    if (!stream) {
        std::fprintf(stderr, "clicks: cannot play: %s\n", pa_strerror(error));
        return 1;
    }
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
        const bool click = written >= nextClick;
        for (int i = 0; i < ChunkFrames; ++i)
            chunk[i] = click && i < 32 ? 20000 : 0;   // 32 frames at a fixed level
        if (pa_simple_write(stream, chunk.data(), chunk.size() * 2, &error) < 0) {
            std::fprintf(stderr, "clicks: write failed: %s\n", pa_strerror(error));
            return 1;
        }
        written += ChunkFrames;
        if (!click)
            continue;
        // The latency is how long until the last frame just written plays;
        // the click is the first frame of the chunk.
        const std::int64_t before = monotonicNs();
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        const std::int64_t after = monotonicNs();
        const std::int64_t due =
            (before + after) / 2 + std::int64_t(latency) * 1000 - std::int64_t(ChunkFrames) * 1000000000 / Rate;
        std::fprintf(log, "click %d %lld %lld\n", done, static_cast<long long>(due),
                     static_cast<long long>(after - before));
        std::fflush(log);
        ++done;
        nextClick = written + Rate * (200 + (done * 37) % 100) / 1000;
    }
    pa_simple_free(stream);
    std::fclose(log);
    return 0;
}

}  // namespace audiotiming
