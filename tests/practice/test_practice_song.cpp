// Which part the player takes, and what the others become.

#include "PracticeFixtures.h"
#include "NoteMessages.h"

#include <gtest/gtest.h>

namespace velorin {
namespace {

Score band()
{
    Score score = test::scale();
    score.parts.push_back(test::partOf("鼓", 0, {{0, 1, 36}, {2, 1, 38}}, true));
    // The melody's last note tied over into a ninth beat.
    ScoreVoice &melody = score.parts[0].voices[0];
    melody.notes.back().tieToNext = true;
    melody.notes.push_back({Beats(8), Beats(1), 72, 80, false, true});
    score.normalise();
    return score;
}

TEST(PracticeSong, TheMelodyByDefaultAnyMelodicPartByChoice)
{
    const Score score = band();
    const auto parts = PracticeSong::playableParts(score);
    ASSERT_EQ(parts.size(), 2u) << "the drums are no part to play on keys";
    EXPECT_EQ(parts[0].name, QStringLiteral("旋律"));
    EXPECT_EQ(PracticeSong::defaultPart(score), 0);

    const PracticeSong melody(score, 0);
    ASSERT_EQ(melody.steps().size(), 8u) << "a tied note is pressed once";
    EXPECT_EQ(melody.steps()[7].pitches, std::vector<int>{72});
    EXPECT_EQ(melody.steps()[4].bar, 1);
    EXPECT_EQ(melody.lowestPitch(), 60);
    EXPECT_EQ(melody.highestPitch(), 72);
    // The tied note ends after the ninth beat.
    EXPECT_EQ(melody.playerNotes().back().ms, 4500);
    EXPECT_EQ(melody.playerNotes().back().message, test::noteOff(3, 72));

    const PracticeSong bass(score, 1);
    ASSERT_EQ(bass.steps().size(), 2u);
    EXPECT_EQ(bass.steps()[1].pitches, std::vector<int>{43});
    EXPECT_EQ(bass.steps()[1].ms, 2000);
    // The melody and the drums accompany; channels below 3 stay with the keys.
    int melodyNotes = 0, drumNotes = 0;
    for (const PracticeNote &n : bass.accompaniment()) {
        if ((n.message & 0xF0) != 0x90)
            continue;
        melodyNotes += (n.message & 0x0F) == 3;
        drumNotes += (n.message & 0x0F) == 9;
        EXPECT_GE(n.message & 0x0F, 3u);
    }
    EXPECT_EQ(melodyNotes, 8);
    EXPECT_EQ(drumNotes, 2);
    EXPECT_NE(melody.identity(), bass.identity());
    EXPECT_EQ(melody.identity(), PracticeSong(band(), 0).identity());

    // An octave up: every key moves but the drums, and the song stays itself.
    const PracticeSong higher(score, 1, 12);
    EXPECT_EQ(higher.steps()[1].pitches, std::vector<int>{55});
    const auto &moved = higher.accompaniment();
    EXPECT_NE(std::find_if(moved.begin(), moved.end(),
                           [](const PracticeNote &n) { return n.message == test::noteOn(9, 36, 80); }),
              moved.end());
    EXPECT_EQ(higher.identity(), bass.identity());
    const PracticeSong top(score, 0, 60);
    EXPECT_EQ(top.steps().size(), 5u) << "A, B and C would be past 127";
    EXPECT_EQ(top.highestPitch(), 127);

    EXPECT_FALSE(PracticeSong(score, 2).isPlayable()) << "the drum part";
    EXPECT_FALSE(PracticeSong(score, 7).isPlayable());
}

TEST(PracticeSong, BarsAndTheirBeatsForTheCountIn)
{
    Score score = test::scale();
    score.times = {{Beats(), 3, 4}, {Beats(6), 6, 8}};
    score.normalise();
    const PracticeSong song(score, 0);
    ASSERT_EQ(song.barCount(), 3);
    EXPECT_EQ(song.barStartMs(1), 1500);
    EXPECT_EQ(song.barStartMs(2), 3000);
    EXPECT_EQ(song.barStartMs(3), 4000) << "the last bar ends with the music";
    EXPECT_EQ(song.beatsInBar(0), 3);
    EXPECT_EQ(song.beatsInBar(2), 6);
    EXPECT_EQ(song.beatMsAt(2), 250) << "an eighth is the beat of 6/8";
    EXPECT_EQ(song.steps()[6].bar, 2);
}

}  // namespace
}  // namespace velorin
