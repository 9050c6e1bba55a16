#pragma once
// The stage's 65 keys: which computer key plays which key index, what each
// key shows and logs, and how a Qt key event becomes the Windows-style
// virtual-key code the key table is written in.

#include <QString>
#include <Qt>
#include <array>

namespace velorin::KeyMap {

inline constexpr int KeyCount = 65;
// The grave-accent key silences the keyboard instead of playing.
inline constexpr int SilenceKeyCode = 192;

// Virtual-key code of each key index.
extern const std::array<int, KeyCount> KeyCodes;

// Key index of a virtual-key code, or -1 when the code plays no key.
int indexOfCode(int virtualKey);

// Legend drawn on on-screen key i (Label6).
QString legend(int index);
// Legend used in the note log: as legend() except Enter and keypad '.'.
QString logLegend(int index);
// The note log line of key i, e.g. "Q-C-1", "回车-F-4".
QString logText(int index);
// Two-digit code written into a recording, "00".."64".
QString recordedCode(int index);
// Note name ("C".."B") and jianpu degree ("1".."7", "1#"...) by index mod 12.
QString noteName(int index);
QString jianpu(int index);
// True for the keys drawn white (index mod 12 is 0, 2, 4, 5, 7, 9 or 11).
bool isWhite(int index);

}  // namespace velorin::KeyMap
