/*
 * Turns a Qt key into a Windows virtual-key code through two tables, one for the keypad and one
 * for the rest of the keyboard. virtualKeyOf() tries the keypad table first when the event carries
 * the keypad modifier, then works out digits, letters and function keys by arithmetic and looks up
 * the rest in a switch. Both tables give 0 for a key they do not hold, and no state is kept
 * between calls.
 */
#include "core/VirtualKeys.h"

namespace velorin {

namespace {

// Keypad keys by what X11 reports for them: digits with NumLock on, the
// navigation keys with NumLock off or Shift held.
int keypadCode(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    // Each navigation key takes the code of the digit on the same keycap: Home is 7, so 96 + 7 =
    // 103, and Clear is 5, so 101.
    case Qt::Key_Insert: return 96;
    case Qt::Key_End: return 97;
    case Qt::Key_Down: return 98;
    case Qt::Key_PageDown: return 99;
    case Qt::Key_Left: return 100;
    case Qt::Key_Clear: return 101;
    case Qt::Key_Right: return 102;
    case Qt::Key_Home: return 103;
    case Qt::Key_Up: return 104;
    case Qt::Key_PageUp: return 105;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:   // decimal key of some layouts
    case Qt::Key_Delete: return 110;
    case Qt::Key_Slash: return 111;
    case Qt::Key_Enter:
    case Qt::Key_Return: return 13;
    case Qt::Key_NumLock: return 144;
    default: return 0;
    }
}

}  // namespace

int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // This must come before the main table, since keys such as the asterisk are in both: 106 from
    // the keypad, 56 (the 8 key) otherwise. A keypad key without an entry falls through, so a
    // keypad Equal gives 187.
    if (modifiers & Qt::KeypadModifier) {
        if (const int code = keypadCode(qtKey))
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // the same as ASCII, as are the virtual-key codes
    // F5 gives 112 + 4 = 116; F13 and above end in the default 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VirtualKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    // A shifted symbol is its unshifted key.
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Tilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_NumLock: return 144;
    default: return 0;
    }
}

}  // namespace velorin
