#include "sound/ExternalPorts.h"

#include "sound/InheritingMutex.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace velorin {

namespace {

constexpr const char *ClientName = "Velorin";

// RtMidi reports through this once a callback is set, instead of throwing or
// printing; the text is kept for the error message.
void keepRtMidiError(RtMidiError::Type type, const std::string &text, void *data)
{
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING || !data)
        return;
    *static_cast<std::string *>(data) = text;
}

bool compiledIn(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// One RtMidiOut with the lock that orders its sends. A port of the system
// has one per connection; the program's own port has one that every
// connection to it shares, so it stays while the program runs.
struct SharedOut {
    explicit SharedOut(std::unique_ptr<RtMidiOut> opened) : out(std::move(opened))
    {
        out->setErrorCallback(keepRtMidiError, &error);
    }
    ~SharedOut() { out->closePort(); }
    InheritingMutex mutex;   // RtMidiOut is not safe to send on from two threads at once
    std::unique_ptr<RtMidiOut> out;
    std::string error;
};

class RtMidiConnection : public PortConnection {
public:
    explicit RtMidiConnection(std::shared_ptr<SharedOut> out) : m_out(std::move(out)) {}

    bool send(const unsigned char *bytes, std::size_t size, QString *error) override
    {
        std::lock_guard lock(m_out->mutex);
        m_out->error.clear();
        try {
            m_out->out->sendMessage(bytes, size);
        } catch (const RtMidiError &e) {
            m_out->error = e.getMessage();
        }
        if (m_out->error.empty())
            return true;
        *error = QString::fromStdString(m_out->error);
        return false;
    }

private:
    std::shared_ptr<SharedOut> m_out;
};

class RtMidiInput : public InputConnection {
public:
    RtMidiInput(std::unique_ptr<RtMidiIn> in, InputReceiver receiver)
        : m_in(std::move(in)), m_receiver(std::move(receiver))
    {
        m_in->setCallback(&RtMidiInput::deliver, this);
    }
    ~RtMidiInput() override
    {
        // Closing ends RtMidi's thread and destroying closes the JACK client
        // (which waits out its process callback), so no delivery runs once
        // this returns, while the receiver still exists.
        m_in->closePort();
        m_in.reset();
    }

private:
    static void deliver(double, std::vector<unsigned char> *message, void *self)
    {
        if (message && !message->empty())
            static_cast<RtMidiInput *>(self)->m_receiver(message->data(), message->size());
    }

    std::unique_ptr<RtMidiIn> m_in;
    InputReceiver m_receiver;
};

// Finds a port by name and re-checks the count right before opening, since
// ports come and go and opening an index past the end crashes some backends.
// The index, or the count when the port is not there.
unsigned findPort(RtMidi &midi, const std::string &name)
{
    unsigned count = midi.getPortCount();
    unsigned index = count;
    for (unsigned i = 0; i < count; ++i)
        if (midi.getPortName(i) == name) {
            index = i;
            break;
        }
    count = midi.getPortCount();
    return index < count ? index : count;
}

// The tag of the program's own port in PortId::api: no API of RtMidi's.
constexpr int OwnPortApi = -1;

class RtMidiPorts : public PortBackend {
public:
    RtMidiPorts()
    {
        // The ALSA client cannot be made without the sequencer device; asking
        // anyway only fills the terminal with library complaints.
        if (::access("/dev/snd/seq", R_OK | W_OK) == 0)
            addApi(RtMidi::LINUX_ALSA);
        addJackOnceRunning();
    }

    std::vector<PortId> list() override
    {
        std::lock_guard lock(m_mutex);
        addJackOnceRunning();
        std::vector<PortId> ports;
        for (const Probe &probe : m_probes)
            appendPorts(*probe.out, probe.api, ports);
        // The first MIDI system there can carry the program's own port.
        if (!m_probes.empty())
            ports.push_back({OwnPortApi, OwnPortName});
        return ports;
    }

    std::unique_ptr<PortConnection> open(const PortId &port, QString *error) override
    {
        if (port.api == OwnPortApi)
            return openOwnPort(error);
        std::string failure;
        try {
            auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(port.api), ClientName);
            out->setErrorCallback(keepRtMidiError, &failure);
            const unsigned index = findPort(*out, port.name);
            if (index >= out->getPortCount()) {
                *error = goneText(port);
                return nullptr;
            }
            out->openPort(index, ClientName);
            if (out->isPortOpen() && failure.empty()) {
                out->setErrorCallback(nullptr, nullptr);
                return std::make_unique<RtMidiConnection>(std::make_shared<SharedOut>(std::move(out)));
            }
        } catch (const RtMidiError &e) {
            failure = e.getMessage();
        }
        *error = QCoreApplication::translate("ExternalPorts", "MIDI 端口“%1”无法打开（%2）。")
                     .arg(QString::fromStdString(port.name), QString::fromStdString(failure).trimmed());
        return nullptr;
    }

    std::vector<PortId> listInputs() override
    {
        std::lock_guard lock(m_mutex);
        addJackOnceRunning();
        // An input probe for each API there is an output probe for.
        for (const Probe &probe : m_probes) {
            if (std::any_of(m_inputProbes.begin(), m_inputProbes.end(),
                            [&](const InputProbe &in) { return in.api == probe.api; }))
                continue;
            try {
                auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(probe.api), ClientName);
                in->setErrorCallback(keepRtMidiError, nullptr);
                m_inputProbes.push_back({probe.api, std::move(in)});
            } catch (const RtMidiError &) {
                // This MIDI system takes no input here.
            }
        }
        std::vector<PortId> ports;
        for (const InputProbe &probe : m_inputProbes)
            appendPorts(*probe.in, probe.api, ports);
        return ports;
    }

    std::unique_ptr<InputConnection> openInput(const PortId &port, InputReceiver receiver, QString *error) override
    {
        std::string failure;
        try {
            auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(port.api), ClientName);
            in->setErrorCallback(keepRtMidiError, &failure);
            const unsigned index = findPort(*in, port.name);
            if (index >= in->getPortCount()) {
                *error = goneText(port);
                return nullptr;
            }
            // Notes and controllers only: no system exclusive, clock or sensing.
            in->ignoreTypes(true, true, true);
            in->openPort(index, std::string(ClientName) + " in");
            if (in->isPortOpen() && failure.empty()) {
                in->setErrorCallback(nullptr, nullptr);
                return std::make_unique<RtMidiInput>(std::move(in), std::move(receiver));
            }
        } catch (const RtMidiError &e) {
            failure = e.getMessage();
        }
        *error = QCoreApplication::translate("ExternalPorts", "MIDI 输入“%1”无法连接（%2）。")
                     .arg(QString::fromStdString(port.name), QString::fromStdString(failure).trimmed());
        return nullptr;
    }

