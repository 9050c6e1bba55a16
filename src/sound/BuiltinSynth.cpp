#include "sound/BuiltinSynth.h"

#include "sound/ExternalPorts.h"
#include "sound/MidiSystem.h"
#include "sound/PulseOutput.h"
#include "sound/RealtimePriority.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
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

// fluidsynth logs every failed driver attempt and every soundfont quirk to
// stderr. Keep its warnings and errors here instead, so an error text can
// quote the reason and the terminal stays quiet.
struct FluidLog {
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, std::string>> lines;
    std::uint64_t next = 0;
};

// Never destroyed: a synth torn down during static destruction may still log.
FluidLog &fluidLog()
{
    static FluidLog *log = new FluidLog;
    return *log;
}

void keepFluidMessage(int level, const char *message, void *)
{
    if (level > FLUID_WARN || !message)
        return;
    FluidLog &log = fluidLog();
    std::lock_guard lock(log.mutex);
    log.lines.emplace_back(log.next++, message);
    while (log.lines.size() > 32)
        log.lines.pop_front();
}

void installFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, keepFluidMessage, nullptr);
    });
}

std::uint64_t fluidLogMark()
{
    FluidLog &log = fluidLog();
    std::lock_guard lock(log.mutex);
    return log.next;
}

// The most recent fluidsynth message since mark, or an empty string.
QString fluidLogSince(std::uint64_t mark)
{
    FluidLog &log = fluidLog();
    std::lock_guard lock(log.mutex);
    if (log.lines.empty() || log.lines.back().first < mark)
        return {};
    return QString::fromLocal8Bit(log.lines.back().second).trimmed();
}

// fluidsynth's SDL2 driver only works once the application has started SDL's
// audio. libSDL2 is already in the process (fluidsynth links it), so find it
// there rather than adding a build dependency for two calls.
bool startSdlAudio()
{
    using WasInit = std::uint32_t (*)(std::uint32_t);
    using InitSubSystem = int (*)(std::uint32_t);
    constexpr std::uint32_t SdlInitAudio = 0x10;
    auto wasInit = reinterpret_cast<WasInit>(dlsym(RTLD_DEFAULT, "SDL_WasInit"));
    auto init = reinterpret_cast<InitSubSystem>(dlsym(RTLD_DEFAULT, "SDL_InitSubSystem"));
    if (!wasInit || !init)
        return false;
    return (wasInit(SdlInitAudio) & SdlInitAudio) || init(SdlInitAudio) == 0;
}

// libasound prints a page of configuration complaints to stderr when there is
// no sound card; while the ALSA driver is tried, send them nowhere (the
// driver's own error still reaches the error text). libasound is in the
// process already through fluidsynth.
void ignoreAlsaMessage(const char *, int, const char *, int, const char *, ...) {}

class QuietAlsa {
public:
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    QuietAlsa() : m_set(reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
    {
        if (m_set)
            m_set(ignoreAlsaMessage);
    }
    ~QuietAlsa()
    {
        if (m_set)
            m_set(nullptr);   // back to libasound's default
    }

private:
    using SetHandler = int (*)(Handler);
    SetHandler m_set;
};

}  // namespace

// Renders the synth into a 16-bit stereo WAV file at the pace of the clock,
// so notes land in the file where they were played. The header is rewritten
// twice a second, so the file stays valid if the program is killed.
class WavWriter {
public:
    static std::unique_ptr<WavWriter> start(BuiltinSynth *synth, const QString &path, QString *error)
    {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = QStringLiteral("内置合成器无法写入声音文件“%1”：%2。")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        std::unique_ptr<WavWriter> writer(new WavWriter(synth, fd));
        if (!writer->writeHeader()) {
            *error = QStringLiteral("内置合成器无法写入声音文件“%1”：%2。")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        writer->m_thread = std::thread([w = writer.get()] { w->run(); });
        return writer;
    }

    ~WavWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        writeHeader();
        ::fsync(m_fd);
        ::close(m_fd);
    }

private:
public:
    static constexpr int BlockFrames = 256;

private:
    static constexpr std::uint32_t HeaderBytes = 44;
    // Header sizes are 32-bit; stop before they would overflow.
    static constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFull - HeaderBytes;

