#include "sound/RealMidiSystem.h"

#include "sound/NoteTracker.h"

#include <QSettings>

#include <optional>

namespace velorin {

namespace {

const QString SynthName = QStringLiteral("内置合成器 (GM)");
const QString MapperName = QStringLiteral("MIDI Mapper");

QString shownName(const std::string &full)
{
    return QString::fromStdString(full).left(RealMidiSystem::NameLength);
}

// Bytes of one short message as they go on a MIDI wire; 0 when the message
// cannot be sent as a short message at all.
std::size_t wireLength(std::uint32_t message)
{
    const unsigned status = message & 0xFF;
    const unsigned data1 = (message >> 8) & 0xFF;
    const unsigned data2 = (message >> 16) & 0xFF;
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return 0;
    std::size_t length = 3;
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        length = 2;
        break;
    case 0xF0:
        length = status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
        break;
    }
    if ((length >= 2 && data1 > 127) || (length == 3 && data2 > 127))
        return 0;
    return length;
}

}  // namespace

struct RealMidiSystem::PortHandle {
    std::mutex mutex;
    std::unique_ptr<PortConnection> connection;
    NoteTracker notes;
};

RealMidiSystem::RealMidiSystem(BuiltinSynth::Config synth, std::unique_ptr<PortBackend> ports)
    : m_synth(std::make_unique<BuiltinSynth>(std::move(synth))), m_backend(std::move(ports))
{
}

RealMidiSystem::~RealMidiSystem()
{
    // Ports first, then the synth, whose destructor stops the sound output
    // and finishes any WAV file.
    {
        std::lock_guard lock(m_mutex);
        m_routes.clear();
    }
    m_synth.reset();
}

std::vector<PortId> RealMidiSystem::portsLocked(bool refresh)
{
    if ((refresh || !m_portsListed) && m_backend) {
        m_ports = m_backend->list();
        m_portsListed = true;
    }
    return m_ports;
}

int RealMidiSystem::deviceCount()
{
    std::lock_guard lock(m_mutex);
    return 1 + static_cast<int>(portsLocked(true).size());
}

int RealMidiSystem::deviceName(int id, QString *name)
{
    if (id == MidiDefaultDevice) {
        *name = MapperName;
        return MidiOk;
    }
    if (id == MidiBuiltinSynth) {
        *name = SynthName;
        return MidiOk;
    }
    std::lock_guard lock(m_mutex);
    const std::vector<PortId> ports = portsLocked(false);
    if (id < 1 || id > static_cast<int>(ports.size()))
        return MidiErrBadDeviceId;
    *name = shownName(ports[id - 1].name);
    return MidiOk;
}

int RealMidiSystem::openPort(const PortId &port, std::shared_ptr<PortHandle> *out)
{
    QString error;
    std::unique_ptr<PortConnection> connection = m_backend ? m_backend->open(port, &error) : nullptr;
    if (!connection) {
        std::lock_guard lock(m_mutex);
        m_portError = error;
        return MidiErrPortFailed;
    }
    *out = std::make_shared<PortHandle>();
    (*out)->connection = std::move(connection);
    return MidiOk;
}

int RealMidiSystem::open(int id, MidiHandle *handle)
{
    Route route;
    route.device = id;
    std::optional<PortId> port;
    if (id == MidiDefaultDevice) {
        const QString wanted = QSettings().value(QStringLiteral("Sound/DefaultPort")).toString();
        if (!wanted.isEmpty()) {
            std::lock_guard lock(m_mutex);
            for (const PortId &p : portsLocked(true))
                if (QString::fromStdString(p.name) == wanted || shownName(p.name) == wanted) {
                    port = p;
                    break;
                }
        }
    } else if (id != MidiBuiltinSynth) {
        std::lock_guard lock(m_mutex);
        const std::vector<PortId> ports = portsLocked(false);
        if (id < 1 || id > static_cast<int>(ports.size()))
            return MidiErrBadDeviceId;
        port = ports[id - 1];
    }

    if (port) {
        if (const int rc = openPort(*port, &route.port); rc != MidiOk)
            return rc;
    } else if (const int rc = m_synth->open(&route.synthClient); rc != MidiOk) {
        return rc;
    }

    std::lock_guard lock(m_mutex);
    *handle = m_nextHandle++;
    m_routes[*handle] = route;
    return MidiOk;
}

