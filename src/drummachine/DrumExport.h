#pragma once
// The drum machine's music as a timeline of MIDI messages, played by its own
// sequencer on a manual clock: channel 10 with the kit's notes and
// velocities, one step per sixteenth at the song's tempo.

#include "drummachine/DrumSong.h"
#include "sound/MidiFile.h"

namespace velorin {

// The parts of the song list in order, each once (with loop on, once
// through); an empty list gives none.
int drumSongParts(const DrumSong &song);
// The song list when it has parts, else pattern `pattern` (1..100) once.
MidiTimeline drumTimeline(DrumSong &song, int pattern);

}  // namespace velorin
