// The score model's arithmetic: exact beats, the tempo map, bar lines and
// repeats played out.
#include "ScoreChecks.h"
#include "score/Score.h"

#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::beatsText;

TEST(Beats, TripletsStayExactAndRoundToTheirGrid)
{
    const Beats third(1, 3);
    EXPECT_EQ(third + third + third, Beats(1));
    EXPECT_EQ(Beats(2, 6), third);
    EXPECT_EQ(Beats(1, -2), Beats(-1, 2));
    EXPECT_LT(Beats(1, 4), third);
    EXPECT_EQ(Beats(7, 3).floor(), 2);
    EXPECT_EQ(Beats(-1, 3).floor(), -1);
    // 0.3 beats: nearer a triplet than a sixteenth; halves go up.
    EXPECT_EQ(Beats(3, 10).roundedTo(3), third);
    EXPECT_EQ(Beats(3, 10).roundedTo(4), Beats(1, 4));
    EXPECT_EQ(Beats(1, 8).roundedTo(4), Beats(1, 4));
    EXPECT_EQ(Beats(-1, 8).roundedTo(4), Beats());
}

TEST(Score, TempoMapTurnsBeatsIntoMillisecondsAndBack)
{
    Score score;
    score.tempos = {{Beats(), 120}, {Beats(4), 60}};
    score.normalise();
    EXPECT_DOUBLE_EQ(score.msAt(Beats(2)), 1000);
    EXPECT_DOUBLE_EQ(score.msAt(Beats(4)), 2000);
    EXPECT_DOUBLE_EQ(score.msAt(Beats(5)), 3000);
    EXPECT_DOUBLE_EQ(score.beatsAtMs(3000), 5);
    EXPECT_DOUBLE_EQ(score.beatsAtMs(500), 1);
}

TEST(Score, BarsBeginAfterThePickupAndAtEachNewTimeSignature)
{
    Score score;
    score.times = {{Beats(), 3, 4}, {Beats(7), 6, 8}};
    score.pickup = Beats(1);
    ScorePart part;
    part.voices.push_back({{{Beats(0), Beats(13), 60}}});
    score.parts.push_back(part);
    score.normalise();
    std::vector<std::string> bars;
    for (Beats at : score.barStarts())
        bars.push_back(beatsText(at));
    EXPECT_EQ(bars, (std::vector<std::string>{"0", "1", "4", "7", "10"}));
    EXPECT_EQ(score.timeAt(Beats(8)).numerator, 6);
    EXPECT_EQ(score.keyAt(Beats()), nullptr);
    score.keys = {{Beats(), -1, true}};
    ASSERT_NE(score.keyAt(Beats(3)), nullptr);
    EXPECT_EQ(score.keyAt(Beats(3))->tonic(), 2);  // D minor
    EXPECT_EQ(score.keyAt(Beats(3))->majorTonic(), 5);
}

// A major key's signature from its tonic, as it is spelt or, unspelt, as
// the sheets write it; every signature gives back its tonic.
TEST(Score, AMajorTonicHasTheSignatureItIsSpeltWith)
{
    const struct {
        int tonic, spelling, fifths;
    } cases[] = {{0, 0, 0}, {7, 0, 1}, {5, 0, -1}, {6, 0, 6}, {6, 1, 6}, {6, -1, -6}, {1, 0, -5},
                 {1, 1, 7}, {11, 0, 5}, {11, -1, -7}, {10, 0, -2}, {3, 0, -3}};
    for (const auto &c : cases)
        EXPECT_EQ(ScoreKey::fifthsOfMajor(c.tonic, c.spelling), c.fifths) << c.tonic << " " << c.spelling;
    for (int fifths = -7; fifths <= 7; ++fifths) {
        const int tonic = ScoreKey{Beats(), fifths, false}.majorTonic();
        EXPECT_EQ(ScoreKey::fifthsOfMajor(tonic, fifths), fifths);
    }
}

TEST(Score, UnrolledPlaysTheSpansInTurnWithWhatIsInForce)
{
    // Bars of 2 beats: A | B | C, played A B A C (first and second ending).
    Score score;
    score.times = {{Beats(), 2, 4}};
    score.tempos = {{Beats(), 100}, {Beats(2), 80}};
    ScorePart part;
    ScoreNote a{Beats(0), Beats(2), 60};
    a.lyrics = {{1, QStringLiteral("la"), ScoreLyric::Syllabic::Single}};
    part.voices.push_back({{a, {Beats(2), Beats(2), 62}, {Beats(4), Beats(2), 64}}});
    score.parts.push_back(part);
    score.measures = {Beats(0), Beats(2), Beats(4)};
    score.playOrder = {{Beats(0), Beats(4)}, {Beats(0), Beats(2)}, {Beats(4), Beats(6)}};
    score.normalise();

    const Score played = score.unrolled();
    std::vector<std::pair<int, std::string>> notes;
    for (const ScoreNote &note : played.parts[0].voices[0].notes)
        notes.push_back({note.pitch, beatsText(note.onset)});
    EXPECT_EQ(notes, (std::vector<std::pair<int, std::string>>{{60, "0"}, {62, "2"}, {60, "4"}, {64, "6"}}));
    EXPECT_EQ(played.parts[0].voices[0].notes[2].lyrics, a.lyrics);
    // The second A is at 100 bpm again, C at 80 as where it was written.
    ASSERT_EQ(played.tempos.size(), 4u);
    EXPECT_EQ(played.tempos[2].at, Beats(4));
    EXPECT_EQ(played.tempos[2].bpm, 100);
    EXPECT_EQ(played.tempos[3].bpm, 80);
    EXPECT_EQ(played.measures.size(), 4u);
    EXPECT_TRUE(played.playOrder.empty());
    EXPECT_EQ(played.unrolled(), played);
}