bool RealMidiSystem::findRoute(MidiHandle handle, Route *route)
{
    std::lock_guard lock(m_mutex);
    auto it = m_routes.find(handle);
    if (it == m_routes.end())
        return false;
    *route = it->second;
    return true;
}

int RealMidiSystem::sendShort(MidiHandle handle, std::uint32_t message)
{
    Route route;
    if (!findRoute(handle, &route))
        return MidiErrInvalidHandle;
    if (route.synthClient)
        return m_synth->send(route.synthClient, message);

    const std::size_t length = wireLength(message);
    if (length == 0)
        return MidiOk;   // nothing a port could be sent
    const unsigned char bytes[3] = {static_cast<unsigned char>(message & 0xFF),
                                    static_cast<unsigned char>((message >> 8) & 0xFF),
                                    static_cast<unsigned char>((message >> 16) & 0xFF)};
    QString error;
    std::lock_guard portLock(route.port->mutex);
    route.port->notes.follow(message);
    if (route.port->connection->send(bytes, length, &error))
        return MidiOk;
    std::lock_guard lock(m_mutex);
    m_portError = error;
    return MidiErrPortFailed;
}

int RealMidiSystem::reset(MidiHandle handle)
{
    Route route;
    if (!findRoute(handle, &route))
        return MidiErrInvalidHandle;
    if (route.synthClient)
        return m_synth->reset(route.synthClient);

    std::lock_guard portLock(route.port->mutex);
    QString error;
    bool ok = true;
    for (std::uint32_t off : route.port->notes.takeNoteOffs()) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(off & 0xFF),
                                        static_cast<unsigned char>((off >> 8) & 0xFF), 0};
        ok = route.port->connection->send(bytes, 3, &error) && ok;
    }
    if (ok)
        return MidiOk;
    std::lock_guard lock(m_mutex);
    m_portError = error;
    return MidiErrPortFailed;
}

int RealMidiSystem::close(MidiHandle handle)
{
    Route route;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_routes.find(handle);
        if (it == m_routes.end())
            return MidiErrInvalidHandle;
        route = it->second;
        m_routes.erase(it);
    }
    if (route.synthClient)
        return m_synth->close(route.synthClient);
    // Silence what this handle left sounding; the port closes once no send
    // still holds it.
    std::lock_guard portLock(route.port->mutex);
    QString error;
    for (std::uint32_t off : route.port->notes.takeNoteOffs()) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(off & 0xFF),
                                        static_cast<unsigned char>((off >> 8) & 0xFF), 0};
        route.port->connection->send(bytes, 3, &error);
    }
    return MidiOk;
}

QString RealMidiSystem::errorText(int code)
{
    QString detail;
    switch (code) {
    case MidiOk:
        return QStringLiteral("没有错误。");
    case MidiErrUnspecified:
        return QStringLiteral("MIDI 输出发生了未知的错误。");
    case MidiErrBadDeviceId:
        return QStringLiteral("所选的 MIDI 输出设备不存在，它可能已被拔出。");
    case MidiErrAllocated:
        return QStringLiteral("所选的 MIDI 输出设备正被别的程序占用。");
    case MidiErrInvalidHandle:
        return QStringLiteral("MIDI 输出设备没有打开，或已经关闭。");
    case MidiErrNoAudioOutput:
        detail = m_synth->failureText(code);
        return detail.isEmpty() ? QStringLiteral("内置合成器找不到可用的声音输出。") : detail;
    case MidiErrNoSoundFont:
        detail = m_synth->failureText(code);
        return detail.isEmpty() ? QStringLiteral("内置合成器无法载入音色库文件“%1”。").arg(m_synth->soundFont())
                                : detail;
    case MidiErrPortFailed: {
        std::lock_guard lock(m_mutex);
        detail = m_portError;
        return detail.isEmpty() ? QStringLiteral("外部 MIDI 端口无法打开或发送失败。")
                                : QStringLiteral("外部 MIDI 端口出错：%1").arg(detail);
    }
    case MidiErrNoDevice:
        return QStringLiteral("没有可用的 MIDI 输出设备。");
    }
    return QStringLiteral("未知的 MIDI 错误（代码 %1）。").arg(code);
}

std::unique_ptr<MidiSystem> createRealMidiSystem(const SoundOptions &options)
{
    BuiltinSynth::Config config;
    config.soundFont = options.soundFont;
    config.audioFile = options.audioFile;
    return std::make_unique<RealMidiSystem>(std::move(config), createExternalPorts());
}

}  // namespace velorin
