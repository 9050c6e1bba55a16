#include "sound/MidiInputRouter.h"

#include "sound/ShortMessage.h"

#include <algorithm>

namespace velorin {

void MidiInputRouter::activate(MidiInputTarget *target)
{
    if (!target || current() == target)
        return;
    releaseHeld();
    // Erasing before the push keeps each target in the list once, so a single remove() leaves no
    // stale pointer.
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), target), m_targets.end());
    m_targets.push_back(target);
}

void MidiInputRouter::remove(MidiInputTarget *target)
{
    if (current() == target)
        releaseHeld();
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), target), m_targets.end());
}

// Sends one note-off per sounding note, however many presses are counted. m_pedalDown stays as it
// is, so a pedal still pressed also sustains notes on the next target.
void MidiInputRouter::releaseHeld()
{
    MidiInputTarget *target = current();
    for (std::size_t note = 0; note < m_held.size(); ++note) {
        if (m_held[note] == 0 && !m_sustained[note])
            continue;
        m_held[note] = 0;
        m_sustained[note] = false;
        if (target)
            target->inputNoteOff(int(note));
    }
}

int MidiInputRouter::heldCount() const
{
    int count = 0;
    for (std::size_t note = 0; note < m_held.size(); ++note)
        count += m_held[note] != 0 || m_sustained[note];
    return count;
}

void MidiInputRouter::receive(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 3)
        return;
    // Data bytes lose a stray top bit, as a receiver reads them.
    const std::uint32_t message = midi::shortMessage(bytes[0], bytes[1] & 0x7Fu, bytes[2] & 0x7Fu);
    const int data1 = int(midi::data1(message));
    const int data2 = int(midi::data2(message));
    if (midi::kind(message) == midi::NoteOn && data2 > 0)
        noteOn(data1, data2);
    else if (midi::kind(message) == midi::NoteOn || midi::kind(message) == midi::NoteOff)
        noteOff(data1);
    else if (midi::endsAllNotes(message))
        releaseHeld();
    else if (midi::kind(message) == midi::Control && data1 == int(midi::Sustain))
        pedal(data2 >= 64);
}

void MidiInputRouter::noteOn(int note, int velocity)
{
    MidiInputTarget *target = current();
    // Nothing is counted without a target, so the matching release finds zero and is ignored.
    if (!target)
        return;
    std::uint8_t &held = m_held[std::size_t(note)];
    // Struck again while the pedal holds it: the old note ends first, so the
    // target hears one note-off for each note-on.
    if (m_sustained[std::size_t(note)]) {
        m_sustained[std::size_t(note)] = false;
        target->inputNoteOff(note);
    }
    // Stops at 255, because wrapping to 0 would make a held note look released.
    if (held < 255)
        ++held;
    target->inputNoteOn(note, velocity);
}

void MidiInputRouter::noteOff(int note)
{
    std::uint8_t &held = m_held[std::size_t(note)];
    // A release whose press went elsewhere (before a switch) or nowhere.
    if (held == 0)
        return;
    // With two presses counted, the first release leaves 1 and returns; the second reaches 0 and
    // ends or sustains the note.
    if (--held != 0 || !current())
        return;
    if (m_pedalDown)
        m_sustained[std::size_t(note)] = true;
    else
        current()->inputNoteOff(note);
}

void MidiInputRouter::pedal(bool down)
{
    m_pedalDown = down;
    if (down)
        return;
    MidiInputTarget *target = current();
    for (std::size_t note = 0; note < m_sustained.size(); ++note) {
        if (!m_sustained[note])
            continue;
        m_sustained[note] = false;
        if (target)
            target->inputNoteOff(int(note));
    }
}

}  // namespace velorin
