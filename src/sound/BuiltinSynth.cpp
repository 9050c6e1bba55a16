#include "sound/BuiltinSynth.h"

#include "core/UsableProcessors.h"
#include "sound/AudioFileOutput.h"
#include "sound/FallbackDriver.h"
#include "sound/FluidLog.h"
#include "sound/MidiSystem.h"
#include "sound/PulseOutput.h"
#include "sound/PulseReconnection.h"
#include "sound/RealtimePriority.h"
#include "sound/ShortMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <optional>
#include <vector>

namespace velorin {

namespace {

constexpr const char *DefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// fluidsynth's own choice for its audio thread (audio.realtime-prio), above
// the step timer's: a late render is heard at once.
constexpr int AudioPriority = 60;

// The synth whose device output runs, for the settings window's readout.
std::mutex g_activeMutex;
const BuiltinSynth *g_active = nullptr;

std::chrono::microseconds framesToUs(int frames)
{
    return std::chrono::microseconds(std::int64_t(frames) * 1000000 / BuiltinSynth::SampleRate);
}

// At least the frames rendered at once ahead of their time plus the margin for
// late senders: a message sent on time is always in before its block renders.
std::chrono::microseconds defaultLatency(const BuiltinSynth::Config &config)
{
    if (config.latency.count() >= 0)
        return config.latency;
    switch (config.output) {
    case BuiltinSynth::Output::File:
        return framesToUs(AudioFileOutput::BlockFrames) + BuiltinSynth::SendMargin;
    case BuiltinSynth::Output::Device:
        // PulseAudio's stream raises it to what it really keeps ahead.
        return BuiltinSynth::SequencedFloor;
    case BuiltinSynth::Output::None:
        break;
    }
    return BuiltinSynth::SendMargin;
}

BuiltinSynth::Config withOutput(BuiltinSynth::Config config)
{
    if (!config.audioFile.isEmpty())
        config.output = BuiltinSynth::Output::File;
    return config;
}

}  // namespace

// Writes into the buffers of one render call: separate left and right
// arrays, or one interleaved array (right = left + 1, step 2).
class BuiltinSynth::SynthTarget final : public EventScheduler::Target {
public:
    SynthTarget(BuiltinSynth &synth, float *left, float *right, int step)
        : m_synth(synth), m_left(left), m_right(right), m_step(step)
    {
    }
    void apply(std::uint32_t message) override { m_synth.apply(message); }
    void render(int offset, int frames) override
    {
        fluid_synth_write_float(m_synth.m_synth, frames, m_left, offset * m_step, m_step, m_right, offset * m_step,
                                m_step);
    }

private:
    BuiltinSynth &m_synth;
    float *m_left;
    float *m_right;
    int m_step;
};

BuiltinSynth::Buffer BuiltinSynth::bufferSetting()
{
    QSettings settings;
    auto read = [&settings](const QString &key, int fallback, int least, int most) {
        bool ok = false;
        const int value = settings.value(key).toInt(&ok);
        return ok ? std::clamp(value, least, most) : fallback;
    };
    Buffer buffer;
    buffer.periodSize = read(QStringLiteral("Sound/PeriodSize"), DefaultBuffer.periodSize, 64, 8192);
    buffer.periods = read(QStringLiteral("Sound/Periods"), DefaultBuffer.periods, 2, 8);
    return buffer;
}

bool BuiltinSynth::bufferPinned()
{
    QSettings settings;
    return settings.contains(QStringLiteral("Sound/PeriodSize")) || settings.contains(QStringLiteral("Sound/Periods"));
}

BuiltinSynth::Config BuiltinSynth::offlineConfig(const QString &soundFont)
{
    Config config;
    config.soundFont = soundFont;
    config.output = Output::None;
    config.latency = std::chrono::microseconds(0);
    config.renderThreads = usableProcessors();
    return config;
}

BuiltinSynth::BuiltinSynth(Config config)
    : m_config(withOutput(std::move(config))), m_scheduler(SampleRate, defaultLatency(m_config)), m_limiter(SampleRate)
{
    installFluidLog();
    m_soundFontPath = resolveSoundFont(m_config.soundFont);

    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(m_settings, "synth.gain", Gain);
    // Loading every sample up front keeps program changes instant.
    if (fluid_settings_get_type(m_settings, "synth.dynamic-sample-loading") != FLUID_NO_TYPE)
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 0);
    if (m_config.renderThreads > 1)
        fluid_settings_setint(m_settings, "synth.cpu-cores", m_config.renderThreads);
    m_loader = std::thread([this] { load(); });
}

