#pragma once
// The built-in General MIDI synthesizer: one fluidsynth instance that every
// open handle plays into. The soundfont loads on a background thread from
// construction on; the sound output (an audio driver, or a WAV file paced in
// real time) starts with the first open. Each client remembers the notes it
// started, so resetting one client never cuts another one's notes. Whatever
// the output, the sound passes one limiter and never reaches full scale.

#include "sound/EventScheduler.h"
#include "sound/InheritingMutex.h"
#include "sound/Limiter.h"
#include "sound/NoteTracker.h"
#include "sound/PulseReconnection.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace velorin {

class AudioFileOutput;
class FallbackDriver;
class PulseOutput;

class BuiltinSynth {
    Q_DECLARE_TR_FUNCTIONS(BuiltinSynth)

public:
    enum class Output {
        Device,   // our own PulseAudio stream, else a fluidsynth driver (jack, alsa, sdl2)
        File,     // a WAV file rendered in real time
        None,     // nothing plays; the owner pulls frames with render()
    };
    struct Config {
        QString soundFont;   // empty: resolveSoundFont("")
        QString audioFile;   // non-empty selects Output::File
        Output output = Output::Device;
        // From a sequenced message's due time to the frame it plays at;
        // negative: the output's own (SequencedFloor for a device, raised to
        // what its stream keeps ahead; one block plus SendMargin for a file).
        std::chrono::microseconds latency{-1};
        // Threads that share the voices of one render call; more than one
        // only pays off offline, where a render is not a deadline.
        int renderThreads = 1;
    };

    // The output buffer of the audio driver: frames per period, periods.
    struct Buffer {
        int periodSize = 0;
        int periods = 0;
        // What the buffer holds, in ms.
        double latencyMs() const { return 1000.0 * periodSize * periods / SampleRate; }
    };
    // Measured into PulseAudio on the 2-core build machines with every core
    // busy (tools/audio-timing.sh --load --buffer, as root and as an ordinary
    // user): 128x2, 256x2, 256x3 and 512x2 dropped out far more than 1024x2,
    // the only one that also ran clean there, and 2048x2 did no better than
    // it under load. A quieter machine can take a smaller one through the
    // settings.
    static constexpr Buffer DefaultBuffer{1024, 2};
    // The "Sound/PeriodSize" and "Sound/Periods" settings, else the default;
    // kept within what the drivers accept.
    static Buffer bufferSetting();
    // Set when the user chose either of them: the buffer is then pinned and
    // does not adapt.
    static bool bufferPinned();
    // The PulseAudio buffer (frames) that last stayed clean, remembered for
    // the next start while the buffer is not pinned.
    static constexpr const char *LearnedBufferKey = "Sound/AdaptiveBufferFrames";
    // Sequenced messages are heard at least this long after they were due:
    // room for the buffer to grow from its smallest to about 55 ms without
    // moving the grid (beyond that each growth moves it once, by its step).
    // Still below what a fixed 1024x2 buffer gave them (about 71 ms).
    static constexpr std::chrono::microseconds SequencedFloor{60000};
    // Covers how late a sender runs after its due time (the step timer's
    // p99 is about 0.5 ms) and the jitter of the audio callback.
    static constexpr std::chrono::microseconds SendMargin{2000};

    // For rendering a timeline offline as fast as it goes: Output::None, no
    // latency, the voices shared out over the processors this process has.
    static Config offlineConfig(const QString &soundFont = {});

    explicit BuiltinSynth(Config config);
    ~BuiltinSynth();
    BuiltinSynth(const BuiltinSynth &) = delete;
    BuiltinSynth &operator=(const BuiltinSynth &) = delete;

    // The given path, else the "Sound/SoundFont" setting, else Debian's GM soundfont.
    static QString resolveSoundFont(const QString &requested);
    QString soundFont() const { return m_soundFontPath; }

    // True once loading has ended, well or not.
    bool loadFinished() const;
    // Waits for the soundfont; MidiOk or MidiErrNoSoundFont.
    int waitLoaded();

    // Waits for the soundfont and starts the output if it is not running yet.
    // On success *client is a new non-zero client id.
    int open(int *client);
    // With a due time (a sequencer's step): plays at due + latency(), at the
    // render block holding that instant. Without one (a key, a click): plays
    // at the next block rendered, unless the client's own sequenced messages
    // are still waiting, which it then follows. Never waits for the audio thread.
    int send(int client, std::uint32_t message);
    int send(int client, std::uint32_t message, std::chrono::steady_clock::time_point due);
    // Note-offs for the client's own sounding notes; a note another client
    // has started since on the same channel and key is left alone.
    int reset(int client);
    int close(int client);

