#include "sound/RealMidiSystem.h"

#include "sound/InheritingMutex.h"
#include "sound/NoteTracker.h"
#include "sound/ShortMessage.h"

#include <QCoreApplication>
#include <QSettings>

#include <optional>
#include <thread>
#include <utility>

namespace velorin {

namespace {

const QString MapperName = QStringLiteral("MIDI Mapper");

QString synthName()
{
    return QCoreApplication::translate("RealMidiSystem", "内置合成器 (GM)");
}

// Counted in QString's UTF-16 units. Two long names that differ only after the cut look the same
// here.
QString shownName(const std::string &full)
{
    return QString::fromStdString(full).left(RealMidiSystem::NameLength);
}

}  // namespace

// The route to one external port. Its slot owns it while the handle is open; close moves it out
// and destroys it.
struct RealMidiSystem::PortHandle {
    InheritingMutex mutex;   // orders the notes with the sends of one handle; held only around one send or reset
    std::unique_ptr<PortConnection> connection;
    NoteTracker notes;
};

// A sender's stay in the slot of its handle; empty when the handle is not open.
class RealMidiSystem::SlotUse {
public:
    SlotUse(RealMidiSystem &system, MidiHandle handle)
    {
        if (handle == 0)
            return;
        // The remainder is the slot's index, so an old handle can lead to a slot in use again: 517
        // and 773 both give slot 5, and the comparison below turns away the one not stored there.
        Slot &slot = system.m_slots[handle % SlotCount];
        // Announce first, then check: a close that takes the handle away
        // either sees us in `users` and waits, or we see the handle gone.
        slot.users.fetch_add(1);
        if (slot.handle.load() == handle)
            m_slot = &slot;
        else
            slot.users.fetch_sub(1, std::memory_order_release);
    }
    ~SlotUse()
    {
        // Pairs with the acquire load in close: once close reads zero, everything this sender did
        // with the route is finished and visible there.
        if (m_slot)
            m_slot->users.fetch_sub(1, std::memory_order_release);
    }
    SlotUse(const SlotUse &) = delete;
    SlotUse &operator=(const SlotUse &) = delete;

    Slot *slot() const { return m_slot; }

private:
    Slot *m_slot = nullptr;
};

RealMidiSystem::RealMidiSystem(BuiltinSynth::Config synth, std::unique_ptr<PortBackend> ports)
    : m_synth(std::make_unique<BuiltinSynth>(std::move(synth))),
      m_backend(std::move(ports)),
      m_slots(std::make_unique<Slot[]>(SlotCount))
{
}

// Nothing here waits for `users`, so no other call may still be running. The backend is a plain
// member and goes after the connections it opened.
RealMidiSystem::~RealMidiSystem()
{
    // Ports first, then the synth, whose destructor stops the sound output
    // and finishes any WAV file.
    m_slots.reset();
    m_synth.reset();
}

// The caller holds m_mutex. The list comes back as a copy, so it stays usable after the lock is
// released; with no backend it is empty.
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
    // Always lists afresh, and the one added is the built-in synth. deviceName and open check
    // their ids against the list kept here.
    return 1 + static_cast<int>(portsLocked(true).size());
}

int RealMidiSystem::deviceName(int id, QString *name)
{
    if (id == MidiDefaultDevice) {
        *name = MapperName;
        return MidiOk;
    }
    if (id == MidiBuiltinSynth) {
        *name = synthName();
        return MidiOk;
    }
    std::lock_guard lock(m_mutex);
    const std::vector<PortId> ports = portsLocked(false);
    if (id < 1 || id > static_cast<int>(ports.size()))
        return MidiErrBadDeviceId;
    *name = shownName(ports[id - 1].name);
    return MidiOk;
}

void RealMidiSystem::keepPortError(const QString &error)
{
    std::lock_guard lock(m_errorMutex);
    m_portError = error;
}

int RealMidiSystem::openPort(const PortId &port, std::unique_ptr<PortHandle> *out)
{
    QString error;
    // Without a backend the error text stays empty, and errorText then falls back to its general
    // sentence.
    std::unique_ptr<PortConnection> connection = m_backend ? m_backend->open(port, &error) : nullptr;
    if (!connection) {
        keepPortError(error);
        return MidiErrPortFailed;
    }
    *out = std::make_unique<PortHandle>();
    (*out)->connection = std::move(connection);
    return MidiOk;
}

int RealMidiSystem::open(int id, MidiHandle *handle)
{
    // Left empty, this means the built-in synth, which is also where the default device ends up
    // when the setting is empty or matches no port.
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
        // Copied out so that opening the port, below, happens without m_mutex.
        port = ports[id - 1];
    }

    std::unique_ptr<PortHandle> portHandle;
    int synthClient = 0;
    if (port) {
        if (const int rc = openPort(*port, &portHandle); rc != MidiOk)
            return rc;
    } else if (const int rc = m_synth->open(&synthClient); rc != MidiOk) {
        return rc;
    }

    for (std::size_t index = 0; index < SlotCount; ++index) {
        Slot &slot = m_slots[index];
        bool taken = false;
        // Winning this exchange reserves the slot. It also sees the release store at the end of
        // close, so the former route has already been moved out.
        if (!slot.taken.compare_exchange_strong(taken, true))
            continue;
        slot.synthClient = synthClient;
        slot.port = std::move(portHandle);
        // Never 0 and never given out again: a stale handle cannot reach a
        // later handle's route.
        const MidiHandle opened = m_nextSerial.fetch_add(1) * SlotCount + index;
        slot.handle.store(opened);
        *handle = opened;
        return MidiOk;
    }
    // All slots are taken. The synth client has to be given back by hand, while an opened port
    // goes with portHandle on return.
    if (synthClient)
        m_synth->close(synthClient);
    return MidiErrAllocated;
}

