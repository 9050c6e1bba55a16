/*
 * Checks the key map against a table of its 65 keys, then checks that Qt key presses can reach
 * them all. The index ties the lookups together: a virtual key code leads to an index, and the
 * index leads to the legend, the log text and the recorded code. The Qt tests put virtualKeyOf in
 * front of that path, so a Qt key and its modifiers become the code that is looked up. Input
 * outside the chart must give -1 or an empty text.
 */
#include "stage/KeyMap.h"

#include "core/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A row's position in Chart is its key index, so the order of the rows matters. The log text joins
// a label, the note name and the scale step, as in Q-C-1 for index 12.
struct KeyRow {
    int code;
    const char *legend;
    const char *log;
};

// Index order; typed from the key chart, not from the code under test.
const KeyRow Chart[KeyMap::KeyCount] = {
    {49, "1", "1-C-1"},    {50, "2", "2-C#-1#"},  {51, "3", "3-D-2"},    {52, "4", "4-D#-2#"},
    {53, "5", "5-E-3"},    {54, "6", "6-F-4"},    {55, "7", "7-F#-4#"},  {56, "8", "8-G-5"},
    {57, "9", "9-G#-5#"},  {48, "0", "0-A-6"},    {189, "-", "--A#-6#"}, {187, "=", "=-B-7"},
    {81, "Q", "Q-C-1"},    {87, "W", "W-C#-1#"},  {69, "E", "E-D-2"},    {82, "R", "R-D#-2#"},
    {84, "T", "T-E-3"},    {89, "Y", "Y-F-4"},    {85, "U", "U-F#-4#"},  {73, "I", "I-G-5"},
    {79, "O", "O-G#-5#"},  {80, "P", "P-A-6"},    {219, "[", "[-A#-6#"}, {221, "]", "]-B-7"},
    {65, "A", "A-C-1"},    {83, "S", "S-C#-1#"},  {68, "D", "D-D-2"},    {70, "F", "F-D#-2#"},
    {71, "G", "G-E-3"},    {72, "H", "H-F-4"},    {74, "J", "J-F#-4#"},  {75, "K", "K-G-5"},
    {76, "L", "L-G#-5#"},  {186, ";", ";-A-6"},   {222, "'", "'-A#-6#"}, {90, "Z", "Z-B-7"},
    {88, "X", "X-C-1"},    {67, "C", "C-C#-1#"},  {86, "V", "V-D-2"},    {66, "B", "B-D#-2#"},
    {78, "N", "N-E-3"},    {77, "M", "M-F-4"},    {188, ",", ",-F#-4#"}, {190, ".", ".-G-5"},
    {191, "?", "?-G#-5#"}, {38, "上", "上-A-6"},  {37, "左", "左-A#-6#"}, {40, "下", "下-B-7"},
    {39, "右", "右-C-1"},  {111, "/", "/-C#-1#"}, {106, "*", "*-D-2"},   {109, "-", "--D#-2#"},
    {107, "+", "+-E-3"},   {13, "en", "回车-F-4"}, {103, "7", "7-F#-4#"}, {104, "8", "8-G-5"},
    {105, "9", "9-G#-5#"}, {100, "4", "4-A-6"},   {101, "5", "5-A#-6#"}, {102, "6", "6-B-7"},
    {97, "1", "1-C-1"},    {98, "2", "2-C#-1#"},  {99, "3", "3-D-2"},    {96, "0", "0-D#-2#"},
    {110, ".", "Del-E-3"},
};

}  // namespace

TEST(KeyMap, EveryKeyHasItsCodeLegendAndLogText)
{
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KeyMap::KeyCodes[i], Chart[i].code);
        // Legends may repeat, as on the two keys marked 7, but codes may not, or this reverse
        // lookup would miss one of the keys.
        EXPECT_EQ(KeyMap::indexOfCode(Chart[i].code), i);
        EXPECT_EQ(KeyMap::legend(i), QString::fromUtf8(Chart[i].legend));
        EXPECT_EQ(KeyMap::logText(i), QString::fromUtf8(Chart[i].log));
        // Always two digits: index 7 gives 07 and index 64 gives 64.
        EXPECT_EQ(KeyMap::recordedCode(i), QStringLiteral("%1%2").arg(i / 10).arg(i % 10));
    }
}

TEST(KeyMap, OtherCodesPlayNothing)
{
    for (int code : {0, 8, 9, 27, 32, 46, 91, 192, 220, 255, 1000, -1})
        EXPECT_EQ(KeyMap::indexOfCode(code), -1) << code;
    // 65 is one past the last index.
    EXPECT_TRUE(KeyMap::legend(65).isEmpty());
    EXPECT_TRUE(KeyMap::logText(-1).isEmpty());
}

TEST(KeyMap, ThirtyEightWhiteKeys)
{
    int white = 0;
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        white += KeyMap::isWhite(i);
    // Five whole octaves hold 35 white keys, and the five keys left over, C to E, add 3.
    EXPECT_EQ(white, 38);
    EXPECT_FALSE(KeyMap::isWhite(61));  // keypad 2, a C#
}

constexpr Qt::KeyboardModifiers None{};
constexpr Qt::KeyboardModifiers Pad{Qt::KeypadModifier};

TEST(KeyMap, EveryKeyCanBeTypedFromQt)
{
    // The whole chart is reachable through the translation: no key is dead.
    const std::vector<std::pair<int, Qt::KeyboardModifiers>> typed = [] {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> v;
        // Each digit is typed twice because the top row (codes 48 to 57) and the keypad (96 to
        // 105) are different keys.
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
            v.push_back({k, None});
            v.push_back({k, Pad});
        }
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            v.push_back({k, None});
        for (int k : {Qt::Key_Minus, Qt::Key_Equal, Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_Semicolon,
                      Qt::Key_Apostrophe, Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash, Qt::Key_Up, Qt::Key_Left,
                      Qt::Key_Down, Qt::Key_Right, Qt::Key_Return})
            v.push_back({k, None});
        for (int k : {Qt::Key_Slash, Qt::Key_Asterisk, Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Period})
            v.push_back({k, Pad});
        return v;
    }();
    // The list holds 20 + 26 + 14 + 5 = 65 presses for 65 keys, so two presses landing on one
    // index would leave another unreached.
    std::vector<bool> reached(KeyMap::KeyCount, false);
    for (const auto &[key, mods] : typed) {
        const int index = KeyMap::indexOfCode(virtualKeyOf(key, mods));
        if (index >= 0)
            reached[index] = true;
    }
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        EXPECT_TRUE(reached[i]) << i;
}

TEST(KeyMap, KeysOutsideTheChartPlayNothing)
{
    for (int key : {Qt::Key_F1, Qt::Key_Home, Qt::Key_Delete, Qt::Key_Space})
        EXPECT_EQ(KeyMap::indexOfCode(virtualKeyOf(key, None)), -1) << key;
}