private:
    struct Probe {
        int api;
        std::unique_ptr<RtMidiOut> out;
    };
    struct InputProbe {
        int api;
        std::unique_ptr<RtMidiIn> in;
    };

    static QString goneText(const PortId &port)
    {
        return QCoreApplication::translate("ExternalPorts", "MIDI 端口“%1”已经不在了。").arg(QString::fromStdString(port.name));
    }

    // Made on first use and kept: programs that listen to it stay connected
    // while the activities open and close their handles.
    std::unique_ptr<PortConnection> openOwnPort(QString *error)
    {
        std::lock_guard lock(m_ownMutex);
        if (!m_ownPort) {
            std::string failure;
            std::lock_guard probes(m_mutex);
            for (const Probe &probe : m_probes) {
                try {
                    auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(probe.api), ClientName);
                    out->setErrorCallback(keepRtMidiError, &failure);
                    out->openVirtualPort(OwnPortName);
                    if (failure.empty()) {
                        out->setErrorCallback(nullptr, nullptr);
                        m_ownPort = std::make_shared<SharedOut>(std::move(out));
                        break;
                    }
                } catch (const RtMidiError &e) {
                    failure = e.getMessage();
                }
            }
            if (!m_ownPort) {
                *error = QCoreApplication::translate("ExternalPorts", "无法建立 MIDI 端口“%1”（%2）。")
                             .arg(QString::fromLatin1(OwnPortName), QString::fromStdString(failure).trimmed());
                return nullptr;
            }
        }
        return std::make_unique<RtMidiConnection>(m_ownPort);
    }

    // JACK is asked for only while a server runs (connecting would start
    // one otherwise); a server started later is taken up at the next listing.
    void addJackOnceRunning()
    {
        if (m_jackAdded || !jackServerSeemsRunning())
            return;
        m_jackAdded = true;
        addApi(RtMidi::UNIX_JACK);
    }

    void addApi(RtMidi::Api api)
    {
        if (!compiledIn(api))
            return;
        try {
            auto out = std::make_unique<RtMidiOut>(api, ClientName);
            out->setErrorCallback(keepRtMidiError, nullptr);
            m_probes.push_back({api, std::move(out)});
        } catch (const RtMidiError &) {
            // No such MIDI system on this machine.
        }
    }

    // Ports of our own clients. RtMidi names ALSA ports "client:port a:b";
    // JACK makes a second client of the same name unique as "name-01".
    static bool ownPort(const std::string &name)
    {
        const std::string client = ClientName;
        if (name.compare(0, client.size(), client) != 0 || name.size() == client.size())
            return false;
        const char next = name[client.size()];
        return next == ':' || next == '-';
    }

    // The ports an output or input probe of `api` sees, but our own; a MIDI
    // system that fails to list simply offers none.
    static void appendPorts(RtMidi &midi, int api, std::vector<PortId> &ports)
    {
        try {
            const unsigned count = midi.getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                std::string name = midi.getPortName(i);
                if (!name.empty() && !ownPort(name))
                    ports.push_back({api, std::move(name)});
            }
        } catch (const RtMidiError &) {
        }
    }

    std::mutex m_mutex;
    std::vector<Probe> m_probes;
    bool m_jackAdded = false;
    std::vector<InputProbe> m_inputProbes;
    std::mutex m_ownMutex;
    std::shared_ptr<SharedOut> m_ownPort;
};

}  // namespace

bool jackServerSeemsRunning()
{
    // A running server keeps a socket in /dev/shm named after the server
    // ($JACK_DEFAULT_SERVER, else "default") and the user: JACK 2 as
    // "jack_<server>_<uid>_0", JACK 1 under "jack-<uid>/<server>". Other
    // jack files there (the shared memory registry) outlive the server.
    QString server = qEnvironmentVariable("JACK_DEFAULT_SERVER");
    if (server.isEmpty())
        server = QStringLiteral("default");
    const QString uid = QString::number(::getuid());
    return QFileInfo::exists(QStringLiteral("/dev/shm/jack_%1_%2_0").arg(server, uid)) ||
           QFileInfo::exists(QStringLiteral("/dev/shm/jack-%1/%2").arg(uid, server));
}

std::unique_ptr<PortBackend> createExternalPorts()
{
    return std::make_unique<RtMidiPorts>();
}

}  // namespace velorin
