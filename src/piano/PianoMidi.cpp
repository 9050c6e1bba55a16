#include "piano/PianoMidi.h"

#include "sound/ShortMessage.h"
#include "sound/SoundNotice.h"

namespace velorin {

namespace {
std::atomic<int> g_deviceId{MidiBuiltinSynth};
}

PianoMidi::PianoMidi(MidiSystem &midi, Prompts &prompts) : m_prompts(prompts), m_port(midi) {}

PianoMidi::~PianoMidi()
{
    m_port.close();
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
    if (m_port.isOpen())
        return true;
    const int result = m_port.open(deviceId());
    if (result != MidiOk) {
        if (!SoundNotice::report(m_prompts, result, m_port.errorText(result)))
            m_prompts.message(Prompts::Icon::None, pianoCaption(), openFailedText());
        return false;
    }
    return true;
}

void PianoMidi::close()
{
    if (!m_port.isOpen())
        return;  // never opened: nothing to close, and the open already said so
    if (m_port.close() != MidiOk)
        m_prompts.message(Prompts::Icon::None, pianoCaption(), closeFailedText());
}

// Sends before an open, or after a failed one, go nowhere.
void PianoMidi::noteOn(int channel, int note, int velocity)
{
    m_port.send(midi::noteOn(channel, note, velocity));
}

void PianoMidi::noteOff(int channel, int note)
{
    m_port.send(midi::noteOff(channel, note));
}

void PianoMidi::programChange(int channel, int program)
{
    m_port.send(midi::bankSelect(channel, 0));
    m_port.send(midi::bankSelectFine(channel, 0));
    m_port.send(midi::programChange(channel, program));
}

void PianoMidi::noteOnAt(int channel, int note, int velocity, MidiClock::time_point due)
{
    m_port.sendAt(midi::noteOn(channel, note, velocity), due);
}

}  // namespace velorin
