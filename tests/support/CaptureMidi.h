#pragma once
// A MIDI system for tests: a configurable set of devices that records every
// event with the device it went to, and can be told to fail.

#include "sound/MidiSystem.h"

#include <QStringList>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace velorin::test {

struct MidiEvent {
    enum Kind { Open, Short, Reset, Close };
    Kind kind;
    int device;
    std::uint32_t message;  // Short only
    bool operator==(const MidiEvent &) const = default;
};

// A short message with the time it was due: the given due time for
// sendShortAt, the moment of sending for sendShort.
struct TimedMessage {
    std::uint32_t message;
    MidiClock::time_point due;
    bool dueGiven;   // sent with sendShortAt
};

class CaptureMidi : public MidiSystem {
public:
    // names[0] is device 0 and so on; the default device is listed unless
    // noDefault is set.
    explicit CaptureMidi(QStringList names = {QStringLiteral("Test Synth")});

    bool noDefault = false;
    std::set<int> failingCaps;   // devices whose name cannot be read
    std::set<int> failingOpen;   // devices that refuse to open
    bool failSends = false;

    int deviceCount() override;
    int deviceName(int id, QString *name) override;
    int open(int id, MidiHandle *handle) override;
    int sendShort(MidiHandle handle, std::uint32_t message) override;
    int sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due) override;
    int reset(MidiHandle handle) override;
    int close(MidiHandle handle) override;
    QString errorText(int code) override;

    std::vector<MidiEvent> events() const;
    // Only the short messages, in order.
    std::vector<std::uint32_t> messages() const;
    // The short messages with their due times, in order.
    std::vector<TimedMessage> timedMessages() const;
    void clear();

private:
    QStringList m_names;
    mutable std::mutex m_mutex;
    std::vector<MidiEvent> m_events;
    std::vector<TimedMessage> m_timed;
    std::map<MidiHandle, int> m_open;
    MidiHandle m_next = 1;

    int record(MidiHandle handle, std::uint32_t message, MidiClock::time_point due, bool dueGiven);
};

// Installs a capture system as the process-wide one for a test's lifetime.
class ScopedCapture {
public:
    explicit ScopedCapture(CaptureMidi &capture) { setMidiSystem(&capture); }
    ~ScopedCapture() { setMidiSystem(nullptr); }
};

}  // namespace velorin::test
