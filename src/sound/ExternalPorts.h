#pragma once
// External MIDI output ports (ALSA sequencer, and JACK when a JACK server is
// running), behind a small interface so the MIDI system can be tested with
// ports that exist only in the test.

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velorin {

struct PortId {
    int api = 0;        // the backend's own tag for the MIDI API
    std::string name;   // the port's full name as the API gives it
    bool operator==(const PortId &) const = default;
};

// One open connection to a port; used from several threads.
class PortConnection {
public:
    virtual ~PortConnection() = default;
    // Sends one complete MIDI message; false with *error set when it failed.
    virtual bool send(const unsigned char *bytes, std::size_t size, QString *error) = 0;
};

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // The output ports there are now, in the APIs' order.
    virtual std::vector<PortId> list() = 0;
    // Null with *error set when the port is gone or refuses to open.
    virtual std::unique_ptr<PortConnection> open(const PortId &port, QString *error) = 0;
};

// The RtMidi ports of this machine; empty where no MIDI API is available.
std::unique_ptr<PortBackend> createExternalPorts();

// Whether a JACK server appears to be running for this user. Connecting to
// JACK without one would try to start a server, which nobody asked for.
bool jackServerSeemsRunning();

}  // namespace velorin
