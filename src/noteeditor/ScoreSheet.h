#pragma once
// The jianpu sheet of a score, written as a player would write it: the
// score's own bars (a short pickup bar, meter changes where the music has
// them), triplets with their 3, lyrics under their notes (verses stacked),
// chords as stacked degrees, one row for each voice of each part, and the
// drum parts left out (of the rows and of the key).
//
// The key: the score's key signature, a minor key as its relative major;
// where the score has none, the major key that needs the fewest
// accidentals, ties going to the one the music points to (its first and
// last notes, the notes on its bar lines), then to the simpler signature.
// In each row the plain 1 lies in the octave that leaves the fewest dots; a
// note outside the key is spelled by where it goes (rising to the next
// degree: sharp; falling: flat).
//
// A column is a twelfth of a beat, so sixteenths (3) and triplet eighths
// (4) both fall on columns.

#include "noteeditor/JianpuSheet.h"
#include "score/Score.h"

#include <QString>

namespace velorin {

inline constexpr int ScoreSheetBeatColumns = 12;

struct ScoreSheetOptions {
    int key = -1;          // the major key's tonic (0 = C ... 11 = B); -1: the score's or the best
    int numerator = 0;     // a meter for the whole sheet; 0: the score's own
    int denominator = 0;
    int part = -1;         // one of the score's melodic parts (0 = the first), -1: all
};

// The key a sheet of the score is written in, by the rules above.
int scoreSheetKey(const Score &score);

// False with *why (in the program's words) when the options do not fit the
// score (a part it does not have, a meter of no bar).
bool buildScoreSheet(const Score &score, const ScoreSheetOptions &options, JianpuSheet *sheet, QString *why);

// The score as its sheet with these options shows it, to be written out:
// the chosen part alone, the chosen meter over the whole score, and the
// sheet's key (the chosen one, or the best one where the score names none)
// as its signature. False with *why as buildScoreSheet.
bool scoreAsSheetShows(const Score &score, const ScoreSheetOptions &options, Score *out, QString *why);

// "G", "♭B", "F♯", "Am" (its relative major) as a tonic, -1 when it names no key.
int parseSheetKey(const QString &text);
// "3/4" as numerator and denominator; false when it is no meter.
bool parseSheetTime(const QString &text, int *numerator, int *denominator);

}  // namespace velorin
