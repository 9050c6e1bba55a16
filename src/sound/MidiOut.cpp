#include "sound/MidiOut.h"

#include "sound/ShortMessage.h"

namespace velorin {

std::uint32_t MidiOut::pack(std::int16_t status, std::int16_t data1, std::int16_t data2)
{
    return midi::shortMessageSum(status, data1, data2);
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
    CloseDevice();
    const int rc = m_port.open(id);
    if (rc != MidiOk) {
        ShowDeviceError(rc);
        return false;
    }
    m_errorShown = false;
    m_lastError = MidiOk;
    return true;
}

void MidiOut::CloseDevice()
{
    if (!m_port.isOpen())
        return;
    const int rc = m_port.close();
    if (rc != MidiOk)
        ShowDeviceError(rc);
}

void MidiOut::SendShort(std::int16_t status, std::int16_t data1, std::int16_t data2)
{
    const int rc = m_port.send(pack(status, data1, data2));
    if (rc != MidiOk)
        ShowDeviceError(rc);
}

int MidiOut::SendShortAt(std::int16_t status, std::int16_t data1, std::int16_t data2, MidiClock::time_point due,
                         MidiHandle *sentOn)
{
    return m_port.sendAt(pack(status, data1, data2), due, sentOn);
}

void MidiOut::NoteOn(std::int16_t channel, std::int16_t note, std::int16_t velocity)
{
    SendShort(static_cast<std::int16_t>(midi::NoteOn + unsigned(channel)), note, velocity);
}

void MidiOut::NoteOff(std::int16_t channel, std::int16_t note)
{
    SendShort(static_cast<std::int16_t>(midi::NoteOff + unsigned(channel)), note, 0);
}

void MidiOut::ControlChange(std::int16_t channel, std::int16_t controller, std::int16_t value)
{
    SendShort(static_cast<std::int16_t>(midi::Control + unsigned(channel)), controller, value);
}

void MidiOut::ProgramChange(std::int16_t channel, std::int16_t bank, std::int16_t program)
{
    ControlChange(channel, midi::BankSelect, bank);
    SendShort(static_cast<std::int16_t>(midi::Program + unsigned(channel)), program, 0);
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
