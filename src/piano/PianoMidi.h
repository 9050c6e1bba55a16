#pragma once
// The rhythm piano's MIDI output: one port on the device of config.dat,
// used by the keys on channel 0 and by the beat on channel 9. The keys send
// from the window thread and the beat from the step timer's thread; the
// port's sends are lock-free on our side.

#include "core/Prompts.h"
#include "sound/MidiPort.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdint>

namespace velorin {

class PianoMidi {
public:
    // Both are kept; they must outlive it.
    PianoMidi(MidiSystem &midi, Prompts &prompts);
    ~PianoMidi();  // closes a handle still open
    PianoMidi(const PianoMidi &) = delete;
    PianoMidi &operator=(const PianoMidi &) = delete;

    // The device both windows use; 0 (the built-in synth) at program start,
    // then whatever the last window read.  // PianoDeviceId
    static int deviceId();
    static void setDeviceId(int id);

    // Opens deviceId(); on failure says "Open MIDI Out failed" (OK only)
    // and later sends go nowhere. No sound output at all is the run's one
    // notice instead.  // PianoMidiOpen
    bool open();
    // Closes the handle; a failure says "Close MIDI Out failed".  // PianoMidiClose
    void close();
    bool isOpen() const { return m_port.isOpen(); }

    void noteOn(int channel, int note, int velocity);   // PianoNoteOn
    void noteOff(int channel, int note);                 // PianoNoteOff
    // Bank select 0 (coarse and fine), then the program.  // PianoProgramChange
    void programChange(int channel, int program);
    // A note-on due at a step's scheduled time (the beat, on the timer thread).
    void noteOnAt(int channel, int note, int velocity, MidiClock::time_point due);

private:
    Prompts &m_prompts;
    MidiPort m_port;  // PianoOutHandle
};

// Functions, not constants: a translation is only there once the application is.
inline QString pianoCaption()
{
    return QCoreApplication::translate("PianoMidi", "多声道电子琴");
}
inline QString openFailedText()
{
    return QCoreApplication::translate("PianoMidi", "Open MIDI Out failed");
}
inline QString closeFailedText()
{
    return QCoreApplication::translate("PianoMidi", "Close MIDI Out failed");
}

}  // namespace velorin
