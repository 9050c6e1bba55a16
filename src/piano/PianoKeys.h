#pragma once
// The rhythm piano's keys: which computer key plays which key index in each
// window and the legends drawn on them, in the virtual-key codes of
// core/VirtualKeys.h.
//
// Key index i sounds note 36 + i + base key. In the scale window only the
// white-key indices have caps, grouped into five tables scanned in order; the
// chromatic window has one table of 66 entries (the last has no drawn key).

#include "core/VirtualKeys.h"

#include <QString>
#include <Qt>
#include <array>
#include <cstdint>

namespace velorin::PianoKeys {

inline constexpr int TableLength = 66;
// Index -> virtual-key code, 0 where no computer key plays that index.
using KeyTable = std::array<std::int16_t, TableLength>;

inline constexpr int ScaleTableCount = 5;       // KeyTableMain, row ends, KeyTableKeypad
inline constexpr int ScaleCapCount = 73;
inline constexpr int PianoKeyCount = 65;         // keys drawn in the chromatic window
inline constexpr int LowestNote = 36;
inline constexpr int CodeCount = 256;

enum ScaleTable { MainTable, NumberRowTable, UpperRowTable, HomeRowTable, KeypadTable };

// The scale window's tables in scan order.
const std::array<KeyTable, ScaleTableCount> &scaleTables();
// The chromatic window's table.  // PianoKeyTable
const KeyTable &pianoKeyTable();

// True for indices drawn as white piano keys (i mod 12 in 0 2 4 5 7 9 11).
bool isWhite(int index);
// Legend of chromatic key 0..64 (Label6); empty outside.
QString pianoLegend(int index);
// What a scale-window cap shows for its computer key: "Q", "Ins", "←", "7"...
QString capLegend(int code);
// Note name "C".."B" of a base key or an index mod 12.
QString noteName(int semitone);
// The major-scale degree "1".."7" of a white-key index.
QString degree(int index);

// Function keys: F1 is 112, F12 is 123.
inline constexpr int F1 = VirtualKeyF1;

}  // namespace velorin::PianoKeys