    WavWriter(BuiltinSynth *synth, int fd) : m_synth(synth), m_fd(fd) {}

    static void put16(unsigned char *p, std::uint16_t v)
    {
        p[0] = v & 0xFF;
        p[1] = v >> 8;
    }
    static void put32(unsigned char *p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = (v >> (8 * i)) & 0xFF;
    }

    bool writeHeader()
    {
        const auto data = static_cast<std::uint32_t>(m_dataBytes);
        unsigned char h[HeaderBytes];
        std::memcpy(h, "RIFF", 4);
        put32(h + 4, 36 + data);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(h + 16, 16);
        put16(h + 20, 1);   // PCM
        put16(h + 22, 2);   // stereo
        put32(h + 24, BuiltinSynth::SampleRate);
        put32(h + 28, BuiltinSynth::SampleRate * 4);
        put16(h + 32, 4);
        put16(h + 34, 16);
        std::memcpy(h + 36, "data", 4);
        put32(h + 40, data);
        return ::pwrite(m_fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    }

    void run()
    {
        using Clock = std::chrono::steady_clock;
        std::array<std::int16_t, BlockFrames * 2> buffer{};
        const Clock::time_point start = Clock::now();
        std::uint64_t frames = 0;
        std::uint64_t lastHeader = 0;
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            // These frames belong to their place on the schedule, however
            // late this thread woke up.
            const auto at = start + std::chrono::nanoseconds(frames * 1000000000 / BuiltinSynth::SampleRate);
            m_synth->renderS16(buffer.data(), BlockFrames, at);
            const std::size_t bytes = buffer.size() * sizeof(std::int16_t);
            bool ok = m_dataBytes + bytes <= MaxDataBytes;
            if (ok) {
                // The data reaches the file before the header counts it.
                ok = ::pwrite(m_fd, buffer.data(), bytes, HeaderBytes + m_dataBytes) == static_cast<ssize_t>(bytes);
                if (ok)
                    m_dataBytes += bytes;
            }
            frames += BlockFrames;
            if (ok && frames - lastHeader >= BuiltinSynth::SampleRate / 2) {
                writeHeader();
                lastHeader = frames;
            }
            lock.lock();
            if (!ok)
                break;
            // Absolute schedule: a late wake-up is made up by the next blocks.
            const auto due = start + std::chrono::microseconds(frames * 1000000 / BuiltinSynth::SampleRate);
            m_wake.wait_until(lock, due, [this] { return m_stop; });
        }
    }

