/*
 * Hands out handles and writes down what is done with them, without making a sound. Opening a
 * device ties a new handle to its id; sends, resets and closes look that handle up, so a logged
 * event carries the device rather than the handle. One mutex guards the handle table and both
 * logs, and the readers return copies, so a log can be read while another thread is sending.
 */
#include "CaptureMidi.h"

namespace velorin::test {

CaptureMidi::CaptureMidi(QStringList names) : m_names(std::move(names)) {}

int CaptureMidi::deviceCount()
{
    return static_cast<int>(m_names.size());
}

int CaptureMidi::deviceName(int id, QString *name)
{
    if (id == MidiDefaultDevice) {
        if (noDefault)
            return MidiErrBadDeviceId;
        *name = QStringLiteral("MIDI Mapper");
        return MidiOk;
    }
    if (id < 0 || id >= m_names.size() || failingCaps.count(id))
        return MidiErrBadDeviceId;
    *name = m_names.at(id);
    return MidiOk;
}

int CaptureMidi::open(int id, MidiHandle *handle)
{
    std::lock_guard lock(m_mutex);
    // A refused open uses up no handle and leaves no event. With one name, device 0 opens and
    // device 1 is refused.
    if (failingOpen.count(id) || id < -1 || id >= m_names.size() || (id == -1 && noDefault))
        return MidiErrBadDeviceId;
    *handle = m_next++;
    m_open[*handle] = id;
    m_events.push_back({MidiEvent::Open, id, 0});
    return MidiOk;
}

int CaptureMidi::sendShort(MidiHandle handle, std::uint32_t message)
{
    return record(handle, message, MidiClock::now(), false);
}

int CaptureMidi::sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due)
{
    return record(handle, message, due, true);
}

int CaptureMidi::record(MidiHandle handle, std::uint32_t message, MidiClock::time_point due, bool dueGiven)
{
    std::lock_guard lock(m_mutex);
    auto it = m_open.find(handle);
    if (it == m_open.end())
        return MidiErrInvalidHandle;
    // The handle is checked first, so a closed one gives the invalid-handle code even while sends
    // are set to fail. A failed send reaches neither log.
    if (failSends)
        return MidiErrPortFailed;
    m_events.push_back({MidiEvent::Short, it->second, message});
    // Both logs grow under the same lock, so entry i here matches entry i of messages().
    m_timed.push_back({message, due, dueGiven});
    return MidiOk;
}

int CaptureMidi::reset(MidiHandle handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_open.find(handle);
    if (it == m_open.end())
        return MidiErrInvalidHandle;
    m_events.push_back({MidiEvent::Reset, it->second, 0});
    return MidiOk;
}

int CaptureMidi::close(MidiHandle handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_open.find(handle);
    if (it == m_open.end())
        return MidiErrInvalidHandle;
    m_events.push_back({MidiEvent::Close, it->second, 0});
    m_open.erase(it);
    return MidiOk;
}

QString CaptureMidi::errorText(int code)
{
    return QStringLiteral("test error %1").arg(code);
}

std::vector<MidiEvent> CaptureMidi::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<std::uint32_t> CaptureMidi::messages() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> out;
    for (const MidiEvent &e : m_events)
        if (e.kind == MidiEvent::Short)
            out.push_back(e.message);
    return out;
}

std::vector<TimedMessage> CaptureMidi::timedMessages() const
{
    std::lock_guard lock(m_mutex);
    return m_timed;
}

void CaptureMidi::clear()
{
    // Open handles stay valid, so a test can clear after setup and see only what follows.
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_timed.clear();
}

}  // namespace velorin::test
