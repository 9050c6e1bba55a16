// Numbered notation as data: small songs written by hand, each with the
// sheet a jianpu reader expects (degrees, octave dots, accidentals,
// underlines, dashes, dots, ties, beams and bars), then the layout's
// alignment, pages and hit test.

#include "noteeditor/JianpuLayout.h"
#include "noteeditor/JianpuSheet.h"
#include "noteeditor/NoteSong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velorin;

namespace {

// A hand-written note: midi is the key number, first and length are in grid columns, four to a
// quarter.
struct Note {
    int track;
    int midi;
    int first;
    int length;
};

// The grid counts rows down from key 127, and drawNote takes the last column inclusively. A
// quarter of key 60 at column 4 is thus drawn on row 67, columns 4 to 7.
void fill(NoteSong &song, const std::vector<Note> &notes)
{
    for (const Note &n : notes)
        song.drawNote(n.track, 127 - n.midi, n.first, n.first + n.length - 1, 0);
}

// A part as text: "♯4" the degree, ' and , octave dots above and below, _
// an underline, . the augmentation dot, " -" a dash, ~ a tie to the next
// note; beamed neighbours stand without a space; " | " a bar line and
// " ||" the final double bar.
std::string describe(const JianpuPart &part)
{
    QString s;
    for (const JianpuBar &bar : part.bars) {
        if (!s.isEmpty())
            s += QStringLiteral(" | ");
        for (std::size_t i = 0; i < bar.notes.size(); ++i) {
            const JianpuNote &n = bar.notes[i];
            s += n.text();
            // A positive octave gives only apostrophes and a negative one only commas, as max()
            // turns the other count into 0; -2 becomes two commas.
            s += QString(std::max(n.octave, 0), u'\'') + QString(std::max(-n.octave, 0), u',');
            s += QString(n.underlines, u'_');
            if (n.dotted)
                s += u'.';
            for (int d = 0; d < n.dashes; ++d)
                s += QStringLiteral(" -");
            if (n.tieToNext)
                s += u'~';
            // The last note of a bar gets no space, because the bar line brings its own.
            if (i + 1 < bar.notes.size() && !n.beamWithNext)
                s += u' ';
        }
    }
    return (s + QStringLiteral(" ||")).toStdString();
}

// One song with the options it is built with and the result expected: key counts semitones above
// C, and parts holds one string per part in describe()'s notation.
struct SheetCase {
    const char *name;
    std::vector<Note> notes;
    JianpuOptions options;
    int key;
    std::vector<std::string> parts;
};

class JianpuCases : public testing::TestWithParam<SheetCase> {};

}  // namespace

TEST_P(JianpuCases, WritesTheSheetAReaderExpects)
{
    const SheetCase &c = GetParam();
    NoteSong song;
    fill(song, c.notes);
    const JianpuSheet sheet = buildJianpuSheet(song, QStringLiteral("t"), c.options);
    EXPECT_EQ(sheet.key, c.key);
    std::vector<std::string> parts;
    for (const JianpuPart &part : sheet.parts)
        parts.push_back(describe(part));
    // Comparing whole vectors also catches a part too many or too few.
    EXPECT_EQ(parts, c.parts);
}