    BuiltinSynth *m_synth;
    int m_fd;
    std::uint64_t m_dataBytes = 0;   // written by the thread; read after join
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

namespace {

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
        return framesToUs(WavWriter::BlockFrames) + BuiltinSynth::SendMargin;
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
    SynthTarget(BuiltinSynth &synth, void *left, void *right, int step, bool s16)
        : m_synth(synth), m_left(left), m_right(right), m_step(step), m_s16(s16)
    {
    }
    void apply(std::uint32_t message) override { m_synth.apply(message); }
    void render(int offset, int frames) override
    {
        if (m_s16)
            fluid_synth_write_s16(m_synth.m_synth, frames, m_left, offset * m_step, m_step, m_right, offset * m_step,
                                  m_step);
        else
            fluid_synth_write_float(m_synth.m_synth, frames, m_left, offset * m_step, m_step, m_right,
                                    offset * m_step, m_step);
    }

private:
    BuiltinSynth &m_synth;
    void *m_left;
    void *m_right;
    int m_step;
    bool m_s16;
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

BuiltinSynth::BuiltinSynth(Config config)
    : m_config(withOutput(std::move(config))), m_scheduler(SampleRate, defaultLatency(m_config))
{
    installFluidLog();
    m_soundFontPath = resolveSoundFont(m_config.soundFont);

    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", SampleRate);
    // The library default (0.2) leaves a single note near -33 dB RMS.
    fluid_settings_setnum(m_settings, "synth.gain", 0.4);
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
    {
        std::lock_guard lock(m_recoveryMutex);
        m_recoveryStop = true;
    }
    m_recoveryWake.notify_all();
    if (m_recovery.joinable())
        m_recovery.join();
    {
        std::lock_guard lock(g_activeMutex);
        if (g_active == this)
            g_active = nullptr;
    }
    {
        std::lock_guard lock(m_outputMutex);
        saveLearnedBuffer();
        m_pulse.reset();
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
        m_driver = nullptr;
        m_writer.reset();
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
        error = QStringLiteral("内置合成器无法启动（%1）。").arg(fluidLogSince(0));
    } else if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("找不到内置合成器的音色库文件“%1”。").arg(m_soundFontPath);
    } else {
        const std::uint64_t mark = fluidLogMark();
        const QByteArray path = QFile::encodeName(m_soundFontPath);
        if (fluid_synth_sfload(synth, path.constData(), 1) == FLUID_FAILED) {
            const QString why = fluidLogSince(mark);
            error = QStringLiteral("内置合成器无法载入音色库文件“%1”，它不是可用的 SF2/SF3 音色库").arg(m_soundFontPath)
                    + (why.isEmpty() ? QStringLiteral("。") : QStringLiteral("（%1）。").arg(why));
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
        m_writer = WavWriter::start(this, m_config.audioFile, &error);
        if (!m_writer) {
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
        SynthTarget target(*this, stereo, stereo + 1, 2, false);
        m_scheduler.render(target, frames, heardAt, EventScheduler::Anchor::Stream);
    };
    m_pulse = PulseOutput::start(
        SampleRate, sizing, render, [this] { m_scheduler.resync(); }, [this] { pulseLost(); }, why);
    return m_pulse != nullptr;
}

void BuiltinSynth::pulseLost()
{
    std::lock_guard lock(m_recoveryMutex);
    if (m_recoveryStop)
        return;
    m_pulseLost = true;
    if (!m_recovery.joinable())
        m_recovery = std::thread(&BuiltinSynth::recoverOutput, this);
    m_recoveryWake.notify_all();
}

void BuiltinSynth::recoverOutput()
{
    std::unique_lock lock(m_recoveryMutex);
    for (;;) {
        m_recoveryWake.wait(lock, [this] { return m_recoveryStop || m_pulseLost; });
        if (m_recoveryStop)
            return;
        m_pulseLost = false;
        lock.unlock();
        const bool back = reconnectPulse();
        lock.lock();
        if (!back)
            return;
    }
}

bool BuiltinSynth::reconnectPulse()
{
    {
        std::lock_guard lock(m_outputMutex);
        saveLearnedBuffer();
        m_pulse.reset();
        m_reconnecting = true;
    }
    // Meanwhile the synth renders into nothing in real time, so messages
    // keep being taken in (no sender waits on a full ring) and a note held
    // across the break is still held, and its release still comes, after it.
    constexpr int KeepUpFrames = SampleRate / 50;
    constexpr auto KeepUpPause = std::chrono::milliseconds(20);
    constexpr auto RetryPause = std::chrono::seconds(1);
    std::vector<float> nowhere(2 * KeepUpFrames);
    auto nextTry = std::chrono::steady_clock::now() + RetryPause;
    for (;;) {
        {
            std::unique_lock lock(m_recoveryMutex);
            if (m_recoveryWake.wait_for(lock, KeepUpPause, [this] { return m_recoveryStop; }))
                return false;
        }
        const auto now = std::chrono::steady_clock::now();
        SynthTarget target(*this, nowhere.data(), nowhere.data() + 1, 2, false);
        m_scheduler.render(target, KeepUpFrames, now, EventScheduler::Anchor::Exact);
        if (now < nextTry)
            continue;
        std::lock_guard lock(m_outputMutex);
        QString why;
        if (startPulse(&why)) {
            m_reconnecting = false;
            return true;
        }
        nextTry = std::chrono::steady_clock::now() + RetryPause;
    }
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
        tried << QStringLiteral("pulseaudio（%1）").arg(why);
    }

    const Buffer buffer = bufferSetting();
    m_scheduler.setLatency(framesToUs(buffer.periodSize) + SendMargin);
    fluid_settings_setint(m_settings, "audio.period-size", buffer.periodSize);

    for (const char *driver : {"jack", "alsa", "sdl2"}) {
        const QString name = QString::fromLatin1(driver);
        // Connecting to JACK with no server running would try to start one.
        if (name == QLatin1String("jack") && !jackServerSeemsRunning()) {
            tried << QStringLiteral("jack（没有运行中的 JACK 服务）");
            continue;
        }
        if (name == QLatin1String("sdl2") && !startSdlAudio()) {
            tried << QStringLiteral("sdl2（SDL 声音无法启动）");
            continue;
        }
        fluid_settings_setstr(m_settings, "audio.driver", driver);
        QString why;
        // A device that refuses the periods asked for may take one more.
        for (int periods : {buffer.periods, buffer.periods + 1}) {
            fluid_settings_setint(m_settings, "audio.periods", periods);
            const std::uint64_t mark = fluidLogMark();
            QuietAlsa quiet;
            // Our own callback renders, so messages are placed in its frames.
            m_driver = new_fluid_audio_driver2(m_settings, audioCallback, this);
            if (m_driver) {
                m_buffer = {buffer.periodSize, periods};
                m_driverName = name;
                return MidiOk;
            }
            why = fluidLogSince(mark);
        }
        tried << (why.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, why));
    }
    m_outputError = QStringLiteral("内置合成器找不到可用的声音输出，已尝试：%1。").arg(tried.join(QStringLiteral("；")));
    return MidiErrNoAudioOutput;
}

void BuiltinSynth::apply(std::uint32_t message)
{
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0xFF;
    const int data2 = (message >> 16) & 0xFF;
    const int channel = status & 0x0F;
    // Running status and system messages have no meaning for a single short
    // message here; data bytes above 127 cannot come from a MIDI wire.
    if (status < 0x80 || status >= 0xF0 || data1 > 127)
        return;
    const bool twoDataBytes = (status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0;
    if (twoDataBytes && data2 > 127)
        return;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(m_synth, channel, data1);
        break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(m_synth, channel, data1);
        else
            fluid_synth_noteon(m_synth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(m_synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(m_synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(m_synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(m_synth, channel, data1);
        break;
    case 0xE0:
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
        const unsigned channel = off & 0x0F;
        const unsigned key = (off >> 8) & 0x7F;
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
    SynthTarget target(*this, stereo, stereo + 1, 2, false);
    m_scheduler.render(target, frames, at, EventScheduler::Anchor::Exact);
    return true;
}

bool BuiltinSynth::render(std::int16_t *stereo, int frames)
{
    if (m_config.output != Output::None || waitLoaded() != MidiOk || frames < 0)
        return false;
    renderS16(stereo, frames, std::chrono::steady_clock::now());
    return true;
}

void BuiltinSynth::renderS16(std::int16_t *stereo, int frames, std::chrono::steady_clock::time_point at)
{
    SynthTarget target(*this, stereo, stereo + 1, 2, true);
    m_scheduler.render(target, frames, at, EventScheduler::Anchor::Exact);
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
    SynthTarget target(*self, out[0], out[1], 1, false);
    self->m_scheduler.render(target, len, now, EventScheduler::Anchor::Smoothed);
    return FLUID_OK;
}

double BuiltinSynth::outputLatencyMs() const
{
    const double scheduled = std::chrono::duration<double, std::milli>(latency()).count();
    std::lock_guard lock(m_outputMutex);
    if (m_pulse)
        return m_pulse->latencyMs();
    return m_driver ? scheduled + m_buffer.latencyMs() : scheduled;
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
    if (m_writer)
        return OutputStatus{QStringLiteral("WAV"), scheduledMs, -1, false, 0, scheduledMs, false, m_config.audioFile};
    if (m_driver) {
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
