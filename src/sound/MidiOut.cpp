/*
 * Wraps one device handle for its callers. OpenDevice() publishes the handle atomically, and the
 * note, controller and program calls all go through SendShort(), which reports failures to
 * ShowDeviceError(). SendShortAt() only returns its result code, leaving the error state
 * untouched.
 */
#include "sound/MidiOut.h"

namespace velorin {

std::uint32_t MidiOut::pack(std::int16_t status, std::int16_t data1, std::int16_t data2)
{
    // Status 0x90, note 60 and velocity 100 give 144 + 15360 + 6553600 = 0x00643C90. The fields
    // are added without masking, so one above 255 carries into the next byte.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(status) + static_cast<std::int32_t>(data1) * 256
                                      + static_cast<std::int32_t>(data2) * 65536);
}

bool MidiOut::FillDeviceList(std::vector<DeviceEntry> &list)
{
    list.clear();
    MidiSystem &sys = system();
    QString name;
    if (sys.deviceName(MidiDefaultDevice, &name) == MidiOk)
        list.push_back({name, MidiDefaultDevice});
    const int count = sys.deviceCount();
    for (int id = 0; id < count; ++id) {
        if (sys.deviceName(id, &name) == MidiOk)
            list.push_back({name, id});
    }
    return !list.empty();
}

bool MidiOut::OpenDevice(int id)
{
    // The old device closes first, so a failed open leaves no handle at all.
    CloseDevice();
    MidiHandle handle = 0;
    const int rc = system().open(id, &handle);
    // Success with a zero handle also counts as failure, since 0 means no handle.
    if (rc != MidiOk || handle == 0) {
        ShowDeviceError(rc != MidiOk ? rc : MidiErrUnspecified);
        return false;
    }
    m_handle.store(handle, std::memory_order_release);
    m_deviceId = id;
    m_errorShown = false;
    m_lastError = MidiOk;
    return true;
}

void MidiOut::CloseDevice()
{
    // Taking the handle out before closing it means later sends load 0, and a second call finds
    // nothing to close.
    const MidiHandle handle = m_handle.exchange(0);
    if (handle == 0)
        return;
    const int rc = system().close(handle);
    if (rc != MidiOk)
        ShowDeviceError(rc);
}

void MidiOut::SendShort(std::int16_t status, std::int16_t data1, std::int16_t data2)
{
    const int rc = system().sendShort(m_handle.load(std::memory_order_acquire), pack(status, data1, data2));
    if (rc != MidiOk)
        ShowDeviceError(rc);
}

int MidiOut::SendShortAt(std::int16_t status, std::int16_t data1, std::int16_t data2, MidiClock::time_point due,
                         MidiHandle *sentOn)
{
    // Loaded once, so sentOn names the handle really used even if the window thread swaps it
    // meanwhile.
    const MidiHandle handle = m_handle.load(std::memory_order_acquire);
    if (sentOn)
        *sentOn = handle;
    return system().sendShortAt(handle, pack(status, data1, data2), due);
}

void MidiOut::NoteOn(std::int16_t channel, std::int16_t note, std::int16_t velocity)
{
    SendShort(static_cast<std::int16_t>(0x90 + channel), note, velocity);
}

void MidiOut::NoteOff(std::int16_t channel, std::int16_t note)
{
    SendShort(static_cast<std::int16_t>(0x80 + channel), note, 0);
}

void MidiOut::ControlChange(std::int16_t channel, std::int16_t controller, std::int16_t value)
{
    SendShort(static_cast<std::int16_t>(0xB0 + channel), controller, value);
}

void MidiOut::ProgramChange(std::int16_t channel, std::int16_t bank, std::int16_t program)
{
    // The bank select goes first, because in MIDI it takes effect with the next program change.
    ControlChange(channel, 0, bank);
    SendShort(static_cast<std::int16_t>(0xC0 + channel), program, 0);
}

void MidiOut::ShowDeviceError(int code)
{
    m_lastError = code;
    if (m_errorShown)
        return;
    // Set before the sink runs, so another failure while the sink is busy does not call it again.
    m_errorShown = true;
    const QString text = system().errorText(code);
    if (m_errorSink)
        m_errorSink(text);
}

MidiOut &sharedMidiOut()
{
    static MidiOut layer;
    return layer;
}

}  // namespace velorin