namespace {

// A key of -1 leaves the choice to the notes, and -1 as the last value takes in all tracks; the
// case OneTrackAlone passes 1 there to get track 1 only.
constexpr JianpuOptions inKey(int key, JianpuMeter meter = JianpuMeter::FourFour)
{
    return JianpuOptions{key, meter, -1};
}
constexpr JianpuOptions inMeter(JianpuMeter meter)
{
    return JianpuOptions{-1, meter, -1};
}

// Columns turn into signs at four to a beat. In Dotted, 6 columns give "1.", 2 give "2_", 3 give
// "3_." and 1 gives "4__". A note crossing a beat off the beat is split and tied: columns 2 to 5
// become two eighths. Bars split as well, so 28 columns of 67 fill one bar and three beats of the
// next. In 6/8 a bar has 12 columns in two groups of 6. Undotted octaves start at the key's own
// tonic: 55 in key 7, which makes 67 read "1'", and 65 in key 5, which puts 63 below as "♭7,".
const SheetCase kCases[] = {
    {"Quarters", {{0, 60, 0, 4}, {0, 62, 4, 4}, {0, 64, 8, 4}, {0, 65, 12, 4}}, {}, 0, {"1 2 3 4 ||"}},
    {"HalfAndWhole", {{0, 60, 0, 8}, {0, 64, 8, 8}, {0, 67, 16, 16}}, {}, 0, {"1 - 3 - | 5 - - - ||"}},
    {"ThreeBeatsFromTheSecond", {{0, 60, 4, 12}}, {}, 0, {"0 1 - - ||"}},
    {"EighthsAndSixteenthsBeamedByBeat",
     {{0, 60, 0, 2}, {0, 62, 2, 2}, {0, 64, 4, 1}, {0, 65, 5, 1}, {0, 67, 6, 2}, {0, 69, 8, 4}},
     {}, 0, {"1_2_ 3__4__5_ 6 0 ||"}},
    {"Dotted", {{0, 60, 0, 6}, {0, 62, 6, 2}, {0, 64, 8, 3}, {0, 65, 11, 1}, {0, 67, 12, 4}}, {}, 0,
     {"1. 2_ 3_.4__ 5 ||"}},
    {"RestsAndAnEmptyBar", {{0, 60, 4, 4}, {0, 60, 36, 4}}, {}, 0, {"0 1 0 0 | 0 0 0 0 | 0 1 0 0 ||"}},
    {"TieAcrossABeat", {{0, 60, 2, 4}}, {}, 0, {"0_1_~ 1_0_ 0 0 ||"}},
    {"TieAcrossABarLine", {{0, 60, 12, 8}}, {}, 0, {"0 0 0 1~ | 1 0 0 0 ||"}},
    {"LongNoteOverTwoBars", {{0, 67, 0, 28}}, {}, 0, {"5 - - -~ | 5 - - 0 ||"}},
    {"OctaveDotsTwoHighAndTwoLow", {{0, 84, 0, 4}, {0, 36, 4, 4}, {0, 59, 8, 4}, {0, 72, 12, 4}}, {}, 0,
     {"1'' 1,, 7, 1' ||"}},
    {"AccidentalsInC", {{0, 61, 0, 4}, {0, 63, 4, 4}, {0, 66, 8, 4}, {0, 68, 12, 4}, {0, 70, 16, 4}}, inKey(0),
     0, {"♯1 ♭3 ♯4 ♯5 | ♭7 0 0 0 ||"}},
    {"AccidentalsInASharpKey", {{0, 55, 0, 4}, {0, 60, 4, 4}, {0, 61, 8, 4}, {0, 66, 12, 4}}, inKey(7), 7,
     {"1 4 ♯4 7 ||"}},
    {"AccidentalsInAFlatKey", {{0, 65, 0, 4}, {0, 70, 4, 4}, {0, 71, 8, 4}, {0, 63, 12, 4}}, inKey(5), 5,
     {"1 4 ♭5 ♭7, ||"}},
    {"KeyChosenForTheNotes", {{0, 67, 0, 4}, {0, 66, 4, 4}, {0, 64, 8, 4}, {0, 62, 12, 4}}, {}, 7,
     {"1' 7 6 5 ||"}},
    {"ThreeFour", {{0, 60, 0, 12}, {0, 62, 12, 6}, {0, 64, 18, 2}, {0, 65, 20, 4}}, inMeter(JianpuMeter::ThreeFour),
     0, {"1 - - | 2. 3_ 4 ||"}},
    {"SixEight",
     {{0, 60, 0, 6}, {0, 62, 6, 4}, {0, 64, 10, 2}, {0, 65, 12, 12}, {0, 67, 24, 2}, {0, 69, 26, 2}, {0, 71, 28, 2}},
     inMeter(JianpuMeter::SixEight), 0, {"1. 2 3_ | 4.~ 4. | 5_6_7_ 0. ||"}},
    {"TwoFourAndATrackEndingMidBar", {{0, 60, 0, 4}, {0, 64, 4, 4}, {0, 67, 8, 2}}, inMeter(JianpuMeter::TwoFour), 0,
     {"1 3 | 5_0_ 0 ||"}},
    {"TwoPartsAligned", {{0, 60, 0, 16}, {1, 64, 0, 4}, {1, 67, 4, 4}, {1, 64, 8, 4}, {1, 67, 12, 4}, {1, 72, 16, 4}},
     {}, 0, {"1 - - - | 0 0 0 0 ||", "3 5 3 5 | 1' 0 0 0 ||"}},
    {"OneTrackAlone", {{0, 60, 0, 4}, {1, 64, 0, 8}}, JianpuOptions{-1, JianpuMeter::FourFour, 1}, 0, {"3 - 0 0 ||"}},
};

}  // namespace

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Jianpu, JianpuCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SheetCase> &info) { return std::string(info.param.name); });