BuiltinSynth::~BuiltinSynth()
{
    if (m_loader.joinable())
        m_loader.join();
    m_reconnection.stop();
    {
        std::lock_guard lock(g_activeMutex);
        if (g_active == this)
            g_active = nullptr;
    }
    {
        std::lock_guard lock(m_outputMutex);
        saveLearnedBuffer();
        m_pulse.reset();
        m_fallback.reset();
        m_fileOutput.reset();
    }
    if (m_synth)
        delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

QString BuiltinSynth::resolveSoundFont(const QString &requested)
{
    if (!requested.isEmpty())
        return requested;
    const QString setting = QSettings().value(QStringLiteral("Sound/SoundFont")).toString();
    if (!setting.isEmpty())
        return setting;
    return QString::fromLatin1(DefaultSoundFont);
}

void BuiltinSynth::load()
{
    QString error;
    fluid_synth_t *synth = new_fluid_synth(m_settings);
    const QFileInfo info(m_soundFontPath);
    if (!synth) {
        error = tr("内置合成器无法启动（%1）。").arg(fluidLogSince(0));
    } else if (!info.isFile() || !info.isReadable()) {
        error = tr("找不到内置合成器的音色库文件“%1”。").arg(m_soundFontPath);
    } else {
        const std::uint64_t mark = fluidLogMark();
        const QByteArray path = QFile::encodeName(m_soundFontPath);
        if (fluid_synth_sfload(synth, path.constData(), 1) == FLUID_FAILED) {
            const QString why = fluidLogSince(mark);
            error = tr("内置合成器无法载入音色库文件“%1”，它不是可用的 SF2/SF3 音色库").arg(m_soundFontPath)
                    + (why.isEmpty() ? tr("。") : tr("（%1）。").arg(why));
        }
    }
    std::lock_guard lock(m_loadMutex);
    m_synth = synth;
    m_soundFontError = error;
    m_loadOk = synth && error.isEmpty();
    m_loadFinished = true;
    m_loadDone.notify_all();
}

bool BuiltinSynth::loadFinished() const
{
    std::lock_guard lock(m_loadMutex);
    return m_loadFinished;
}

int BuiltinSynth::waitLoaded()
{
    std::unique_lock lock(m_loadMutex);
    m_loadDone.wait(lock, [this] { return m_loadFinished; });
    return m_loadOk ? MidiOk : MidiErrNoSoundFont;
}

int BuiltinSynth::open(int *client)
{
    if (const int rc = waitLoaded(); rc != MidiOk)
        return rc;
    {
        std::lock_guard lock(m_outputMutex);
        if (!m_outputRunning) {
            if (const int rc = startOutput(); rc != MidiOk)
                return rc;
            m_outputRunning = true;
            // A file output is what the user hears too (later), and is shown.
            if (m_config.output != Output::None) {
                std::lock_guard active(g_activeMutex);
                g_active = this;
            }
        }
    }
    // The client's entry is made before taking the lock senders share.
    std::map<int, Client> made;
    made[0];
    auto entry = made.extract(made.begin());
    std::lock_guard lock(m_mutex);
    entry.key() = m_nextClient++;
    *client = entry.key();
    m_clients.insert(std::move(entry));
    return MidiOk;
}

int BuiltinSynth::startOutput()
{
    switch (m_config.output) {
    case Output::None:
        return MidiOk;
    case Output::File: {
        QString error;
        auto render = [this](float *stereo, int frames, std::chrono::steady_clock::time_point at) {
            renderLimited(stereo, frames, at, EventScheduler::Anchor::Exact);
        };
        m_fileOutput = AudioFileOutput::start(m_config.audioFile, SampleRate, render, &error);
        if (!m_fileOutput) {
            m_outputError = error;
            return MidiErrNoAudioOutput;
        }
        return MidiOk;
    }
    case Output::Device:
        break;
    }
    return startDriver();
}

bool BuiltinSynth::startPulse(QString *why)
{
    PulseOutput::Sizing sizing;
    if (bufferPinned()) {
        const Buffer buffer = bufferSetting();
        sizing = {buffer.periodSize * buffer.periods, false};
    } else {
        bool ok = false;
        m_learnedAtStart = QSettings().value(QString::fromLatin1(LearnedBufferKey)).toInt(&ok);
        if (!ok || m_learnedAtStart < AdaptiveBuffer::SmallestFrames || m_learnedAtStart > AdaptiveBuffer::LargestFrames)
            m_learnedAtStart = AdaptiveBuffer::SmallestFrames;
        sizing = {m_learnedAtStart, true};
    }
    auto render = [this](float *stereo, int frames, std::chrono::steady_clock::time_point heardAt) {
        // A sequenced message must find its frame still unwritten when it is
        // sent: the latency covers how far ahead of now this write reaches.
        // It only grows (each growth moves the grid once), never shrinks.
        const auto reach = std::chrono::duration_cast<std::chrono::microseconds>(
            heardAt + framesToUs(frames) - std::chrono::steady_clock::now());
        if (reach + SendMargin > m_scheduler.latency())
            m_scheduler.setLatency(std::min(reach + SendMargin, framesToUs(AdaptiveBuffer::LargestFrames * 2)));
        renderLimited(stereo, frames, heardAt, EventScheduler::Anchor::Stream);
    };
    m_pulse = PulseOutput::start(
        SampleRate, sizing, render, [this] { m_scheduler.resync(); }, [this] { m_reconnection.lost(); }, why);
    return m_pulse != nullptr;
}

PulseReconnection::Steps BuiltinSynth::reconnectionSteps()
{
    PulseReconnection::Steps steps;
    steps.closeStream = [this] {
        std::lock_guard lock(m_outputMutex);
        saveLearnedBuffer();
        m_pulse.reset();
        m_reconnecting = true;
    };
    steps.keepUp = [this](float *nowhere, int frames, std::chrono::steady_clock::time_point now) {
        renderLimited(nowhere, frames, now, EventScheduler::Anchor::Exact);
    };
    steps.connect = [this] {
        std::lock_guard lock(m_outputMutex);
        QString why;
        if (!startPulse(&why))
            return false;
        m_reconnecting = false;
        return true;
    };
    return steps;
}

void BuiltinSynth::saveLearnedBuffer()
{
    // Only with the program's own settings file in place.
    if (!m_pulse || !m_pulse->adaptive() || QCoreApplication::organizationName().isEmpty())
        return;
    const int frames = m_pulse->bufferFrames();
    if (frames != m_learnedAtStart)
        QSettings().setValue(QString::fromLatin1(LearnedBufferKey), frames);
}

int BuiltinSynth::startDriver()
{
    QStringList tried;
    {
        // Our own stream first: it knows the server's clock and its under-runs.
        QString why;
        if (startPulse(&why)) {
            m_driverName = QStringLiteral("PulseAudio");
            return MidiOk;
        }
        tried << tr("pulseaudio（%1）").arg(why);
    }

    const Buffer buffer = bufferSetting();
    m_scheduler.setLatency(framesToUs(buffer.periodSize) + SendMargin);
    m_fallback = FallbackDriver::start(m_settings, buffer.periodSize, buffer.periods, audioCallback, this, &tried);
    if (m_fallback) {
        m_buffer = {buffer.periodSize, m_fallback->periods()};
        m_driverName = m_fallback->name();
        return MidiOk;
    }
    m_outputError = tr("内置合成器找不到可用的声音输出，已尝试：%1。").arg(tried.join(tr("；")));
    return MidiErrNoAudioOutput;
}

void BuiltinSynth::apply(std::uint32_t message)
{
    // Running status and system messages have no meaning for a single short
    // message here; data bytes above 127 cannot come from a MIDI wire.
    if (!midi::isChannelMessage(message) || midi::wireLength(message) == 0)
        return;
    const int channel = midi::channel(message);
    const int data1 = int(midi::data1(message));
    const int data2 = int(midi::data2(message));
    switch (midi::kind(message)) {
    case midi::NoteOff:
        fluid_synth_noteoff(m_synth, channel, data1);
        break;
    case midi::NoteOn:
        if (data2 == 0)
            fluid_synth_noteoff(m_synth, channel, data1);
        else
            fluid_synth_noteon(m_synth, channel, data1, data2);
        break;
    case midi::KeyPressure:
        fluid_synth_key_pressure(m_synth, channel, data1, data2);
        break;
    case midi::Control:
        fluid_synth_cc(m_synth, channel, data1, data2);
        break;
    case midi::Program:
        fluid_synth_program_change(m_synth, channel, data1);
        break;
    case midi::ChannelPressure:
        fluid_synth_channel_pressure(m_synth, channel, data1);
        break;
    case midi::PitchBend:
        fluid_synth_pitch_bend(m_synth, channel, data1 | (data2 << 7));
        break;
    }
}

int BuiltinSynth::send(int client, std::uint32_t message)
{
    return post(client, message, std::nullopt);
}

int BuiltinSynth::send(int client, std::uint32_t message, std::chrono::steady_clock::time_point due)
{
    return post(client, message, due);
}

int BuiltinSynth::post(int client, std::uint32_t message, std::optional<std::chrono::steady_clock::time_point> due)
{
    std::lock_guard lock(m_mutex);
    auto it = m_clients.find(client);
    if (it == m_clients.end())
        return MidiErrInvalidHandle;
    Client &owner = it->second;
    owner.notes.follow(message);
    // Posted under the lock, so the render side gets the messages of every
    // client in the order the trackers saw them.
    if (due) {
        owner.lastDue = std::max(owner.lastDue, *due);
        m_scheduler.post(message, *due);
    } else if (const auto now = std::chrono::steady_clock::now(); sequencedPending(owner, now)) {
        // Played at once it could overtake this client's own sequenced
        // message still waiting (a note-off before its note-on).
        m_scheduler.post(message, std::max(now, owner.lastDue));
    } else {
        m_scheduler.postLive(message);
    }
    return MidiOk;
}

bool BuiltinSynth::sequencedPending(const Client &owner, std::chrono::steady_clock::time_point now) const
{
    return owner.lastDue + latency() > now;
}

int BuiltinSynth::reset(int client)
{
    std::lock_guard lock(m_mutex);
    auto it = m_clients.find(client);
    if (it == m_clients.end())
        return MidiErrInvalidHandle;
    releaseLocked(it->first, it->second);
    return MidiOk;
}

int BuiltinSynth::close(int client)
{
    decltype(m_clients)::node_type gone;   // freed once the lock is released
    std::lock_guard lock(m_mutex);
    auto it = m_clients.find(client);
    if (it == m_clients.end())
        return MidiErrInvalidHandle;
    releaseLocked(it->first, it->second);
    gone = m_clients.extract(it);
    return MidiOk;
}

void BuiltinSynth::releaseLocked(int client, Client &owner)
{
    // After the client's last sequenced message, so a note-on still waiting
    // for its time cannot come after its release; else at once.
    const auto now = std::chrono::steady_clock::now();
    const bool sequenced = sequencedPending(owner, now);
    const auto due = std::max(now, owner.lastDue);
    owner.notes.releaseAll([this, client, due, sequenced](std::uint32_t off) {
        const unsigned channel = unsigned(midi::channel(off));
        const unsigned key = midi::data1(off) & 0x7F;
        // The synth keeps one voice per channel and key: if another client
        // struck the same note since, the sound is that client's now.
        bool heldElsewhere = false;
        for (const auto &[id, other] : m_clients)
            if (id != client && other.notes.holds(channel, key))
                heldElsewhere = true;
        if (heldElsewhere)
            return;
        if (sequenced)
            m_scheduler.post(off, due);
        else
            m_scheduler.postLive(off);
    });
}

QString BuiltinSynth::failureText(int code) const
{
    if (code == MidiErrNoSoundFont) {
        std::lock_guard lock(m_loadMutex);
        return m_soundFontError;
    }
    if (code == MidiErrNoAudioOutput) {
        std::lock_guard lock(m_outputMutex);
        return m_outputError;
    }
    return {};
}

bool BuiltinSynth::render(float *stereo, int frames)
{
    return render(stereo, frames, std::chrono::steady_clock::now());
}

bool BuiltinSynth::render(float *stereo, int frames, std::chrono::steady_clock::time_point at)
{
    if (m_config.output != Output::None || waitLoaded() != MidiOk || frames < 0)
        return false;
    renderLimited(stereo, frames, at, EventScheduler::Anchor::Exact);
    return true;
}

bool BuiltinSynth::render(std::int16_t *stereo, int frames)
{
    if (m_config.output != Output::None || waitLoaded() != MidiOk || frames < 0)
        return false;
    constexpr int Chunk = 256;
    float buffer[2 * Chunk];
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < frames; done += Chunk) {
        const int n = std::min(Chunk, frames - done);
        renderLimited(buffer, n, start + framesToUs(done), EventScheduler::Anchor::Exact);
        for (int i = 0; i < 2 * n; ++i)
            stereo[2 * done + i] = std::int16_t(std::lrint(buffer[i] * 32767.0f));
    }
    return true;
}

