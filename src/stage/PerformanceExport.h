#pragma once
// A saved stage performance as a timeline of MIDI messages: its tokens
// played by the stage's own recorder and note play on a manual clock, one
// token each play tick (100 ms), on channel 0 with the given instrument.

#include "sound/MidiFile.h"

#include <QString>

namespace velorin {

// The program the stage starts with.
inline constexpr int StageStartProgram = 2;

MidiTimeline performanceTimeline(const QString &text, int program = StageStartProgram, int baseNote = 36,
                                 int velocity = 127);

}  // namespace velorin
