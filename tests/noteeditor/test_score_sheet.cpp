// A score as a jianpu sheet: the key a player would write, the plain 1 in
// the octave of fewest dots, accidentals by where the music goes, the
// score's own bars, triplets, chords, lyrics, and drums left out.
#include "noteeditor/ScoreSheet.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace velorin;

namespace {

struct N {
    Beats onset;
    Beats duration;
    int pitch;
};

// One part of one voice, quarter notes unless told, in 4/4 unless told.
Score scoreOf(const std::vector<N> &notes, int numerator = 4, Beats pickup = {})
{
    Score score;
    ScorePart part;
    part.name = QStringLiteral("Melody");
    part.voices.resize(1);
    for (const N &n : notes)
        part.voices[0].notes.push_back({n.onset, n.duration, n.pitch});
    score.parts.push_back(part);
    score.times = {{Beats(), numerator, 4}};
    score.pickup = pickup;
    score.normalise();
    return score;
}

Score quarters(const std::vector<int> &pitches)
{
    std::vector<N> notes;
    for (std::size_t i = 0; i < pitches.size(); ++i)
        notes.push_back({Beats(std::int64_t(i)), Beats(1), pitches[i]});
    return scoreOf(notes);
}

JianpuSheet sheetOf(const Score &score, const ScoreSheetOptions &options = {})
{
    JianpuSheet sheet;
    QString why;
    EXPECT_TRUE(buildScoreSheet(score, options, &sheet, &why)) << why.toStdString();
    return sheet;
}

std::vector<const JianpuNote *> notesOf(const JianpuSheet &sheet, std::size_t part = 0)
{
    std::vector<const JianpuNote *> notes;
    for (const JianpuBar &bar : sheet.parts.at(part).bars)
        for (const JianpuNote &n : bar.notes)
            notes.push_back(&n);
    return notes;
}

struct KeyCase {
    const char *name;
    Score score;
    int key;
};

class ScoreSheetKey : public testing::TestWithParam<KeyCase> { };

Score withKey(Score score, int fifths, bool minor)
{
    score.keys = {{Beats(), fifths, minor}};
    return score;
}

Score withDrums(Score score)
{
    ScorePart drums;
    drums.drums = true;
    drums.channel = 9;
    drums.voices.resize(1);
    for (int i = 0; i < 16; ++i)  // closed hi-hats: F♯ as a pitch
        drums.voices[0].notes.push_back({Beats(i, 2), Beats(1, 2), 42});
    score.parts.push_back(drums);
    return score;
}

}  // namespace

