#include "stage/StageMidiInput.h"

#include "stage/KeyMap.h"

#include <utility>

namespace velorin {

void StageMidiInput::inputNoteOn(int note, int velocity)
{
    (void)velocity;   // the stage plays at its own volume
    if (note < 0 || note > 127)
        return;
    inputNoteOff(note);
    const int key = note - m_player.BaseNote();
    if (key >= 0 && key < KeyMap::KeyCount) {
        m_player.pressKey(key);
        m_held[std::size_t(note)] = {Key, std::int16_t(key)};
        return;
    }
    m_out.NoteOn(0, std::int16_t(note), m_player.Velocity());
    m_held[std::size_t(note)] = {Plain, 0};
}

void StageMidiInput::inputNoteOff(int note)
{
    if (note < 0 || note > 127)
        return;
    const Held held = std::exchange(m_held[std::size_t(note)], Held{});
    // A stage key's note stops with its release unless a later key took
    // over (which already ended it).
    if (held.kind == Plain || (held.kind == Key && m_player.LastKey(PlayPath::Keyboard) == held.key))
        m_out.NoteOff(0, std::int16_t(note));
}

}  // namespace velorin