void BuiltinSynth::renderLimited(float *stereo, int frames, std::chrono::steady_clock::time_point at,
                                 EventScheduler::Anchor anchor)
{
    SynthTarget target(*this, stereo, stereo + 1, 2);
    m_scheduler.render(target, frames, at, anchor);
    m_limiter.process(stereo, frames);
}

int BuiltinSynth::audioCallback(void *data, int len, int, float *[], int nout, float *out[])
{
    auto *self = static_cast<BuiltinSynth *>(data);
    if (nout < 2)
        return FLUID_FAILED;
    if (!self->m_audioThreadAsked.exchange(true))
        makeThreadRealtime("Synth audio", AudioPriority);
    // This call's wake-up stands for the time its frames start; the
    // scheduler averages out the jitter of the wake-ups.
    const auto now = std::chrono::steady_clock::now();
    SynthTarget target(*self, out[0], out[1], 1);
    self->m_scheduler.render(target, len, now, EventScheduler::Anchor::Smoothed);
    self->m_limiter.process(out[0], out[1], len);
    return FLUID_OK;
}

double BuiltinSynth::outputLatencyMs() const
{
    const double scheduled = std::chrono::duration<double, std::milli>(latency()).count();
    std::lock_guard lock(m_outputMutex);
    if (m_pulse)
        return m_pulse->latencyMs();
    return m_fallback ? scheduled + m_buffer.latencyMs() : scheduled;
}

