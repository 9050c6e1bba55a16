// A score as the messages that play it: the music as played (repeats
// unrolled), triplets at their exact times, a tie held as one note, and a
// note ending where the next starts let go first.
#include "score/JianpuText.h"
#include "score/ScoreTimeline.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

std::uint32_t on(int key, int velocity) { return 0x90u | std::uint32_t(key) << 8 | std::uint32_t(velocity) << 16; }
std::uint32_t off(int key) { return 0x80u | std::uint32_t(key) << 8; }

}  // namespace

TEST(ScoreTimeline, PlaysTheScoreAsWrittenAtItsTempo)
{
    const JianpuReading reading = readJianpuText(QStringLiteral("1=C 4/4 4=60\n|: 3[ q1 q2 q3 ] 1 ~ 1 2 :|\n"));
    ASSERT_FALSE(reading.hasErrors()) << reading.firstError().toStdString();
    Score score = reading.score;
    score.parts.at(0).program = 40;
    const int v = score.parts[0].voices.at(0).notes.at(0).velocity;

    const MidiTimeline timeline = scoreTimeline(score);
    EXPECT_EQ(timeline.stepMs, 250);  // a sixteenth at 60 bpm
    std::vector<MidiTimelineEvent> want = {{0, 0xC0u | 40u << 8}};
    for (std::int64_t pass : {0, 4000}) {
        const std::vector<MidiTimelineEvent> bar = {
            {pass + 0, on(60, v)},    {pass + 333, off(60)},  {pass + 333, on(62, v)}, {pass + 667, off(62)},
            {pass + 667, on(64, v)},  {pass + 1000, off(64)}, {pass + 1000, on(60, v)}, {pass + 3000, off(60)},
            {pass + 3000, on(62, v)}, {pass + 4000, off(62)},
        };
        want.insert(want.end(), bar.begin(), bar.end());
    }
    // The second pass's first note starts where the first pass's last one ends.
    std::stable_sort(want.begin(), want.end(), [](const MidiTimelineEvent &a, const MidiTimelineEvent &b) {
        return a.ms < b.ms || (a.ms == b.ms && (a.message & 0xF0) == 0x80 && (b.message & 0xF0) == 0x90);
    });
    EXPECT_EQ(timeline.events, want);
    EXPECT_EQ(timeline.endMs, 8000);
}

TEST(ScoreTimeline, EachPartOnItsChannelAndAnEmptyScoreSendsNothing)
{
    const JianpuReading reading = readJianpuText(QStringLiteral("1 2 3 4 |\nNextPart\n5, 0 5, 0 |\n"));
    ASSERT_FALSE(reading.hasErrors()) << reading.firstError().toStdString();
    ASSERT_EQ(reading.score.parts.size(), 2u);
    const MidiTimeline timeline = scoreTimeline(reading.score);
    int notes[16] = {};
    for (const MidiTimelineEvent &e : timeline.events)
        if ((e.message & 0xF0) == 0x90)
            ++notes[e.message & 0x0F];
    EXPECT_EQ(notes[reading.score.parts[0].channel], 4);
    EXPECT_EQ(notes[reading.score.parts[1].channel], 2);
    EXPECT_NE(reading.score.parts[0].channel, reading.score.parts[1].channel);

    EXPECT_TRUE(scoreTimeline(Score()).events.empty());
}
