#pragma once
// The built-in General MIDI synthesizer: one fluidsynth instance that every
// open handle plays into. The soundfont loads on a background thread from
// construction on; the sound output (an audio driver, or a WAV file paced in
// real time) starts with the first open. Each client remembers the notes it
// started, so resetting one client never cuts another one's notes.

#include "sound/InheritingMutex.h"
#include "sound/NoteTracker.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace velorin {

class WavWriter;

class BuiltinSynth {
public:
    enum class Output {
        Device,   // a fluidsynth audio driver (pulseaudio, jack, alsa, sdl2)
        File,     // a WAV file rendered in real time
        None,     // nothing plays; the owner pulls frames with render()
    };
    struct Config {
        QString soundFont;   // empty: resolveSoundFont("")
        QString audioFile;   // non-empty selects Output::File
        Output output = Output::Device;
    };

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
    int send(int client, std::uint32_t message);
    // Note-offs for the client's own sounding notes; a note another client
    // has started since on the same channel and key is left alone.
    int reset(int client);
    int close(int client);

    // The reason behind the last MidiErrNoSoundFont / MidiErrNoAudioOutput, in
    // the program's words; empty when there was none.
    QString failureText(int code) const;

    // Output::None only: renders frames of interleaved stereo at 44100 Hz.
    bool render(float *stereo, int frames);
    bool render(std::int16_t *stereo, int frames);

    static constexpr int SampleRate = 44100;

private:
    void load();
    int startOutput();   // with m_outputMutex held
    int startDriver();
    void applyLocked(std::uint32_t message);
    void releaseLocked(int client, NoteTracker &notes);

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
    std::map<int, NoteTracker> m_clients;
    int m_nextClient = 1;

    // Guards the sound output, which can take hundreds of ms to start.
    mutable std::mutex m_outputMutex;
    bool m_outputRunning = false;
    fluid_audio_driver_t *m_driver = nullptr;
    std::unique_ptr<WavWriter> m_writer;
    QString m_outputError;

    QString m_soundFontError;   // under m_loadMutex
};

}  // namespace velorin
