#pragma once
// A score as the MIDI messages that play it, each at its millisecond
// through the tempo map: the score as played (repeats unrolled), a part on
// its own channel with its program first, a tied note held as one note, a
// note-off before a note-on at the same instant. The audio and MIDI exports
// of a score and its playback all send this.

#include "score/Score.h"
#include "sound/MidiFile.h"

namespace velorin {

MidiTimeline scoreTimeline(const Score &score);

}  // namespace velorin
