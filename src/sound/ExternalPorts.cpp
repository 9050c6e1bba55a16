#include "sound/ExternalPorts.h"

#include "sound/InheritingMutex.h"

#include <rtmidi/RtMidi.h>

#include <QDir>
#include <QStringList>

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

class RtMidiConnection : public PortConnection {
public:
    explicit RtMidiConnection(std::unique_ptr<RtMidiOut> out) : m_out(std::move(out))
    {
        m_out->setErrorCallback(keepRtMidiError, &m_error);
    }
    ~RtMidiConnection() override
    {
        std::lock_guard lock(m_mutex);
        m_out->closePort();
    }

    bool send(const unsigned char *bytes, std::size_t size, QString *error) override
    {
        std::lock_guard lock(m_mutex);
        m_error.clear();
        try {
            m_out->sendMessage(bytes, size);
        } catch (const RtMidiError &e) {
            m_error = e.getMessage();
        }
        if (m_error.empty())
            return true;
        *error = QString::fromStdString(m_error);
        return false;
    }

private:
    InheritingMutex m_mutex;   // RtMidiOut is not safe to send on from two threads at once
    std::unique_ptr<RtMidiOut> m_out;
    std::string m_error;
};

class RtMidiPorts : public PortBackend {
public:
    RtMidiPorts()
    {
        // The ALSA client cannot be made without the sequencer device; asking
        // anyway only fills the terminal with library complaints.
        if (::access("/dev/snd/seq", R_OK | W_OK) == 0)
            addApi(RtMidi::LINUX_ALSA);
        if (jackServerSeemsRunning())
            addApi(RtMidi::UNIX_JACK);
    }

    std::vector<PortId> list() override
    {
        std::lock_guard lock(m_mutex);
        std::vector<PortId> ports;
        for (const Probe &probe : m_probes) {
            try {
                const unsigned count = probe.out->getPortCount();
                for (unsigned i = 0; i < count; ++i) {
                    std::string name = probe.out->getPortName(i);
                    if (!name.empty() && !ownPort(name))
                        ports.push_back({probe.api, std::move(name)});
                }
            } catch (const RtMidiError &) {
                // A backend that fails to list simply offers no ports.
            }
        }
        return ports;
    }

    std::unique_ptr<PortConnection> open(const PortId &port, QString *error) override
    {
        std::string failure;
        try {
            auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(port.api), ClientName);
            out->setErrorCallback(keepRtMidiError, &failure);
            // Ports come and go; find the index by name and re-check the count
            // right before opening, since opening an index past the end crashes
            // some backends.
            unsigned count = out->getPortCount();
            unsigned index = count;
            for (unsigned i = 0; i < count; ++i)
                if (out->getPortName(i) == port.name) {
                    index = i;
                    break;
                }
            count = out->getPortCount();
            if (index >= count) {
                *error = QStringLiteral("MIDI 端口“%1”已经不在了。").arg(QString::fromStdString(port.name));
                return nullptr;
            }
            out->openPort(index, ClientName);
            if (out->isPortOpen() && failure.empty()) {
                out->setErrorCallback(nullptr, nullptr);
                return std::make_unique<RtMidiConnection>(std::move(out));
            }
        } catch (const RtMidiError &e) {
            failure = e.getMessage();
        }
        *error = QStringLiteral("MIDI 端口“%1”无法打开（%2）。")
                     .arg(QString::fromStdString(port.name), QString::fromStdString(failure).trimmed());
        return nullptr;
    }

private:
    struct Probe {
        int api;
        std::unique_ptr<RtMidiOut> out;
    };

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

    // Ports of our own clients (RtMidi names ALSA ports "client:port a:b").
    static bool ownPort(const std::string &name)
    {
        const std::string prefix = std::string(ClientName) + ':';
        return name.compare(0, prefix.size(), prefix) == 0;
    }

    std::mutex m_mutex;
    std::vector<Probe> m_probes;
};

}  // namespace

bool jackServerSeemsRunning()
{
    // JACK servers keep their shared memory and semaphores under /dev/shm as
    // "jack-<uid>", "jack_sem.*" or "jack_default_*".
    const QStringList entries = QDir(QStringLiteral("/dev/shm")).entryList({QStringLiteral("jack*")},
                                                                           QDir::AllEntries | QDir::System);
    return !entries.isEmpty();
}

std::unique_ptr<PortBackend> createExternalPorts()
{
    return std::make_unique<RtMidiPorts>();
}

}  // namespace velorin