    // The reason behind the last MidiErrNoSoundFont / MidiErrNoAudioOutput, in
    // the program's words; empty when there was none.
    QString failureText(int code) const;

    // Output::None only: renders frames of interleaved stereo at 44100 Hz,
    // the first of them belonging to time `at` (now, when not given): a
    // message due at t plays at frame (t + latency() - at) * SampleRate.
    // Render from one thread, paced as an audio device would be, for
    // messages sent meanwhile to land where they were due.
    bool render(float *stereo, int frames);
    bool render(std::int16_t *stereo, int frames);
    bool render(float *stereo, int frames, std::chrono::steady_clock::time_point at);

    // From a message's due time to the frame it plays at.
    std::chrono::microseconds latency() const { return m_scheduler.latency(); }
    // What a player feels from a key to the sound leaving the program: the
    // latency above plus the output buffer (running driver; else the latency).
    double outputLatencyMs() const;
    // Messages that came too late for their block and played at the next one.
    std::uint64_t lateMessages() const { return m_scheduler.lateCount(); }

    struct OutputStatus {
        QString output;          // "PulseAudio", or the fallback driver's name
        double latencyMs = 0;    // from a key to its sound
        int underruns = -1;      // in this run; -1 where the output cannot tell
        bool adaptive = false;   // the buffer grows on under-runs
        int bufferFrames = 0;    // the buffer asked for
        double sequencedMs = 0;  // from a sequenced message's due time to its sound
        bool reconnecting = false;  // the server went away; it is tried again every second
        QString file{};          // the WAV file written, for a file output
    };
    // The running device output's status; nothing while none runs.
    std::optional<OutputStatus> outputStatus() const;
    // The same for the synth of this process whose device output runs.
    static std::optional<OutputStatus> activeOutputStatus();

    static constexpr int SampleRate = 44100;
    // fluidsynth's output gain: a single note sounds at about -30 dB RMS, and
    // a few voices at once leave headroom before the limiter has to act.
    static constexpr double Gain = 0.3;

private:
    void load();
    int startOutput();   // with m_outputMutex held
    int startDriver();
    bool startPulse(QString *why);
    void saveLearnedBuffer();
    PulseReconnection::Steps reconnectionSteps();
    struct Client {
        NoteTracker notes;
        std::chrono::steady_clock::time_point lastDue;   // latest due time of a sequenced message
    };
    class SynthTarget;
    static int audioCallback(void *data, int len, int nfx, float *fx[], int nout, float *out[]);
    void renderScheduled(EventScheduler::Target &target, int frames, std::chrono::steady_clock::time_point at,
                         EventScheduler::Anchor anchor);
    void apply(std::uint32_t message);
    // The synth's frames from `at` on, through the limiter.
    void renderLimited(float *stereo, int frames, std::chrono::steady_clock::time_point at,
                       EventScheduler::Anchor anchor);
    void releaseLocked(int client, Client &notes);
    int post(int client, std::uint32_t message, std::optional<std::chrono::steady_clock::time_point> due);
    bool sequencedPending(const Client &owner, std::chrono::steady_clock::time_point now) const;

    Config m_config;
    QString m_soundFontPath;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;

    mutable std::mutex m_loadMutex;
    std::condition_variable m_loadDone;
    bool m_loadFinished = false;
    bool m_loadOk = false;
    std::thread m_loader;

    // Guards the clients and the synth calls that go with them, so a note-on
    // and a reset from two threads are applied in one order. A timer thread
    // sends under it, so it is only ever held for a bounded stretch (no
    // allocation, no output start, no I/O) and passes on its waiter's priority.
    mutable InheritingMutex m_mutex;
    std::map<int, Client> m_clients;
    int m_nextClient = 1;

    // Guards the sound output, which can take hundreds of ms to start.
    mutable std::mutex m_outputMutex;
    bool m_outputRunning = false;
    std::unique_ptr<FallbackDriver> m_fallback;
    std::unique_ptr<AudioFileOutput> m_fileOutput;
    std::unique_ptr<PulseOutput> m_pulse;
    QString m_driverName;
    int m_learnedAtStart = 0;
    QString m_outputError;
    bool m_reconnecting = false;   // under m_outputMutex

    QString m_soundFontError;   // under m_loadMutex

    EventScheduler m_scheduler;
    // One stream's frames at a time: only one output renders at once.
    Limiter m_limiter;
    Buffer m_buffer;               // of the running driver, under m_outputMutex
    std::atomic<bool> m_audioThreadAsked{false};
    // Declared after everything its steps use, so it is made after them.
    PulseReconnection m_reconnection{SampleRate, reconnectionSteps()};

};

}  // namespace velorin
