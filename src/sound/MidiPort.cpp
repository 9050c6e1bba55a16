#include "sound/MidiPort.h"

namespace velorin {

int MidiPort::open(int id)
{
    close();
    MidiHandle handle = 0;
    int result = system().open(id, &handle);
    if (result == MidiOk && handle == 0)
        result = MidiErrUnspecified;
    if (result != MidiOk)
        return result;
    m_deviceId = id;
    m_handle.store(handle, std::memory_order_release);
    return MidiOk;
}

int MidiPort::close()
{
    const MidiHandle handle = m_handle.exchange(0, std::memory_order_acq_rel);
    return handle ? system().close(handle) : int(MidiOk);
}

int MidiPort::silenceAndClose()
{
    const MidiHandle handle = m_handle.exchange(0, std::memory_order_acq_rel);
    if (!handle)
        return MidiOk;
    system().reset(handle);
    return system().close(handle);
}

int MidiPort::reset()
{
    const MidiHandle handle = this->handle();
    return handle ? system().reset(handle) : int(MidiOk);
}

int MidiPort::send(std::uint32_t message, MidiHandle *sentOn)
{
    const MidiHandle handle = this->handle();
    if (sentOn)
        *sentOn = handle;
    return handle ? system().sendShort(handle, message) : int(MidiErrInvalidHandle);
}

int MidiPort::sendAt(std::uint32_t message, MidiClock::time_point due, MidiHandle *sentOn)
{
    const MidiHandle handle = this->handle();
    if (sentOn)
        *sentOn = handle;
    return handle ? system().sendShortAt(handle, message, due) : int(MidiErrInvalidHandle);
}

}  // namespace velorin
