#pragma once
// What a MIDI keyboard does on the stage. A note one of the 65 keys plays at
// the current BaseNote acts as that key: it sounds, lights, moves the dancer,
// is logged and recorded. Any other note sounds on channel 0 with the
// stage's instrument. Both keep the velocity they were played with, under
// the stage's volume choice (高 keeps it, 无 silences). A release ends the
// note its press started.

#include "sound/MidiInputRouter.h"
#include "sound/MidiOut.h"
#include "stage/NotePlayer.h"

#include <array>
#include <cstdint>

namespace velorin {

class StageMidiInput : public MidiInputTarget {
public:
    StageMidiInput(NotePlayer &player, MidiOut &out) : m_player(player), m_out(out) {}

    void inputNoteOn(int note, int velocity) override;
    void inputNoteOff(int note) override;

    // A played velocity (1..127) under the stage's volume (0..127): scaled
    // in proportion, never down to silence while the volume is not 无.
    static std::int16_t velocityAt(int played, int volume);

private:
    enum Kind : std::uint8_t { Silent, Key, Plain };
    struct Held {
        Kind kind = Silent;
        std::int16_t key = 0;   // Key: the key index it pressed
    };

    NotePlayer &m_player;
    MidiOut &m_out;
    std::array<Held, 128> m_held{};
};

}  // namespace velorin
