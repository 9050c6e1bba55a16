#pragma once
// A score made into a note editor song. A column is a sixteenth of the
// score's beat, so a note on a beat lands on its column at any tempo; the
// song plays at the score's first tempo (later changes are dropped and
// said). Each part's notes go to tracks of their own, the melody (voice 0,
// the top of a chord) on the part's first; a chord's other notes, and the
// lines of other voices, spread over the tracks free at that moment. Drum
// parts never become tracks: they come back as a drum machine song. What
// did not fit (no free track, past column 1000) is one sentence.

#include "drummachine/DrumScoreImport.h"
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteSong.h"
#include "score/Score.h"

#include <QString>

namespace velorin {

// Fills `into` (cleared first). Refuses a score with no notes at all.
MidiImportResult importScore(const Score &score, NoteSong &into);

// Writes result.drums (when it holds hits) as "<base>.bcf" in `folder`,
// or "<base> (2).bcf" and on when that name is taken, and adds to
// result.dropped the sentence that says where it went (or why it could not
// be written). Returns the path written, empty when none.
QString writeImportedDrums(MidiImportResult &result, const QString &folder, const QString &base);

}  // namespace velorin
