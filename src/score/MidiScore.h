#pragma once
// A Standard MIDI File as a score, placed by the file's own beats (its
// division), not by the clock, so a tempo never moves a note off its beat.
//
// - Each beat is quantised to sixteenths or to triplet eighths, whichever
//   places its note starts closer (ties go to sixteenths); a note lasts at
//   least one step of that grid.
// - Time and key signature meta events are kept; a pickup is a first time
//   signature shorter than the bar after it, or, in a file with one meter,
//   the upbeat that puts the stressed and long notes on the bar lines.
// - One part for each track and channel that has notes; channel 10 is a
//   drum part. Notes that start together and end together stay a chord;
//   a part's overlapping lines become voices, the top line first.
// - Lyrics: lyric meta events, or the text events of a karaoke file, under
//   the notes they stand at.
// - A damaged file is refused whole (the bytes are read by readMidiFile's
//   own checks).

#include "score/Score.h"

#include <QByteArray>
#include <QString>

namespace velorin {

// False with *why (in the program's words) when the bytes are no
// Standard MIDI File or are damaged; *score is then untouched.
bool readMidiScore(const QByteArray &bytes, Score *score, QString *why);

}  // namespace velorin