TEST(JianpuSheet, HeaderAndKeyChoice)
{
    NoteSong song;
    fill(song, {{0, 60, 0, 4}});
    song.setTempo(96);
    // The title is the file name without folder and ending. Key 10 is imposed here, although the
    // single C would not lead to it.
    const JianpuSheet sheet = buildJianpuSheet(song, jianpuTitle(QStringLiteral("/tmp/小星星.did")),
                                               inKey(10, JianpuMeter::SixEight));
    EXPECT_EQ(sheet.title, QStringLiteral("小星星"));
    EXPECT_EQ(sheet.keyText(), QStringLiteral("1=♭B"));
    EXPECT_EQ(sheet.meterText(), QStringLiteral("6/8"));
    EXPECT_EQ(sheet.tempoText(), QStringLiteral("♩ = 96"));

    // C, E and G also fit F and G major, yet C is chosen; with no notes at all the answer is C
    // too.
    EXPECT_EQ(jianpuBestKey({60, 64, 67}), 0);
    EXPECT_EQ(jianpuBestKey({}), 0);
    // D and A major both hold D F♯ A C♯: the one nearer C wins.
    EXPECT_EQ(jianpuBestKey({62, 66, 69, 73}), 2);
    // B♭, D, F and E♭ fit both B♭ and E♭ major; B♭ wins with two flats against three.
    EXPECT_EQ(jianpuBestKey({70, 62, 65, 63}), 10);
    EXPECT_EQ(jianpuKeyText(6), QStringLiteral("1=♯F"));

    NoteSong empty;
    const JianpuSheet none = buildJianpuSheet(empty, QStringLiteral("t"));
    // An empty song gives no bars and no parts, not a bar of rests.
    EXPECT_EQ(none.barCount, 0);
    EXPECT_TRUE(none.parts.empty());
}

TEST(JianpuLayout, AlignsPartsBreaksLinesAndPagesAndFindsNotes)
{
    NoteSong song;
    // Track 0 stops after its first bar while track 1 goes on for 40, so the layout must keep a
    // part that has run out in step with one that continues.
    fill(song, {{0, 60, 0, 16}});
    // A quarter every 4 columns up to column 640, which is 40 bars of 16, on keys 64, 65 and 66 in
    // turn.
    for (int c = 0; c < 40 * 16; c += 4)
        fill(song, {{1, 64 + (c / 4) % 3, c, 4}});
    const JianpuSheet sheet = buildJianpuSheet(song, QStringLiteral("t"));
    ASSERT_EQ(sheet.barCount, 40);
    JianpuMetrics m;
    const JianpuLayout layout = layoutJianpu(sheet, m, 600, 700);

    // The first part's dashes stand over the second part's quarters.
    const JianpuPlacedBar &first = layout.lines[0].bars[0];
    // Both parts have a sign on each beat of this bar, and signs at the same column share one
    // place: four places, not eight.
    ASSERT_EQ(first.places.size(), 4u);
    EXPECT_LT(first.xOf(0), first.xOf(4));
    // Column 5 lies inside the quarter that starts at column 4, so it maps to that quarter's
    // place.
    EXPECT_DOUBLE_EQ(first.xOf(5), first.xOf(4));

    // Every bar once, in order, every line within the width, lines on pages.
    int next = 0;
    for (const JianpuLine &line : layout.lines) {
        ASSERT_FALSE(line.bars.empty());
        // Bar positions are counted from behind the part labels, hence the label width in the sum;
        // the half unit allows for rounding.
        EXPECT_LE(layout.labelWidth + line.bars.back().x + line.bars.back().width, 600.5);
        EXPECT_LE(line.y + line.height, 700.0);
        for (const JianpuPlacedBar &bar : line.bars)
            EXPECT_EQ(bar.bar, next++);
    }
    EXPECT_EQ(next, 40);
    EXPECT_GT(layout.pageCount, 1);
    // Pages count from 0, and the last line must be on the last one, so no empty page trails.
    EXPECT_EQ(layout.lines.back().page, layout.pageCount - 1);

    int line = -1, placed = -1;
    // Gives the index of the line holding bar 7 and the bar's index within that line, both needed
    // to reach its placement.
    ASSERT_TRUE(layout.find(7, &line, &placed));
    const JianpuLine &l = layout.lines[std::size_t(line)];
    const JianpuPlacedBar &bar = l.bars[std::size_t(placed)];
    int part = -1;
    // Column 7 * 16 + 8 = 120 is the third beat of bar 7; two units further right the point lies
    // on the sign and not on its edge.
    const double x = layout.labelWidth + bar.x + bar.xOf(7 * 16 + 8) + 2;
    // One and a half part heights below the line's top falls in the middle of the second part, so
    // part must come back as 1.
    EXPECT_EQ(layout.columnAt(l.page, x, l.y + m.partHeight * 1.5, &part), 7 * 16 + 8);
    EXPECT_EQ(part, 1);
    // Just above the line there is no part to hit, and -1 says so.
    EXPECT_EQ(layout.columnAt(l.page, x, l.y - 5), -1);
}
