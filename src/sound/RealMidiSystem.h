#pragma once
// The real MIDI system: device 0 is the built-in synthesizer, devices 1..n
// are the external output ports, and the default device (-1) goes to the
// port named by the "Sound/DefaultPort" setting when that port exists, else
// to the built-in synthesizer.

#include "sound/BuiltinSynth.h"
#include "sound/ExternalPorts.h"
#include "sound/MidiSystem.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velorin {

class RealMidiSystem : public MidiSystem {
    Q_DECLARE_TR_FUNCTIONS(RealMidiSystem)

public:
    RealMidiSystem(BuiltinSynth::Config synth, std::unique_ptr<PortBackend> ports);
    ~RealMidiSystem() override;

    static constexpr int NameLength = 32;   // device names are cut to this

    int deviceCount() override;
    int deviceName(int id, QString *name) override;
    int open(int id, MidiHandle *handle) override;
    int sendShort(MidiHandle handle, std::uint32_t message) override;
    int sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due) override;
    int reset(MidiHandle handle) override;
    int close(MidiHandle handle) override;
    QString errorText(int code) override;

    BuiltinSynth &synth() { return *m_synth; }

private:
    // Without a due time the built-in synth plays the message live.
    int send(MidiHandle handle, std::uint32_t message, std::optional<MidiClock::time_point> due);
    struct PortHandle;
    // One open handle. The sending side (send, reset) reads a slot without
    // any lock the window side holds: it announces itself in `users`, then
    // checks that `handle` still names the handle it was given. Open fills
    // the route while `handle` is 0 and then publishes it; close takes
    // `handle` back to 0 and waits until no sender is inside before it
    // tears the route down, so a send racing a close never touches a route
    // being destroyed.
    struct Slot {
        std::atomic<MidiHandle> handle{0};   // 0: no open handle here
        std::atomic<int> users{0};           // senders inside the slot
        std::atomic<bool> taken{false};      // from open until close has torn the route down
        int device = 0;
        int synthClient = 0;                 // non-zero: the built-in synth
        std::unique_ptr<PortHandle> port;    // else: an external port
    };
    // The most handles open at once; the slots are made up front so that a
    // send never waits for the table to grow.
    static constexpr std::size_t SlotCount = 256;

    class SlotUse;
    std::vector<PortId> portsLocked(bool refresh);
    int openPort(const PortId &port, std::unique_ptr<PortHandle> *out);
    void keepPortError(const QString &error);

    std::unique_ptr<BuiltinSynth> m_synth;
    std::unique_ptr<PortBackend> m_backend;

    // Window side only: the port list (listing can take long).
    std::mutex m_mutex;
    std::vector<PortId> m_ports;
    bool m_portsListed = false;

    std::unique_ptr<Slot[]> m_slots;
    std::atomic<MidiHandle> m_nextSerial{1};

    // Held only to copy the text in or out.
    std::mutex m_errorMutex;
    QString m_portError;
};

}  // namespace velorin
