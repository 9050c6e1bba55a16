#include "stage/KeyMap.h"

namespace velorin::KeyMap {

const std::array<int, KeyCount> KeyCodes = {
    49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187,        // 1 2 3 4 5 6 7 8 9 0 - =
    81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221,        // Q W E R T Y U I O P [ ]
    65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222, 90,        // A S D F G H J K L ; ' Z
    88, 67, 86, 66, 78, 77, 188, 190, 191, 38, 37, 40,       // X C V B N M , . / Up Left Down
    39, 111, 106, 109, 107, 13, 103, 104, 105, 100, 101, 102, // Right, keypad / * - +, Enter, keypad 7 8 9 4 5 6
    97, 98, 99, 96, 110,                                      // keypad 1 2 3 0 .
};

namespace {

const std::array<const char *, KeyCount> Legends = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "Z",
    "X", "C", "V", "B", "N", "M", ",", ".", "?", "上", "左", "下",
    "右", "/", "*", "-", "+", "en", "7", "8", "9", "4", "5", "6",
    "1", "2", "3", "0", ".",
};

const std::array<const char *, 12> NoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const std::array<const char *, 12> Jianpu = {"1", "1#", "2", "2#", "3", "4", "4#", "5", "5#", "6", "6#", "7"};

constexpr int EnterIndex = 53;
constexpr int KeypadPointIndex = 64;

bool valid(int index) { return index >= 0 && index < KeyCount; }

// Keypad keys by what X11 reports for them: digits with NumLock on, the
// navigation keys with NumLock off or Shift held.
int keypadCode(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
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
    default: return 0;
    }
}

}  // namespace

int indexOfCode(int virtualKey)
{
    for (int i = 0; i < KeyCount; ++i)
        if (KeyCodes[i] == virtualKey)
            return i;
    return -1;
}

int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const int code = keypadCode(qtKey))
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // same as ASCII, as are the virtual-key codes
    switch (qtKey) {
    // Shift is ignored: a shifted symbol is its unshifted key.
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
    case Qt::Key_Dead_Tilde: return SilenceKeyCode;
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
    default: return 0;
    }
}

QString legend(int index)
{
    return valid(index) ? QString::fromUtf8(Legends[index]) : QString();
}

QString logLegend(int index)
{
    if (index == EnterIndex)
        return QStringLiteral("回车");
    if (index == KeypadPointIndex)
        return QStringLiteral("Del");
    return legend(index);
}

QString logText(int index)
{
    if (!valid(index))
        return QString();
    return logLegend(index) + QLatin1Char('-') + noteName(index) + QLatin1Char('-') + jianpu(index);
}

QString recordedCode(int index)
{
    return valid(index) ? QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')) : QString();
}

QString noteName(int index)
{
    return valid(index) ? QString::fromLatin1(NoteNames[index % 12]) : QString();
}

QString jianpu(int index)
{
    return valid(index) ? QString::fromLatin1(Jianpu[index % 12]) : QString();
}

bool isWhite(int index)
{
    switch (index % 12) {
    case 1: case 3: case 6: case 8: case 10: return false;
    default: return true;
    }
}

}  // namespace velorin::KeyMap
