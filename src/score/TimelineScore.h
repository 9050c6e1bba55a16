#pragma once
// A timeline of MIDI messages (what an activity's playback sends, one step
// being a sixteenth) as a score: every step lands on its own sixteenth, a
// channel is a part (channel 10 a drum part) and the tempo is the one that
// makes a step a sixteenth.

#include "score/Score.h"
#include "sound/MidiFile.h"

namespace velorin {

Score scoreFromTimeline(const MidiTimeline &timeline);

}  // namespace velorin
