#include "stage/KeyMap.h"

#include <QCoreApplication>

namespace velorin::KeyMap {

// The order must match Legends entry for entry, since both are read with the same index.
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
    "X", "C", "V", "B", "N", "M", ",", ".", "?", QT_TRANSLATE_NOOP("KeyMap", "上"), QT_TRANSLATE_NOOP("KeyMap", "左"), QT_TRANSLATE_NOOP("KeyMap", "下"),
    QT_TRANSLATE_NOOP("KeyMap", "右"), "/", "*", "-", "+", "en", "7", "8", "9", "4", "5", "6",
    "1", "2", "3", "0", ".",
};

const std::array<const char *, 12> NoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const std::array<const char *, 12> Jianpu = {"1", "1#", "2", "2#", "3", "4", "4#", "5", "5#", "6", "6#", "7"};

constexpr int EnterIndex = 53;
constexpr int KeypadPointIndex = 64;

bool valid(int index) { return index >= 0 && index < KeyCount; }

}  // namespace

// Searches from the front and returns -1 for a code that plays nothing, so callers must check
// before using the result as an index.
int indexOfCode(int virtualKey)
{
    for (int i = 0; i < KeyCount; ++i)
        if (KeyCodes[i] == virtualKey)
            return i;
    return -1;
}

QString legend(int index)
{
    return valid(index) ? QCoreApplication::translate("KeyMap", Legends[index]) : QString();
}

QString logLegend(int index)
{
    if (index == EnterIndex)
        return QCoreApplication::translate("KeyMap", "回车");
    if (index == KeypadPointIndex)
        return QStringLiteral("Del");
    return legend(index);
}

// Key 53, for example, gives "回车-F-4", because 53 % 12 is 5.
QString logText(int index)
{
    if (!valid(index))
        return QString();
    return logLegend(index) + QLatin1Char('-') + noteName(index) + QLatin1Char('-') + jianpu(index);
}

// Pads to two digits, so 7 becomes "07" and every valid key has a code of equal length.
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
