#pragma once
// External MIDI output ports (ALSA sequencer, and JACK when a JACK server is
// running), behind a small interface so the MIDI system can be tested with
// ports that exist only in the test.

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <functional>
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

// One open input: while it lives, every message the port sends reaches the
// receiver it was opened with. Destroying it stops the deliveries before it
// returns.
class InputConnection {
public:
    virtual ~InputConnection() = default;
};

// Called on the MIDI library's own thread with one complete message.
using InputReceiver = std::function<void(const unsigned char *bytes, std::size_t size)>;

// The name of the program's own output port, which other programs can
// listen to. It is listed after the system's ports where a MIDI system
// that can make one (ALSA sequencer or JACK) is there.
inline constexpr const char *OwnPortName = "Velorin";

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // The output ports there are now, in the APIs' order.
    virtual std::vector<PortId> list() = 0;
    // Null with *error set when the port is gone or refuses to open.
    virtual std::unique_ptr<PortConnection> open(const PortId &port, QString *error) = 0;
    // The ports that send MIDI (a keyboard's, another program's output), in
    // the APIs' order; never the program's own.
    virtual std::vector<PortId> listInputs() { return {}; }
    // Null with *error set when the port is gone or refuses to connect.
    virtual std::unique_ptr<InputConnection> openInput(const PortId &port, InputReceiver receiver, QString *error)
    {
        (void)port;
        (void)receiver;
        *error = QCoreApplication::translate("ExternalPorts", "没有可用的 MIDI 输入。");
        return nullptr;
    }
};

// The RtMidi ports of this machine; empty where no MIDI API is available.
std::unique_ptr<PortBackend> createExternalPorts();

// Whether a JACK server appears to be running for this user. Connecting to
// JACK without one would try to start a server, which nobody asked for.
bool jackServerSeemsRunning();

}  // namespace velorin
