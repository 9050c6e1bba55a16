#pragma once
// The one table of instrument names every window offers: 128 melodic names
// in General MIDI program order (list position = program number), the
// percussion names by key (35..81), and English program names.

#include <QString>
#include <QStringList>

namespace velorin::InstrumentCatalogue {

inline constexpr int ProgramCount = 128;
inline constexpr int FirstPercussionKey = 35;
inline constexpr int LastPercussionKey = 81;

// The Chinese display name of program 0..127; empty outside that range.
QString melodicName(int program);
// All 128 names in program order, for filling a chooser.
QStringList melodicNames();
// The General MIDI percussion name of key 35..81; empty outside that range.
QString percussionName(int key);
// English General MIDI program name (string id 100 + program).
QString englishProgramName(int program);

// General MIDI groups the programs in 16 families of 8 (pianos, chromatic
// percussion, organs...): a long chooser can offer them family by family.
inline constexpr int FamilySize = 8;
inline constexpr int FamilyCount = ProgramCount / FamilySize;
// The Chinese name of family 0..15; empty outside that range.
QString familyName(int family);

}  // namespace velorin::InstrumentCatalogue
