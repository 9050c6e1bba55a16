#include "piano/PianoKeys.h"

#include <QCoreApplication>

#include <initializer_list>
#include <utility>

namespace velorin::PianoKeys {

namespace {

using Entry = std::pair<int, int>;  // index, code

KeyTable build(std::initializer_list<Entry> entries)
{
    KeyTable table{};
    for (const Entry &e : entries)
        table[std::size_t(e.first)] = std::int16_t(e.second);
    return table;
}

const std::array<const char *, PianoKeyCount> PianoLegends = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'",
    "Z", "X", "C", "V", "B", "N", "M", ",", ".",
    "?", QT_TRANSLATE_NOOP("PianoKeys", "上"), QT_TRANSLATE_NOOP("PianoKeys", "左"),
    QT_TRANSLATE_NOOP("PianoKeys", "下"), QT_TRANSLATE_NOOP("PianoKeys", "右"), "/", "*", "-", "+", "en",
    "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".",
};

const std::array<const char *, 12> NoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const std::array<const char *, 12> Degrees = {"1", "", "2", "", "3", "4", "", "5", "", "6", "", "7"};

}  // namespace

const std::array<KeyTable, ScaleTableCount> &scaleTables()
{
    static const std::array<KeyTable, ScaleTableCount> tables = {
        build({{0, 49}, {2, 50}, {4, 51}, {5, 52}, {7, 53}, {9, 54}, {11, 55},
               {12, 81}, {14, 87}, {16, 69}, {17, 82}, {19, 84}, {21, 89}, {23, 85},
               {24, 65}, {26, 83}, {28, 68}, {29, 70}, {31, 71}, {33, 72}, {35, 74},
               {36, 90}, {38, 88}, {40, 67}, {41, 86}, {43, 66}, {45, 78}, {47, 77},
               {48, 188}, {50, 190}, {52, 191}, {53, 45}, {55, 36}, {57, 33}}),
        build({{12, 56}, {14, 57}, {16, 48}, {17, 189}, {19, 187}, {21, 220}}),
        build({{24, 73}, {26, 79}, {28, 80}, {29, 219}, {31, 221}}),
        build({{36, 75}, {38, 76}, {40, 186}, {41, 222}}),
        build({{12, 37}, {14, 40}, {16, 39}, {17, 38}, {19, 96}, {21, 110}, {23, 13},
               {24, 97}, {26, 98}, {28, 99}, {29, 100}, {31, 101}, {33, 102}, {35, 103},
               {36, 104}, {38, 105}, {40, 107}, {41, 144}, {43, 111}, {45, 106}, {47, 109},
               {48, 46}, {50, 35}, {52, 34}}),
    };
    return tables;
}

const KeyTable &pianoKeyTable()
{
    static const KeyTable table = [] {
        const int codes[TableLength] = {
            49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187,
            81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221,
            65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222,
            90, 88, 67, 86, 66, 78, 77, 188, 190, 191,
            38, 37, 40, 39,
            111, 106, 109, 107, 13,
            103, 104, 105, 100, 101, 102, 97, 98, 99, 96, 110,
            192,
        };
        KeyTable t{};
        for (int i = 0; i < TableLength; ++i)
            t[std::size_t(i)] = std::int16_t(codes[i]);
        return t;
    }();
    return table;
}

bool isWhite(int index)
{
    const int m = ((index % 12) + 12) % 12;
    return m == 0 || m == 2 || m == 4 || m == 5 || m == 7 || m == 9 || m == 11;
}

QString pianoLegend(int index)
{
    if (index < 0 || index >= PianoKeyCount)
        return QString();
    return QCoreApplication::translate("PianoKeys", PianoLegends[std::size_t(index)]);
}

QString capLegend(int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return QString(QChar(code));
    if (code >= 96 && code <= 105)
        return QString(QChar('0' + code - 96));
    switch (code) {
    case 189: return QStringLiteral("-");
    case 187: return QStringLiteral("=");
    case 220: return QStringLiteral("\\");
    case 219: return QStringLiteral("[");
    case 221: return QStringLiteral("]");
    case 186: return QStringLiteral(";");
    case 222: return QStringLiteral("'");
    case 188: return QStringLiteral(",");
    case 190: return QStringLiteral(".");
    case 191: return QStringLiteral("/");
    case 45: return QStringLiteral("Ins");
    case 36: return QStringLiteral("Home");
    case 33: return QStringLiteral("PgUp");
    case 46: return QStringLiteral("Del");
    case 35: return QStringLiteral("End");
    case 34: return QStringLiteral("PgDn");
    case 37: return QStringLiteral("←");
    case 38: return QStringLiteral("↑");
    case 39: return QStringLiteral("→");
    case 40: return QStringLiteral("↓");
    case 110: return QStringLiteral(".");
    case 107: return QStringLiteral("+");
    case 106: return QStringLiteral("*");
    case 109: return QStringLiteral("-");
    case 111: return QStringLiteral("/");
    case 13: return QStringLiteral("Enter");
    case 144: return QStringLiteral("Num");
    default: return QString();
    }
}

QString noteName(int semitone)
{
    return QString::fromLatin1(NoteNames[std::size_t(((semitone % 12) + 12) % 12)]);
}

QString degree(int index)
{
    return QString::fromLatin1(Degrees[std::size_t(((index % 12) + 12) % 12)]);
}

}  // namespace velorin::PianoKeys
