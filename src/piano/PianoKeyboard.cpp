#include "piano/PianoKeyboard.h"

namespace velorin {

PianoKeyboard::PianoKeyboard(PianoLayout layout, PianoMidi &midi) : m_layout(layout), m_midi(midi) {}

const PianoKeys::KeyTable &PianoKeyboard::table(int t) const
{
    return m_layout == PianoLayout::Scale ? PianoKeys::scaleTables()[std::size_t(t)] : PianoKeys::pianoKeyTable();
}

void PianoKeyboard::press(int code)
{
    if (!valid(code))
        return;
    m_keyNow[std::size_t(code)] = 1;
    checkKeys();
}

void PianoKeyboard::release(int code)
{
    if (!valid(code))
        return;
    m_keyNow[std::size_t(code)] = 0;
    checkKeys();
}

void PianoKeyboard::checkKeys()
{
    for (int t = 0; t < tableCount(); ++t) {
        const PianoKeys::KeyTable &codes = table(t);
        for (int i = 0; i < PianoKeys::TableLength; ++i) {
            const int v = codes[std::size_t(i)];
            if (v == 0 || m_keyDone[std::size_t(v)] == m_keyNow[std::size_t(v)])
                continue;
            m_keyDone[std::size_t(v)] = m_keyNow[std::size_t(v)];
            sound(t, i, m_keyNow[std::size_t(v)] != 0);
        }
    }
}

void PianoKeyboard::sound(int table, int index, bool on)
{
    if (m_show)
        m_show(table, index, on);
    const int n = note(index);
    if (on) {
        m_midi.noteOn(PianoChannel, n, m_velocity);
        m_sounding.set(std::size_t(n));
    } else {
        m_midi.noteOff(PianoChannel, n);
        m_sounding.reset(std::size_t(n));
    }
}

void PianoKeyboard::mousePress(int button, int table, int index)
{
    if (button == 0 || table < 0 || table >= tableCount() || index < 0 || index >= PianoKeys::TableLength)
        return;
    MouseHold *slot = nullptr;
    for (MouseHold &hold : m_mouse) {
        if (hold.button == button) {
            // A press without its release (the release went elsewhere): end
            // that note before this one.
            sound(hold.table, hold.index, false);
            slot = &hold;
            break;
        }
        if (!slot && hold.button == 0)
            slot = &hold;
    }
    if (!slot)
        return;
    *slot = MouseHold{button, table, index};
    sound(table, index, true);
}

void PianoKeyboard::mouseRelease(int button)
{
    for (MouseHold &hold : m_mouse) {
        if (hold.button == button && button != 0) {
            hold.button = 0;
            sound(hold.table, hold.index, false);
        }
    }
}

void PianoKeyboard::releaseAll()
{
    m_lastKeyCode = 0;
    m_keyNow.fill(0);
    checkKeys();
    for (MouseHold &hold : m_mouse)
        mouseRelease(hold.button);
    for (int n = 0; n < 128; ++n) {
        if (m_sounding.test(std::size_t(n))) {
            m_midi.noteOff(PianoChannel, n);
            m_sounding.reset(std::size_t(n));
        }
    }
}

}  // namespace velorin
