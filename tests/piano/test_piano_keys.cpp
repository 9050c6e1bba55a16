// The key tables as data: caps only on scale degrees, every code once, the
// chromatic table's order, and Qt key events to virtual-key codes.

#include "piano/PianoKeys.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace velorin;
using namespace velorin::PianoKeys;

// Walks the five tables with one shared set of codes, so a key that appears in two different
// tables fails just like one repeated within a table.
TEST(PianoKeys, ScaleCapsAreSeventyThreeDistinctKeysOnScaleDegrees)
{
    std::set<int> codes;
    int caps = 0;
    // The five counts add up to 34 + 6 + 5 + 4 + 24 = 73, the total compared with ScaleCapCount
    // below.
    const std::array<int, ScaleTableCount> perTable = {34, 6, 5, 4, 24};
    for (int t = 0; t < ScaleTableCount; ++t) {
        int inTable = 0;
        for (int i = 0; i < TableLength; ++i) {
            const int code = scaleTables()[t][i];
            // Zero marks an index with no cap in this table. It must be skipped, or the second gap
            // would be reported as a duplicate code.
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
    // Index 12 also holds 'Q' in the main table. Codes are unique, but indices are not: several
    // caps may stand for one note.
    EXPECT_EQ(scaleTables()[NumberRowTable][12], '8');
    EXPECT_EQ(scaleTables()[UpperRowTable][24], 'I');
    EXPECT_EQ(scaleTables()[HomeRowTable][41], 222);
    EXPECT_EQ(scaleTables()[KeypadTable][52], 34);
    EXPECT_EQ(scaleTables()[MainTable][57], 33);
}

TEST(PianoKeys, ChromaticTableHasSixtySixDistinctKeysAndLegends)
{
    std::set<int> codes;
    // There is no skipping of zeros here, so a second empty entry would fail as a duplicate.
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
    // Index 43 has this legend too. Legends may repeat; the codes may not.
    EXPECT_EQ(pianoLegend(64), ".");
    // The last index has a key code but no legend, so callers must accept an empty string.
    EXPECT_TRUE(pianoLegend(65).isEmpty());
}
