#include "sound/PulseOutput.h"

#include "sound/RealtimePriority.h"

#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <ctime>

namespace velorin {

namespace {

constexpr int Channels = 2;
constexpr int FrameBytes = Channels * int(sizeof(float));
// Above the step timer's, as for any audio thread: a late render is heard at once.
constexpr int AudioPriority = 60;
// How long the server may take to accept the connection and the stream.
constexpr pa_usec_t ConnectTimeoutUs = 3 * PA_USEC_PER_SEC;
constexpr auto TimingRefresh = std::chrono::milliseconds(100);

pa_buffer_attr bufferAttr(int frames)
{
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(frames * FrameBytes);
    // The server's choices: after an under-run the stream waits until it
    // is filled again (without pre-buffering, data written after a drop-out
    // was heard later than the timing info said, by the whole stall).
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    return attr;
}

}  // namespace

PulseOutput::PulseOutput(int sampleRate, Sizing sizing, Render render, Jumped jumped, Lost lost)
    : m_rate(sampleRate),
      m_sizing(sampleRate, sizing.frames, sizing.adaptive),
      m_render(std::move(render)),
      m_jumped(std::move(jumped)),
      m_lost(std::move(lost))
{
    m_bufferFrames.store(m_sizing.frames());
}

std::unique_ptr<PulseOutput> PulseOutput::start(int sampleRate, Sizing sizing, Render render, Jumped jumped,
                                                Lost lost, QString *error)
{
    std::unique_ptr<PulseOutput> output(
        new PulseOutput(sampleRate, sizing, std::move(render), std::move(jumped), std::move(lost)));
    if (!output->connect(error))
        return nullptr;
    return output;
}

PulseOutput::~PulseOutput()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

bool PulseOutput::waitReady(const std::function<int()> &state, QString *error, const QString &what)
{
    m_timedOut = false;
    pa_time_event *timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + ConnectTimeoutUs,
        [](pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data) {
            auto *self = static_cast<PulseOutput *>(data);
            self->m_timedOut = true;
            pa_threaded_mainloop_signal(self->m_loop, 0);
        },
        this);
    bool ready = false;
    for (;;) {
        const int s = state();
        if (s == 1) {
            ready = true;
            break;
        }
        if (s < 0) {
            *error = QCoreApplication::translate("PulseOutput", "%1：%2").arg(what, QString::fromLocal8Bit(pa_strerror(pa_context_errno(m_context))));
            break;
        }
        if (m_timedOut) {
            *error = QCoreApplication::translate("PulseOutput", "%1：PulseAudio 服务没有回应").arg(what);
            break;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    if (timer)
        pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
    return ready;
}

bool PulseOutput::connect(QString *error)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        *error = QCoreApplication::translate("PulseOutput", "无法启动 PulseAudio 连接");
        return false;
    }
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Velorin");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "velorin");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Velorin", props);
    pa_proplist_free(props);
    if (!m_context) {
        *error = QCoreApplication::translate("PulseOutput", "无法启动 PulseAudio 连接");
        return false;
    }
    pa_context_set_state_callback(m_context, contextState, this);
    // No server of our own is started: without one the next output is tried.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *error = QCoreApplication::translate("PulseOutput", "连接不上 PulseAudio 服务：%1")
                     .arg(QString::fromLocal8Bit(pa_strerror(pa_context_errno(m_context))));
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_unlock(m_loop);
        *error = QCoreApplication::translate("PulseOutput", "无法启动 PulseAudio 连接");
        return false;
    }
    bool ok = waitReady(
        [this] {
            const pa_context_state_t s = pa_context_get_state(m_context);
            return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
        },
        error, QCoreApplication::translate("PulseOutput", "连接不上 PulseAudio 服务"));
    if (ok) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, std::uint32_t(m_rate), Channels};
        pa_channel_map map;
        pa_channel_map_init_stereo(&map);
        // The stream's name is what the desktop's volume control lists.
        const QByteArray streamName = QCoreApplication::translate("PulseOutput", "Velorin 内置合成器").toUtf8();
        m_stream = pa_stream_new(m_context, streamName.constData(), &spec, &map);
        if (!m_stream) {
            *error = QCoreApplication::translate("PulseOutput", "PulseAudio 不接受播放流：%1")
                         .arg(QString::fromLocal8Bit(pa_strerror(pa_context_errno(m_context))));
            ok = false;
        }
    }
    if (ok) {
        pa_stream_set_state_callback(m_stream, streamState, this);
        pa_stream_set_write_callback(m_stream, write, this);
        pa_stream_set_underflow_callback(m_stream, underflow, this);
        // The latency asked for is the whole way to the speaker; the server
        // keeps the timing info current and interpolates between updates.
        const pa_buffer_attr attr = bufferAttr(m_sizing.frames());
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                             PA_STREAM_AUTO_TIMING_UPDATE);
        ok = pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
             waitReady(
                 [this] {
                     const pa_stream_state_t s = pa_stream_get_state(m_stream);
                     return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : -1;
                 },
                 error, QCoreApplication::translate("PulseOutput", "PulseAudio 不接受播放流"));
        if (!ok && error->isEmpty())
            *error = QCoreApplication::translate("PulseOutput", "PulseAudio 不接受播放流：%1")
                         .arg(QString::fromLocal8Bit(pa_strerror(pa_context_errno(m_context))));
    }
    m_running = ok;
    pa_threaded_mainloop_unlock(m_loop);
    return ok;
}

