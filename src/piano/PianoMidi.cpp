#include "piano/PianoMidi.h"

#include "sound/SoundNotice.h"

namespace velorin {

namespace {
std::atomic<int> g_deviceId{MidiBuiltinSynth};
}

PianoMidi::PianoMidi(MidiSystem &midi, Prompts &prompts) : m_midi(midi), m_prompts(prompts) {}

PianoMidi::~PianoMidi()
{
    if (const MidiHandle handle = m_handle.exchange(0))
        m_midi.close(handle);
}

int PianoMidi::deviceId()
{
    return g_deviceId.load();
}

void PianoMidi::setDeviceId(int id)
{
    g_deviceId = id;
}

bool PianoMidi::open()
{
    if (m_handle.load())
        return true;
    MidiHandle handle = 0;
    const int result = m_midi.open(deviceId(), &handle);
    if (result != MidiOk || handle == 0) {
        const int code = result != MidiOk ? result : int(MidiErrUnspecified);
        if (!SoundNotice::report(m_prompts, code, m_midi.errorText(code)))
            m_prompts.message(Prompts::Icon::None, PianoCaption, OpenFailedText);
        return false;
    }
    m_handle = handle;
    return true;
}

void PianoMidi::close()
{
    const MidiHandle handle = m_handle.exchange(0);
    if (!handle)
        return;  // never opened: nothing to close, and the open already said so
    const int result = m_midi.close(handle);
    if (result != MidiOk)
        m_prompts.message(Prompts::Icon::None, PianoCaption, CloseFailedText);
}

std::uint32_t PianoMidi::pack(int status, int data1, int data2)
{
    return std::uint32_t(status & 0xFF) | (std::uint32_t(data1 & 0xFF) << 8) | (std::uint32_t(data2 & 0xFF) << 16);
}

void PianoMidi::send(std::uint32_t message)
{
    if (const MidiHandle handle = m_handle.load())
        m_midi.sendShort(handle, message);
}

void PianoMidi::noteOn(int channel, int note, int velocity)
{
    send(pack(0x90 + channel, note, velocity));
}

void PianoMidi::noteOff(int channel, int note)
{
    send(pack(0x80 + channel, note, 0));
}

void PianoMidi::programChange(int channel, int program)
{
    send(pack(0xB0 + channel, 0, 0));
    send(pack(0xB0 + channel, 0x20, 0));
    send(pack(0xC0 + channel, program, 0));
}

void PianoMidi::noteOnAt(int channel, int note, int velocity, MidiClock::time_point due)
{
    if (const MidiHandle handle = m_handle.load())
        m_midi.sendShortAt(handle, pack(0x90 + channel, note, velocity), due);
}

}  // namespace velorin
