// The key tables as data: caps only on scale degrees, every code once, the
// chromatic table's order, and Qt key events to virtual-key codes.

#include "piano/PianoKeys.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace velorin;
using namespace velorin::PianoKeys;

TEST(PianoKeys, ScaleCapsAreSeventyThreeDistinctKeysOnScaleDegrees)
{
    std::set<int> codes;
    int caps = 0;
    const std::array<int, ScaleTableCount> perTable = {34, 6, 5, 4, 24};
    for (int t = 0; t < ScaleTableCount; ++t) {
        int inTable = 0;
        for (int i = 0; i < TableLength; ++i) {
            const int code = scaleTables()[t][i];
            if (code == 0)
                continue;
            ++inTable;
            EXPECT_TRUE(isWhite(i)) << "table " << t << " index " << i;
            EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
            EXPECT_FALSE(capLegend(code).isEmpty()) << code;
        }
        EXPECT_EQ(inTable, perTable[t]) << "table " << t;
        caps += inTable;
    }
    EXPECT_EQ(caps, ScaleCapCount);
    // Each row starts an octave above the row over it and runs on to the right.
    EXPECT_EQ(scaleTables()[MainTable][12], 'Q');
    EXPECT_EQ(scaleTables()[NumberRowTable][12], '8');
    EXPECT_EQ(scaleTables()[UpperRowTable][24], 'I');
    EXPECT_EQ(scaleTables()[HomeRowTable][41], 222);
    EXPECT_EQ(scaleTables()[KeypadTable][52], 34);
    EXPECT_EQ(scaleTables()[MainTable][57], 33);
}

TEST(PianoKeys, ChromaticTableHasSixtySixDistinctKeysAndLegends)
{
    std::set<int> codes;
    for (int i = 0; i < TableLength; ++i)
        EXPECT_TRUE(codes.insert(pianoKeyTable()[i]).second) << i;
    EXPECT_EQ(pianoKeyTable()[0], 49);
    EXPECT_EQ(pianoKeyTable()[9], 48);
    EXPECT_EQ(pianoKeyTable()[23], 221);
    EXPECT_EQ(pianoKeyTable()[35], 'Z');
    EXPECT_EQ(pianoKeyTable()[45], 38);
    EXPECT_EQ(pianoKeyTable()[53], 13);
    EXPECT_EQ(pianoKeyTable()[64], 110);
    EXPECT_EQ(pianoKeyTable()[65], 192);
    EXPECT_EQ(pianoLegend(0), "1");
    EXPECT_EQ(pianoLegend(43), ".");
    EXPECT_EQ(pianoLegend(44), "?");
    EXPECT_EQ(pianoLegend(45), QString::fromUtf8("上"));
    EXPECT_EQ(pianoLegend(53), "en");
    EXPECT_EQ(pianoLegend(64), ".");
    EXPECT_TRUE(pianoLegend(65).isEmpty());
}

struct QtKeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int code;
};

class VirtualKeys : public ::testing::TestWithParam<QtKeyCase> {};

TEST_P(VirtualKeys, Translate)
{
    EXPECT_EQ(virtualKeyOf(GetParam().qtKey, GetParam().modifiers), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    PianoKeys, VirtualKeys,
    ::testing::Values(QtKeyCase{Qt::Key_Q, Qt::NoModifier, 81},
                      QtKeyCase{Qt::Key_Q, Qt::ShiftModifier, 81},           // Shift plays the same key
                      QtKeyCase{Qt::Key_Asterisk, Qt::ShiftModifier, 56},    // shifted 8
                      QtKeyCase{Qt::Key_Asterisk, Qt::KeypadModifier, 106},  // keypad star
                      QtKeyCase{Qt::Key_7, Qt::KeypadModifier, 103},
                      QtKeyCase{Qt::Key_Home, Qt::KeypadModifier, 103},      // keypad 7, NumLock off
                      QtKeyCase{Qt::Key_Home, Qt::NoModifier, 36},
                      QtKeyCase{Qt::Key_Insert, Qt::NoModifier, 45},
                      QtKeyCase{Qt::Key_PageDown, Qt::NoModifier, 34},
                      QtKeyCase{Qt::Key_Delete, Qt::NoModifier, 46},
                      QtKeyCase{Qt::Key_NumLock, Qt::KeypadModifier, 144},
                      QtKeyCase{Qt::Key_Enter, Qt::KeypadModifier, 13},
                      QtKeyCase{Qt::Key_F1, Qt::NoModifier, 112},
                      QtKeyCase{Qt::Key_F12, Qt::NoModifier, 123},
                      QtKeyCase{Qt::Key_QuoteLeft, Qt::NoModifier, 192},
                      QtKeyCase{Qt::Key_BraceRight, Qt::ShiftModifier, 221},
                      QtKeyCase{Qt::Key_Shift, Qt::ShiftModifier, 0}),
    [](const auto &info) { return "Key" + std::to_string(info.index) + "To" + std::to_string(info.param.code); });
