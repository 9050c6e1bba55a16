#pragma once
// The real MIDI system: device 0 is the built-in synthesizer, devices 1..n
// are the external output ports, and the default device (-1) goes to the
// port named by the "Sound/DefaultPort" setting when that port exists, else
// to the built-in synthesizer.

#include "sound/BuiltinSynth.h"
#include "sound/ExternalPorts.h"
#include "sound/MidiSystem.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace velorin {

class RealMidiSystem : public MidiSystem {
public:
    RealMidiSystem(BuiltinSynth::Config synth, std::unique_ptr<PortBackend> ports);
    ~RealMidiSystem() override;

    static constexpr int NameLength = 32;   // device names are cut to this

    int deviceCount() override;
    int deviceName(int id, QString *name) override;
    int open(int id, MidiHandle *handle) override;
    int sendShort(MidiHandle handle, std::uint32_t message) override;
    int reset(MidiHandle handle) override;
    int close(MidiHandle handle) override;
    QString errorText(int code) override;

    BuiltinSynth &synth() { return *m_synth; }

private:
    struct PortHandle;
    struct Route {
        int device = 0;
        int synthClient = 0;                // non-zero: the built-in synth
        std::shared_ptr<PortHandle> port;   // else: an external port
    };

    std::vector<PortId> portsLocked(bool refresh);
    int openPort(const PortId &port, std::shared_ptr<PortHandle> *out);
    bool findRoute(MidiHandle handle, Route *route);

    std::unique_ptr<BuiltinSynth> m_synth;
    std::unique_ptr<PortBackend> m_backend;

    std::mutex m_mutex;
    std::vector<PortId> m_ports;
    bool m_portsListed = false;
    std::map<MidiHandle, Route> m_routes;
    MidiHandle m_nextHandle = 1;
    QString m_portError;
};

}  // namespace velorin
