#include "stage/StageMidiInput.h"

#include "stage/KeyMap.h"

#include <algorithm>
#include <utility>

namespace velorin {

std::int16_t StageMidiInput::velocityAt(int played, int volume)
{
    played = std::clamp(played, 1, 127);
    volume = std::clamp(volume, 0, 127);
    if (volume == 0)
        return 0;
    // Rounded to nearest; a soft touch at a low volume still sounds.
    return std::int16_t(std::max(1, (played * volume + 63) / 127));
}

void StageMidiInput::inputNoteOn(int note, int velocity)
{
    if (note < 0 || note > 127)
        return;
    inputNoteOff(note);
    const std::int16_t sounding = velocityAt(velocity, m_player.Velocity());
    const int key = note - m_player.BaseNote();
    if (key >= 0 && key < KeyMap::KeyCount) {
        m_player.pressKey(key, sounding);
        m_held[std::size_t(note)] = {Key, std::int16_t(key)};
        return;
    }
    m_out.NoteOn(0, std::int16_t(note), sounding);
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
