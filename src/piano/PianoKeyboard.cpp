#include "piano/PianoKeyboard.h"

namespace velorin {

PianoKeyboard::PianoKeyboard(PianoLayout layout, PianoMidi &midi) : m_layout(layout), m_midi(midi)
{
    m_liveIndex.fill(-1);
}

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
            if (m_keyNow[std::size_t(v)])
                m_keyNote[std::size_t(v)] = std::uint8_t(strike(t, i));
            else
                stop(t, i, m_keyNote[std::size_t(v)]);
        }
    }
}

void PianoKeyboard::liveNoteOn(int note, int velocity)
{
    if (note < 0 || note > 127)
        return;
    std::int8_t &lit = m_liveIndex[std::size_t(note)];
    if (lit >= 0)
        showIndex(lit, false);
    const int index = note - PianoKeys::LowestNote - m_baseKey;
    lit = std::int8_t(index >= 0 && index < PianoKeys::TableLength ? index : -1);
    if (lit >= 0)
        showIndex(lit, true);
    m_sounding.set(std::size_t(note));
    m_midi.noteOn(PianoChannel, note, velocity);
}

void PianoKeyboard::liveNoteOff(int note)
{
    if (!isSounding(note))
        return;
    std::int8_t &lit = m_liveIndex[std::size_t(note)];
    if (lit >= 0)
        showIndex(lit, false);
    lit = -1;
    m_sounding.reset(std::size_t(note));
    m_midi.noteOff(PianoChannel, note);
}

void PianoKeyboard::showIndex(int index, bool pressed)
{
    if (!m_show)
        return;
    if (m_layout == PianoLayout::Chromatic) {
        if (index < PianoKeys::PianoKeyCount)
            m_show(0, index, pressed);
        return;
    }
    // The scale window: only the caps there are (the white keys' indices).
    for (int t = 0; t < tableCount(); ++t)
        if (table(t)[std::size_t(index)] != 0)
            m_show(t, index, pressed);
}

int PianoKeyboard::strike(int table, int index)
{
    if (m_show)
        m_show(table, index, true);
    const int n = note(index);
    m_midi.noteOn(PianoChannel, n, m_velocity);
    m_sounding.set(std::size_t(n));
    return n;
}

void PianoKeyboard::stop(int table, int index, int started)
{
    if (m_show)
        m_show(table, index, false);
    m_midi.noteOff(PianoChannel, started);
    m_sounding.reset(std::size_t(started));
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
            stop(hold.table, hold.index, hold.note);
            slot = &hold;
            break;
        }
        if (!slot && hold.button == 0)
            slot = &hold;
    }
    if (!slot)
        return;
    *slot = MouseHold{button, table, index, 0};
    slot->note = strike(table, index);
}

void PianoKeyboard::mouseRelease(int button)
{
    for (MouseHold &hold : m_mouse) {
        if (hold.button == button && button != 0) {
            hold.button = 0;
            stop(hold.table, hold.index, hold.note);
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
        if (m_liveIndex[std::size_t(n)] >= 0) {
            showIndex(m_liveIndex[std::size_t(n)], false);
            m_liveIndex[std::size_t(n)] = -1;
        }
        if (m_sounding.test(std::size_t(n))) {
            m_midi.noteOff(PianoChannel, n);
            m_sounding.reset(std::size_t(n));
        }
    }
}

}  // namespace velorin