TEST_P(ScoreSheetKey, IsTheOneAPlayerWouldWrite)
{
    EXPECT_EQ(scoreSheetKey(GetParam().score), GetParam().key);
    EXPECT_EQ(sheetOf(GetParam().score).key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSheetKey,
    testing::Values(
        // No F or F♯: C and G fit alike; it begins and ends on G.
        KeyCase{"twinkle_in_G", quarters({67, 67, 74, 74, 76, 76, 74, 72, 72, 71, 71, 69, 69, 67}), 7},
        KeyCase{"twinkle_in_C", quarters({60, 60, 67, 67, 69, 69, 67, 65, 65, 64, 64, 62, 62, 60}), 0},
        // The file's signature wins over the notes; a minor key is its relative major.
        KeyCase{"signature", withKey(quarters({60, 62, 64}), 2, false), 2},
        KeyCase{"d_minor_signature", withKey(quarters({62, 64, 65}), -1, true), 5},
        // A minor with its raised seventh, no signature: written 1=C.
        KeyCase{"a_minor", quarters({69, 71, 72, 74, 76, 68, 69}), 0},
        // The hi-hat's F♯ is no melody note.
        KeyCase{"drums_left_out", withDrums(quarters({60, 62, 64, 65, 67, 65, 64, 62, 60})), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScoreSheet, PlainOneSitsWhereTheFewestDotsAreAndSignsFollowTheMotion)
{
    // A minuet in G between G4 and F♯5: no dots at all with 1 = G4.
    const JianpuSheet minuet = sheetOf(quarters({74, 67, 69, 71, 72, 74, 67, 67, 76, 72, 74, 76, 78, 74, 67}));
    EXPECT_EQ(minuet.key, 7);
    for (const JianpuNote *n : notesOf(minuet))
        EXPECT_EQ(n->octave, 0) << n->midi;
    EXPECT_EQ(notesOf(minuet).front()->degree, 5);

    // E D♯ E in C is 3 ♯2 3; E E♭ D is 3 ♭3 2.
    const JianpuSheet rising = sheetOf(quarters({64, 63, 64, 60}));
    const std::vector<const JianpuNote *> up = notesOf(rising);
    EXPECT_EQ(std::make_pair(up[1]->degree, up[1]->accidental), std::make_pair(2, 1));
    const JianpuSheet falling = sheetOf(quarters({64, 63, 62, 60}));
    const std::vector<const JianpuNote *> down = notesOf(falling);
    EXPECT_EQ(std::make_pair(down[1]->degree, down[1]->accidental), std::make_pair(3, -1));
}

TEST(ScoreSheet, BarsOfTheScoreTripletsChordsAndLyrics)
{
    // 3/4 with a one-beat upbeat, a triplet of eighths, a chord, two verses,
    // then 2/4 from the fourth bar.
    Score score = scoreOf({{Beats(0), Beats(1), 62},
                           {Beats(1), Beats(1, 3), 67},
                           {Beats(4, 3), Beats(1, 3), 69},
                           {Beats(5, 3), Beats(1, 3), 71},
                           {Beats(2), Beats(2), 74},
                           {Beats(4), Beats(3), 79},
                           {Beats(7), Beats(2), 67}},
                          3, Beats(1));
    ScoreVoice &voice = score.parts[0].voices[0];
    for (ScoreNote &n : voice.notes)
        if (n.onset > Beats() && n.onset < Beats(2))
            n.tupletActual = 3, n.tupletNormal = 2;
    voice.notes[0].lyrics = {{1, QStringLiteral("Hap"), ScoreLyric::Syllabic::Begin}, {2, QStringLiteral("天")}};
    voice.notes[1].lyrics = {{1, QStringLiteral("py")}};
    // The chord: G and B under the D at beat 4.
    voice.notes.insert(voice.notes.begin() + 6, ScoreNote{Beats(4), Beats(3), 71});
    voice.notes.insert(voice.notes.begin() + 7, ScoreNote{Beats(4), Beats(3), 67});
    score.times.push_back({Beats(7), 2, 4});
    score.normalise();

    const JianpuSheet sheet = sheetOf(score);
    ASSERT_EQ(sheet.parts.size(), 1u);
    EXPECT_EQ(sheet.meterText(), QStringLiteral("3/4"));
    const std::vector<JianpuBar> &bars = sheet.parts[0].bars;
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(std::make_tuple(bars[0].firstColumn, bars[0].columns), std::make_tuple(0, 12));
    EXPECT_EQ(std::make_tuple(bars[1].firstColumn, bars[1].columns), std::make_tuple(12, 36));
    EXPECT_EQ(bars[3].meterChange, QStringLiteral("2/4"));
    EXPECT_EQ(bars[3].columns, 24);

    const std::vector<JianpuNote> &second = bars[1].notes;
    ASSERT_GE(second.size(), 4u);
    EXPECT_TRUE(second[0].tupletStart && second[0].inTuplet && !second[0].tupletEnd);
    EXPECT_TRUE(second[2].tupletEnd && second[2].inTuplet);
    EXPECT_EQ(second[1].column, 16);
    EXPECT_EQ(second[0].underlines, 1);
    EXPECT_FALSE(second[3].inTuplet);

    // The chord: D on top, B and G under it, in the bar and tied nowhere.
    const JianpuNote &chord = bars[2].notes.front();
    EXPECT_EQ(chord.midi, 79);
    ASSERT_EQ(chord.lower.size(), 2u);
    EXPECT_EQ(chord.lower[0].midi, 71);
    EXPECT_EQ(chord.lower[1].midi, 67);
    EXPECT_EQ(sheet.chordRows, 2);

    EXPECT_EQ(sheet.verses, 2);
    EXPECT_EQ(bars[0].notes[0].lyrics, QStringList({QStringLiteral("Hap-"), QStringLiteral("天")}));
    EXPECT_EQ(second[0].lyrics, QStringList({QStringLiteral("py"), QString()}));
}

TEST(ScoreSheet, EndingBracketsOverTheirBars)
{
    // Five bars: ending 1 over bars 2 and 3, ending 2 over bar 4.
    std::vector<int> pitches(20, 60);
    Score score = quarters(pitches);
    score.endings = {{Beats(4), Beats(12), 1}, {Beats(12), Beats(16), 2}};
    const JianpuSheet sheet = sheetOf(score);
    const std::vector<JianpuBar> &bars = sheet.parts.at(0).bars;
    ASSERT_EQ(bars.size(), 5u);
    std::vector<std::tuple<int, bool, bool>> marks;
    for (const JianpuBar &bar : bars)
        marks.emplace_back(bar.ending, bar.endingBegins, bar.endingCloses);
    // Ending 1 closes with a hook before ending 2; the last ending stays open.
    EXPECT_EQ(marks, (std::vector<std::tuple<int, bool, bool>>{
                         {0, false, false}, {1, true, false}, {1, false, true}, {2, true, false}, {0, false, false}}));
}

TEST(ScoreSheet, ChoicesOfTheCommandLine)
{
    Score two = quarters({60, 62, 64, 65, 67, 69});
    two.parts.push_back(two.parts[0]);
    two.parts[1].name = QStringLiteral("Bass");
    for (ScoreNote &n : two.parts[1].voices[0].notes)
        n.pitch -= 24;

    ScoreSheetOptions options;
    options.part = 1;
    options.key = parseSheetKey(QStringLiteral("F"));
    ASSERT_TRUE(parseSheetTime(QStringLiteral("3/4"), &options.numerator, &options.denominator));
    const JianpuSheet sheet = sheetOf(two, options);
    ASSERT_EQ(sheet.parts.size(), 1u);
    EXPECT_EQ(sheet.parts[0].name, QStringLiteral("Bass"));
    EXPECT_EQ(sheet.key, 5);
    EXPECT_EQ(sheet.meterText(), QStringLiteral("3/4"));
    EXPECT_EQ(sheet.parts[0].bars.size(), 2u);

    options.part = 2;
    JianpuSheet untouched;
    QString why;
    EXPECT_FALSE(buildScoreSheet(two, options, &untouched, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("2 个声部"))) << why.toStdString();

    for (const auto &[text, tonic] : std::vector<std::pair<const char *, int>>{
             {"G", 7}, {"Bb", 10}, {"♭E", 3}, {"F#", 6}, {"1=D", 2}, {"Am", 0}, {"em", 7}, {"H", -1}, {"Gbb", -1}})
        EXPECT_EQ(parseSheetKey(QString::fromUtf8(text)), tonic) << text;
    int n = 0, d = 0;
    for (const char *bad : {"3/5", "0/4", "3", "x/4", "40/4"})
        EXPECT_FALSE(parseSheetTime(QLatin1String(bad), &n, &d)) << bad;
}
