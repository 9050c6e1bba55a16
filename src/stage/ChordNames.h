#pragma once
// The names of the stage's chords (module xz): index 0 is "no chord", 1..24
// the eight chords of each metre 4/4, 3/4 and 2/4.

#include <QString>

namespace velorin::xz {

inline constexpr int ChordNameCount = 25;

// Fills the table; the stage calls it first thing at load. Calling it again is harmless.
void FillChordNames();
// Name n (0..24) of the table; empty before FillChordNames or out of range.
QString ChordName(int n);
// The chord panel's text (Label114) for name n: "性质：" followed by the name.
QString ShowChordName(int n);

}  // namespace velorin::xz
