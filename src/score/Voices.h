#pragma once
// One part's notes (of any order, overlapping as a keyboard plays them)
// split into voices: notes that start together and last alike form a chord
// of one voice; a note that overlaps another line goes to the next voice.
// Voice 0 takes the top note wherever it is free, so it carries the melody.

#include "score/Score.h"

#include <vector>

namespace velorin {

// Keeps every note, except a second start of one pitch at one moment
// (the longer stays). A note that outlasts the next top note of its voice
// by at most a sixteenth (legato playing) ends where that note starts.
std::vector<ScoreVoice> splitVoices(std::vector<ScoreNote> notes);

}  // namespace velorin
