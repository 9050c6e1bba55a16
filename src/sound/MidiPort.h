#pragma once
// One open output handle on the MIDI system, the piece every device layer of
// the suite stands on (the stage's MidiOut, the piano, the note editor, the
// drum machine): open, send, reset and close, and the system's text for a
// result code. Each layer keeps its own messages and device rules on top.
//
// Threads: open, reset and close come from the window thread; sends may come
// from any thread (a sequencer on the step timer) while the window opens or
// closes. The handle is one atomic, so a send takes no lock on our side and
// uses either the old handle or none, never a torn one.

#include "sound/MidiSystem.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace velorin {

class MidiPort {
public:
    // system is kept and must outlive the port; null means the process-wide
    // system, looked up on each call so tests may swap it.
    explicit MidiPort(MidiSystem *system = nullptr) : m_system(system) {}
    explicit MidiPort(MidiSystem &system) : m_system(&system) {}
    // Leaves a handle still open to its owner, which decides whether its
    // notes stop first; the stage's module-wide layer even outlives the
    // process-wide system.
    ~MidiPort() = default;
    MidiPort(const MidiPort &) = delete;
    MidiPort &operator=(const MidiPort &) = delete;

    // Opens device id (-1 the default device). A handle still open is closed
    // first; call close() before to learn how that went. Returns the result;
    // a system that reports success without a handle counts as
    // MidiErrUnspecified. On failure no handle is open.
    int open(int id);
    // Closes the handle: MidiOk when none was open, else the system's result.
    // No handle is open afterwards, whatever the result.
    int close();
    // The same, stopping every note the handle started first (the handle is
    // out of the senders' reach before its notes stop).
    int silenceAndClose();
    // Stops every note the handle started; MidiOk when none is open.
    int reset();

    // Any thread, lock-free: the message on the open handle, now or due at a
    // step's scheduled time. MidiErrInvalidHandle when none is open. sentOn,
    // when given, learns the handle used (0 for none), so a failure reported
    // later can be told from one of a handle opened since.
    int send(std::uint32_t message, MidiHandle *sentOn = nullptr);
    int sendAt(std::uint32_t message, MidiClock::time_point due, MidiHandle *sentOn = nullptr);

    MidiHandle handle() const { return m_handle.load(std::memory_order_acquire); }
    bool isOpen() const { return handle() != 0; }
    // The device of the open handle (or of the last one open).
    int deviceId() const { return m_deviceId; }
    QString errorText(int code) { return system().errorText(code); }
    MidiSystem &system() { return m_system ? *m_system : midiSystem(); }

private:
    MidiSystem *m_system;
    std::atomic<MidiHandle> m_handle{0};
    int m_deviceId = MidiDefaultDevice;  // window thread
};

}  // namespace velorin
