#pragma once
// A score's drum parts as a drum machine song: the score cut into 16-step
// patterns (a step a sixteenth from the start of the piece), each pattern's
// kit notes on its tracks, patterns that repeat stored once, and the song
// list playing them in order. The tempo is the score's first one.

#include "drummachine/ModBeatCell.h"
#include "score/Score.h"

namespace velorin {

struct DrumScoreImport {
    SongData song;
    int hits = 0;        // drum notes placed
    int dropped = 0;     // drum notes that found no room (past the song list, not a kit note, a 17th sound in a pattern)
    int patterns = 0;    // song list entries used
};

// Nothing placed (hits == 0) when the score has no drum part.
DrumScoreImport drumSongFromScore(const Score &score);

}  // namespace velorin