int RealMidiSystem::sendShort(MidiHandle handle, std::uint32_t message)
{
    return send(handle, message, std::nullopt);
}

int RealMidiSystem::sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due)
{
    return send(handle, message, due);
}

int RealMidiSystem::send(MidiHandle handle, std::uint32_t message, std::optional<MidiClock::time_point> due)
{
    const SlotUse use(*this, handle);
    Slot *slot = use.slot();
    if (!slot)
        return MidiErrInvalidHandle;
    if (slot->synthClient)
        return due ? m_synth->send(slot->synthClient, message, *due) : m_synth->send(slot->synthClient, message);

    const std::size_t length = std::size_t(midi::wireLength(message));
    if (length == 0)
        return MidiOk;   // nothing a port could be sent
    const unsigned char bytes[3] = {static_cast<unsigned char>(midi::status(message)),
                                    static_cast<unsigned char>(midi::data1(message)),
                                    static_cast<unsigned char>(midi::data2(message))};
    QString error;
    PortHandle &port = *slot->port;
    {
        std::lock_guard portLock(port.mutex);
        port.notes.follow(message);
        if (port.connection->send(bytes, length, &error))
            return MidiOk;
    }
    keepPortError(error);
    return MidiErrPortFailed;
}

namespace {

// Sends note-offs for what notes holds; false when a send failed.
bool releaseOnPort(NoteTracker &notes, PortConnection &connection, QString *error)
{
    bool ok = true;
    notes.releaseAll([&](std::uint32_t off) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(midi::status(off)),
                                        static_cast<unsigned char>(midi::data1(off)), 0};
        ok = connection.send(bytes, 3, error) && ok;
    });
    return ok;
}

}  // namespace

// On a port this releases only the notes tracked for this handle.
int RealMidiSystem::reset(MidiHandle handle)
{
    const SlotUse use(*this, handle);
    Slot *slot = use.slot();
    if (!slot)
        return MidiErrInvalidHandle;
    if (slot->synthClient)
        return m_synth->reset(slot->synthClient);

    QString error;
    PortHandle &port = *slot->port;
    {
        std::lock_guard portLock(port.mutex);
        if (releaseOnPort(port.notes, *port.connection, &error))
            return MidiOk;
    }
    keepPortError(error);
    return MidiErrPortFailed;
}

int RealMidiSystem::close(MidiHandle handle)
{
    if (handle == 0)
        return MidiErrInvalidHandle;
    Slot &slot = m_slots[handle % SlotCount];
    MidiHandle open = handle;
    // Of two closes of one handle only one wins the exchange; the other gets MidiErrInvalidHandle.
    if (!slot.handle.compare_exchange_strong(open, 0))
        return MidiErrInvalidHandle;
    // No new sender gets in now; wait for those inside (each is one short
    // send or reset) before the route goes.
    while (slot.users.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
    const int synthClient = std::exchange(slot.synthClient, 0);
    // With the route in locals the slot can be reused at once, before the slower work of silencing
    // and closing.
    std::unique_ptr<PortHandle> port = std::move(slot.port);
    slot.taken.store(false, std::memory_order_release);

    if (synthClient)
        return m_synth->close(synthClient);
    // Silence what this handle left sounding; the port closes as it goes.
    QString error;
    // The port's mutex is not needed: no sender is left. A failed note-off does not change the
    // result, as the handle is gone either way.
    releaseOnPort(port->notes, *port->connection, &error);
    return MidiOk;
}

QString RealMidiSystem::errorText(int code)
{
    QString detail;
    switch (code) {
    case MidiOk:
        return tr("没有错误。");
    case MidiErrUnspecified:
        return tr("MIDI 输出发生了未知的错误。");
    case MidiErrBadDeviceId:
        return tr("所选的 MIDI 输出设备不存在，它可能已被拔出。");
    case MidiErrAllocated:
        return tr("所选的 MIDI 输出设备正被别的程序占用。");
    case MidiErrInvalidHandle:
        return tr("MIDI 输出设备没有打开，或已经关闭。");
    case MidiErrNoAudioOutput:
        detail = m_synth->failureText(code);
        return detail.isEmpty() ? tr("内置合成器找不到可用的声音输出。") : detail;
    case MidiErrNoSoundFont:
        detail = m_synth->failureText(code);
        return detail.isEmpty() ? tr("内置合成器无法载入音色库文件“%1”。").arg(m_synth->soundFont())
                                : detail;
    case MidiErrPortFailed: {
        {
            std::lock_guard lock(m_errorMutex);
            detail = m_portError;
        }
        return detail.isEmpty() ? tr("外部 MIDI 端口无法打开或发送失败。")
                                : tr("外部 MIDI 端口出错：%1").arg(detail);
    }
    case MidiErrNoDevice:
        return tr("没有可用的 MIDI 输出设备。");
    }
    return tr("未知的 MIDI 错误（代码 %1）。").arg(code);
}

std::unique_ptr<MidiSystem> createRealMidiSystem(const SoundOptions &options)
{
    BuiltinSynth::Config config;
    config.soundFont = options.soundFont;
    config.audioFile = options.audioFile;
    return std::make_unique<RealMidiSystem>(std::move(config), createExternalPorts());
}

}  // namespace velorin
