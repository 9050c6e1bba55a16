#pragma once
// The computer keyboard as the activities' key tables know it: Windows
// virtual-key codes (49 for "1", 81 for "Q", 186 for ";", 96..105 for the
// keypad digits, 112..123 for F1..F12).

#include <Qt>

namespace velorin {

inline constexpr int VirtualKeyF1 = 112;  // F2..F12 follow it

// Virtual-key code of a Qt key event, 0 when it is none we know. Modifiers
// other than Qt::KeypadModifier are ignored, so a shifted symbol gives its
// unshifted key's code; keypad keys give their keypad codes whether NumLock
// is on or off.
int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace velorin
