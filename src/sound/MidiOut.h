#pragma once
// The device layer of the performance stage and the mini-game: lists the
// output devices, keeps one open handle and packs channel messages. Failures
// are reported through an error sink the window layer installs.

#include "sound/MidiPort.h"
#include "sound/MidiSystem.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace velorin {

struct DeviceEntry {
    QString name;
    int id = 0;   // -1 is the default device
};

class MidiOut {
public:
    using ErrorSink = std::function<void(const QString &text)>;

    // The system is looked up on each call so tests may swap it.
    MidiOut() = default;
    explicit MidiOut(MidiSystem *system) : m_port(system) {}

    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }

    bool FillDeviceList(std::vector<DeviceEntry> &list);
    bool OpenDevice(int id);
    void CloseDevice();
    void SendShort(std::int16_t status, std::int16_t data1, std::int16_t data2);
    // The same, due at a sequencer's scheduled time (see MidiSystem::sendShortAt),
    // for a sequencer on the step timer's thread: it may run while the window
    // thread sends, opens or closes, takes no lock and shows nothing. It
    // returns the result and, in sentOn, the handle it used; the window
    // thread passes a failure to ShowDeviceError.
    int SendShortAt(std::int16_t status, std::int16_t data1, std::int16_t data2, MidiClock::time_point due,
                    MidiHandle *sentOn = nullptr);
    void NoteOn(std::int16_t channel, std::int16_t note, std::int16_t velocity);
    void NoteOff(std::int16_t channel, std::int16_t note);
    void ControlChange(std::int16_t channel, std::int16_t controller, std::int16_t value);
    void ProgramChange(std::int16_t channel, std::int16_t bank, std::int16_t program);
    void ShowDeviceError(int code);

    MidiHandle DeviceHandle() const { return m_port.handle(); }
    // The code of the latest failure, also one the layer kept quiet about;
    // MidiOk once a device opens again.
    int lastErrorCode() const { return m_lastError; }
    int openDeviceId() const { return m_port.deviceId(); }

    // Packs status + data1 * 256 + data2 * 65536 the way the platform's 16-bit
    // callers did (the sum wraps to 32 bits).
    static std::uint32_t pack(std::int16_t status, std::int16_t data1, std::int16_t data2);

private:
    MidiSystem &system() { return m_port.system(); }

    // Sequencers on the step timer send through it while the window opens and closes.
    MidiPort m_port;
    ErrorSink m_errorSink;
    int m_lastError = MidiOk;
    // A failure is shown once; the layer stays quiet until a device opens
    // again, so a key held down or a timer cannot raise box after box.
    bool m_errorShown = false;
};

// The one module-wide layer shared by the stage and the mini-game.
MidiOut &sharedMidiOut();

}  // namespace velorin