void PulseOutput::sayIfLost(bool good)
{
    if (good || !m_running)
        return;
    m_running = false;
    m_lost();
}

void PulseOutput::contextState(pa_context *context, void *data)
{
    auto *self = static_cast<PulseOutput *>(data);
    self->sayIfLost(PA_CONTEXT_IS_GOOD(pa_context_get_state(context)));
    pa_threaded_mainloop_signal(self->m_loop, 0);
}

void PulseOutput::streamState(pa_stream *stream, void *data)
{
    auto *self = static_cast<PulseOutput *>(data);
    self->sayIfLost(PA_STREAM_IS_GOOD(pa_stream_get_state(stream)));
    pa_threaded_mainloop_signal(self->m_loop, 0);
}

void PulseOutput::write(pa_stream *stream, std::size_t bytes, void *data)
{
    auto *self = static_cast<PulseOutput *>(data);
    if (!self->m_priorityAsked) {
        self->m_priorityAsked = true;
        makeThreadRealtime("Synth audio", AudioPriority);
    }
    const Clock::time_point now = Clock::now();
    const Heard heard = self->heardOfNext(now);
    Clock::time_point heardAt = heard.at;
    const auto queued = std::chrono::duration_cast<std::chrono::microseconds>(heardAt - now);
    self->m_latencyUs.store(queued.count(), std::memory_order_relaxed);
    if (heard.steady)
        self->ask(self->m_sizing.wrote(now, queued));
    // libpulse's own updates come every 1.5 s once a stream runs, and the
    // device's clock drifts from ours by up to a few hundred ppm: half a
    // millisecond by the next update. Fresher readings keep a hit within
    // a fraction of that.
    if (now - self->m_lastTimingAsk > TimingRefresh) {
        self->m_lastTimingAsk = now;
        if (pa_operation *op = pa_stream_update_timing_info(stream, nullptr, nullptr))
            pa_operation_unref(op);
    }

    bytes -= bytes % FrameBytes;
    while (bytes > 0) {
        void *buffer = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer)
            return;
        size = std::min(size, bytes);
        size -= size % FrameBytes;
        if (size == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        const int frames = int(size / FrameBytes);
        self->m_render(static_cast<float *>(buffer), frames, heardAt);
        if (pa_stream_write(stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        heardAt += std::chrono::microseconds(std::int64_t(frames) * 1000000 / self->m_rate);
        bytes -= size;
    }
}

PulseOutput::Heard PulseOutput::heardOfNext(Clock::time_point now)
{
    // From the server's raw timing info, not libpulse's interpolated clock:
    // that one is smoothed over seconds, so after a drop-out it would lag
    // the real position for a long while. write_index is kept current
    // locally with every write.
    const pa_timing_info *info = pa_stream_get_timing_info(m_stream);
    if (!info || info->read_index_corrupt || info->write_index_corrupt)
        return {now, false};   // before the first timing update: nothing is queued yet
    // Readings are stamped on the wall clock: read it once beside the monotonic one.
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const std::int64_t wallUs = std::int64_t(wall.tv_sec) * 1000000 + wall.tv_nsec / 1000;
    const std::int64_t stampUs = std::int64_t(info->timestamp.tv_sec) * 1000000 + info->timestamp.tv_usec;
    if (stampUs != m_lastStampUs) {
        m_lastStampUs = stampUs;
        const Reading fresh{stampUs, info->read_index, std::int64_t(info->sink_usec), bool(info->playing)};
        // A stream that stopped or started playing has moved for certain.
        if (!fresh.playing || !m_used.playing)
            m_readings.settle();
        const auto later = std::chrono::duration_cast<std::chrono::microseconds>(
            heardBy(fresh, info->write_index, now, wallUs) - heardBy(m_used, info->write_index, now, wallUs));
        if (m_readings.take(later))
            m_used = fresh;
    }
    // Right after a start or a drop-out the queue is still filling up: a
    // short queue then is no near miss.
    const bool steady =
        info->playing && info->since_underrun > std::int64_t(m_sizing.frames()) * FrameBytes * 2;
    return {heardBy(m_used, info->write_index, now, wallUs), steady};
}

PulseOutput::Clock::time_point PulseOutput::heardBy(const Reading &reading, std::int64_t writeIndex,
                                                    Clock::time_point now, std::int64_t wallUs) const
{
    // At the reading's stamp the server had read up to readIndex and its
    // device held sinkUs more; what was written since is queued behind that.
    // Stalled, the queue starts once it is filled.
    const Clock::time_point base = reading.playing ? now - std::chrono::microseconds(wallUs - reading.stampUs) : now;
    const std::int64_t queuedUs = (writeIndex - reading.readIndex) * 1000000 / (std::int64_t(m_rate) * FrameBytes);
    return base + std::chrono::microseconds(reading.sinkUs + queuedUs);
}

void PulseOutput::timingUpdated(pa_stream *, int success, void *data)
{
    // The first reading since the drop-out: the next render takes it as it is.
    if (success)
        static_cast<PulseOutput *>(data)->m_jumped();
}

void PulseOutput::underflow(pa_stream *stream, void *data)
{
    auto *self = static_cast<PulseOutput *>(data);
    self->m_underruns.fetch_add(1, std::memory_order_relaxed);
    self->m_readings.settle();
    // The stream stopped until it is filled again, so every later frame is
    // heard later than the last timing info says: ask for a fresh one.
    if (pa_operation *op = pa_stream_update_timing_info(stream, timingUpdated, self))
        pa_operation_unref(op);
    self->ask(self->m_sizing.underrun(Clock::now()));
}

void PulseOutput::ask(int frames)
{
    if (frames <= 0)
        return;
    const pa_buffer_attr attr = bufferAttr(frames);
    if (pa_operation *op = pa_stream_set_buffer_attr(m_stream, &attr, bufferChanged, this)) {
        pa_operation_unref(op);
        // Beside the audio threads' priority notes: what moved the size
        // (tools/audio-timing counts these).
        const char *why = "";
        switch (m_sizing.lastReason()) {
        case AdaptiveBuffer::Reason::RanDry: why = "the stream ran dry"; break;
        case AdaptiveBuffer::Reason::NearMisses: why = "near misses kept coming"; break;
        case AdaptiveBuffer::Reason::CleanStretch: why = "a clean stretch"; break;
        case AdaptiveBuffer::Reason::None: break;
        }
        qInfo("Synth output buffer: %d -> %d frames (%s)", m_bufferFrames.load(std::memory_order_relaxed), frames,
              why);
        m_bufferFrames.store(frames, std::memory_order_relaxed);
    } else {
        m_sizing.answered();
    }
}

void PulseOutput::bufferChanged(pa_stream *, int, void *data)
{
    static_cast<PulseOutput *>(data)->m_sizing.answered();
}

}  // namespace velorin
