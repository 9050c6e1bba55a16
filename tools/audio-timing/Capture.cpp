// The recorder and the click player: two plain PulseAudio clients whose
// latency queries tie frames in the recording to the monotonic clock.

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

const pa_sample_spec Spec{PA_SAMPLE_S16LE, Rate, 2};

}  // namespace

int record(const std::string &rawPath, const std::string &anchorPath)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    constexpr int ReadFrames = Rate / 100;   // 10 ms: fine enough anchors, few wake-ups
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(-1);
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = ReadFrames * 4;
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "audio-timing", PA_STREAM_RECORD, "nullsink.monitor", "recorder",
                                      &Spec, nullptr, &attr, &error);
    if (!stream) {
        std::fprintf(stderr, "record: cannot record nullsink.monitor: %s\n", pa_strerror(error));
        return 1;
    }
    std::FILE *raw = std::fopen(rawPath.c_str(), "wb");
    std::FILE *anchors = std::fopen(anchorPath.c_str(), "w");
    if (!raw || !anchors) {
        std::fprintf(stderr, "record: cannot write %s or %s\n", rawPath.c_str(), anchorPath.c_str());
        return 1;
    }
    std::vector<char> buffer(ReadFrames * 4);
    std::uint64_t frames = 0;
    int rc = 0;
    while (!g_stop) {
        if (pa_simple_read(stream, buffer.data(), buffer.size(), &error) < 0) {
            std::fprintf(stderr, "record: read failed: %s\n", pa_strerror(error));
            rc = 1;
            break;
        }
        std::fwrite(buffer.data(), 1, buffer.size(), raw);
        std::fflush(raw);
        frames += ReadFrames;
        const std::int64_t before = monotonicNs();
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        const std::int64_t after = monotonicNs();
        if (latency != pa_usec_t(-1))
            std::fprintf(anchors, "%llu %lld %lld %llu\n", static_cast<unsigned long long>(frames),
                         static_cast<long long>(before), static_cast<long long>(after),
                         static_cast<unsigned long long>(latency));
    }
    pa_simple_free(stream);
    std::fclose(raw);
    std::fclose(anchors);
    return rc;
}

int clicks(const std::string &logPath, int count)
{
    constexpr int ChunkFrames = 256;
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = 4 * ChunkFrames * 4;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple *stream =
        pa_simple_new(nullptr, "audio-timing", PA_STREAM_PLAYBACK, nullptr, "clicks", &Spec, nullptr, &attr, &error);
    if (!stream) {
        std::fprintf(stderr, "clicks: cannot play: %s\n", pa_strerror(error));
        return 1;
    }
    std::FILE *log = std::fopen(logPath.c_str(), "w");
    if (!log)
        return 1;
    std::vector<std::int16_t> chunk(ChunkFrames * 2);
    // Half a second of silence first, then a click every 0.3..0.5 s.
    std::int64_t nextClick = Rate / 2;
    std::int64_t written = 0;
    int done = 0;
    while (done < count) {
        const bool click = written >= nextClick;
        for (int i = 0; i < ChunkFrames * 2; ++i)
            chunk[i] = click && i < 2 * 32 ? 20000 : 0;   // 32 frames at a fixed level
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
        ++done;
        nextClick = written + Rate * (300 + (done * 37) % 200) / 1000;
    }
    pa_simple_drain(stream, &error);
    pa_simple_free(stream);
    std::fclose(log);
    return 0;
}

}  // namespace audiotiming