std::optional<BuiltinSynth::OutputStatus> BuiltinSynth::outputStatus() const
{
    std::lock_guard lock(m_outputMutex);
    const double scheduledMs = std::chrono::duration<double, std::milli>(latency()).count();
    if (m_pulse)
        return OutputStatus{m_driverName,        m_pulse->latencyMs(),     m_pulse->underruns(),
                            m_pulse->adaptive(), m_pulse->bufferFrames(), scheduledMs};
    if (m_reconnecting)
        return OutputStatus{m_driverName, 0, -1, false, 0, scheduledMs, true};
    if (m_fileOutput)
        return OutputStatus{QStringLiteral("WAV"), scheduledMs, -1, false, 0, scheduledMs, false, m_config.audioFile};
    if (m_fallback) {
        // A fluidsynth driver's callback runs a period ahead of the buffer.
        return OutputStatus{m_driverName, scheduledMs + m_buffer.latencyMs(), -1, false,
                            m_buffer.periodSize * m_buffer.periods, scheduledMs + m_buffer.latencyMs()};
    }
    return std::nullopt;
}

std::optional<BuiltinSynth::OutputStatus> BuiltinSynth::activeOutputStatus()
{
    std::lock_guard lock(g_activeMutex);
    return g_active ? g_active->outputStatus() : std::nullopt;
}

}  // namespace velorin
