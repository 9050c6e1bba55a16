#pragma once
// The MIDI output service every activity sends through: device ids, handles,
// short messages and error codes. It stands in for the platform's multimedia
// MIDI output. The real system routes id 0 to the built-in synthesizer and
// ids 1..n to external ports; tests install a capture system instead.

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

namespace velorin {

using MidiHandle = std::uintptr_t;  // 0 = no handle
// The clock due times are given in (CLOCK_MONOTONIC, like the step timer's).
using MidiClock = std::chrono::steady_clock;

// Result codes; 0 is success. errorText() turns any of them into a readable text.
enum MidiResult : int {
    MidiOk = 0,
    MidiErrUnspecified = 1,
    MidiErrBadDeviceId = 2,
    MidiErrAllocated = 4,
    MidiErrInvalidHandle = 5,
    MidiErrNoAudioOutput = 6,   // the built-in synth found no sound output to play into
    MidiErrNoSoundFont = 7,     // the built-in synth could not load its soundfont
    MidiErrPortFailed = 8,      // an external port refused to open or to send
    MidiErrNoDevice = 9,        // there is no output device at all
};

inline constexpr int MidiDefaultDevice = -1;   // shown as "MIDI Mapper"
inline constexpr int MidiBuiltinSynth = 0;

class MidiSystem {
public:
    virtual ~MidiSystem() = default;
    // Number of devices with ids 0..n-1 (the built-in synth is id 0).
    virtual int deviceCount() = 0;
    // Name of a device (at most 32 characters); id -1 is the default device.
    virtual int deviceName(int id, QString *name) = 0;
    virtual int open(int id, MidiHandle *handle) = 0;
    // One short message: status + data1 * 256 + data2 * 65536, played at once
    // (due now).
    virtual int sendShort(MidiHandle handle, std::uint32_t message) = 0;
    // The same message, due at `due`: a sequencer passes its step's scheduled
    // time, so how late its thread ran does not move the note. The built-in
    // synth plays it at due plus its fixed output latency; external ports and
    // the trace see it when it is sent. Systems that keep no time play it now.
    virtual int sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due)
    {
        (void)due;
        return sendShort(handle, message);
    }
    // Stops every note this handle started, on every channel.
    virtual int reset(MidiHandle handle) = 0;
    virtual int close(MidiHandle handle) = 0;
    virtual QString errorText(int code) = 0;
};

// How the process-wide system is made; set before the first midiSystem() call.
struct SoundOptions {
    QString audioFile;   // when set, the built-in synth writes a WAV file instead of playing
    QString soundFont;   // empty: the setting, else the Debian GM soundfont
    QString tracePath;   // when set, every event is appended to this file
    static SoundOptions fromEnvironment();
};
void configureSound(const SoundOptions &options);

// The process-wide MIDI system, created on first use (which starts loading the
// soundfont in the background).
MidiSystem &midiSystem();
// Replace the process-wide system (tests); nullptr restores the real one.
void setMidiSystem(MidiSystem *system);
// Stop audio output and finish any WAV file; called once as the program ends.
void shutdownSound();

// Made by the real backend (RealMidiSystem.cpp) and the trace decorator (MidiTrace.cpp).
std::unique_ptr<MidiSystem> createRealMidiSystem(const SoundOptions &options);
std::unique_ptr<MidiSystem> wrapWithTrace(std::unique_ptr<MidiSystem> inner, const QString &path);

}  // namespace velorin
