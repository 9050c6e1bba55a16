// Standard MIDI Files as scores: notes by the file's own beats, drums as a
// drum part, chords and voices, signatures, pickups and lyrics, and damaged
// files refused. The files are written by csvmidi, not by this program.
#include "MidiFileTools.h"
#include "ScoreChecks.h"
#include "score/MidiScore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

// csvmidi's text made into a file's bytes.
QByteArray csvFile(const QString &csv)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made.mid"));
    QString error;
    EXPECT_TRUE(writeWithCsvmidi(csv, path, &error)) << error.toStdString();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

Score read(const QByteArray &bytes)
{
    Score score;
    QString why;
    EXPECT_TRUE(readMidiScore(bytes, &score, &why)) << why.toStdString();
    return score;
}

const ScorePart *partOnChannel(const Score &score, int channel)
{
    for (const ScorePart &part : score.parts)
        if (part.channel == channel)
            return &part;
    return nullptr;
}

}  // namespace

TEST(MidiScore, DrumsChordsAndVoicesOfOneChannel)
{
    // Division 96 at 100 bpm. Channel 1: a C major chord held a beat, with
    // a melody E5 D5 above a held C4 after it, the pedal down throughout;
    // channel 10: kick and hat together, then a snare. Starts and ends a
    // few ticks off, as played.
    const Score score = read(csvFile(
        QStringLiteral("0, 0, Header, 0, 1, 96\n"
                       "1, 0, Start_track\n1, 0, Tempo, 600000\n1, 0, Program_c, 0, 5\n1, 0, Control_c, 0, 64, 127\n"
                       "1, 0, Note_on_c, 0, 60, 90\n1, 0, Note_on_c, 9, 36, 100\n1, 1, Note_on_c, 9, 42, 100\n"
                       "1, 1, Note_on_c, 0, 67, 90\n1, 2, Note_on_c, 0, 64, 90\n"
                       "1, 10, Note_off_c, 9, 36, 0\n1, 10, Note_off_c, 9, 42, 0\n"
                       "1, 94, Note_off_c, 0, 60, 0\n1, 95, Note_off_c, 0, 64, 0\n1, 96, Note_on_c, 9, 38, 100\n"
                       "1, 97, Note_off_c, 0, 67, 0\n1, 97, Note_on_c, 0, 48, 80\n1, 98, Note_on_c, 0, 76, 100\n"
                       "1, 100, Note_off_c, 9, 38, 0\n"
                       "1, 143, Note_off_c, 0, 76, 0\n1, 145, Note_on_c, 0, 74, 100\n1, 190, Note_off_c, 0, 74, 0\n"
                       "1, 290, Note_off_c, 0, 48, 0\n1, 291, Control_c, 0, 64, 0\n"
                       "1, 300, End_track\n0, 0, End_of_file\n")));
    ASSERT_EQ(score.parts.size(), 2u) << describe(score);
    const ScorePart *piano = partOnChannel(score, 0);
    const ScorePart *drums = partOnChannel(score, 9);
    ASSERT_TRUE(piano && drums) << describe(score);
    EXPECT_FALSE(piano->drums);
    EXPECT_EQ(piano->program, 5);
    EXPECT_TRUE(drums->drums);
    EXPECT_EQ(drums->noteCount(), 3);
    EXPECT_EQ(piano->noteCount(), 6) << describe(score);
    EXPECT_EQ(piano->pedals, (std::vector<ScorePedal>{{Beats(0), Beats(3)}}));
    EXPECT_TRUE(drums->pedals.empty());

    // Voice 0: the chord (top note first), then the melody; the held C4 a voice of its own.
    ASSERT_EQ(piano->voices.size(), 2u) << describe(score);
    std::vector<std::tuple<int, std::string, std::string>> melody, below;
    for (const ScoreNote &note : piano->voices[0].notes)
        melody.push_back({note.pitch, beatsText(note.onset), beatsText(note.duration)});
    for (const ScoreNote &note : piano->voices[1].notes)
        below.push_back({note.pitch, beatsText(note.onset), beatsText(note.duration)});
    using Row = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(melody,
              (std::vector<Row>{{67, "0", "1"}, {64, "0", "1"}, {60, "0", "1"}, {76, "1", "1/2"}, {74, "3/2", "1/2"}}));
    EXPECT_EQ(below, (std::vector<Row>{{48, "1", "2"}}));
    // Drum hits that fall together are one chord.
    ASSERT_EQ(drums->voices.size(), 1u);
    EXPECT_EQ(drums->voices[0].notes[0].onset, drums->voices[0].notes[1].onset);
}

TEST(MidiScore, SignaturesPickupAndLyricsFromMetaEvents)
{
    // A 1/4 bar before 3/4 is an upbeat; C minor; lyric events "Hap-" "py".
    const Score score = read(csvFile(
        QStringLiteral("0, 0, Header, 1, 2, 480\n"
                       "1, 0, Start_track\n1, 0, Title_t, \"Birthday\"\n1, 0, Time_signature, 1, 2, 24, 8\n1, 0, "
                       "Key_signature, -3, \"minor\"\n"
                       "1, 480, Time_signature, 3, 2, 24, 8\n1, 1440, Tempo, 400000\n1, 1440, End_track\n"
                       "2, 0, Start_track\n2, 0, Title_t, \"Voice\"\n"
                       "2, 0, Lyric_t, \"Hap-\"\n2, 0, Note_on_c, 0, 67, 90\n2, 470, Note_off_c, 0, 67, 0\n"
                       "2, 480, Lyric_t, \"py\"\n2, 480, Note_on_c, 0, 72, 90\n2, 1440, Note_off_c, 0, 72, 0\n"
                       "2, 1440, Lyric_t, \"day\"\n2, 1440, Note_on_c, 0, 72, 90\n2, 1920, Note_off_c, 0, 72, 0\n"
                       "2, 1920, End_track\n0, 0, End_of_file\n")));
    EXPECT_EQ(score.pickup, Beats(1)) << describe(score);
    ASSERT_EQ(score.times.size(), 1u);
    EXPECT_EQ(score.times[0].numerator, 3);
    EXPECT_EQ(score.times[0].denominator, 4);
    ASSERT_EQ(score.keys.size(), 1u);
    EXPECT_EQ(score.keys[0].fifths, -3);
    EXPECT_TRUE(score.keys[0].minor);
    EXPECT_EQ(score.keys[0].tonic(), 0);
    ASSERT_EQ(score.tempos.size(), 2u);
    EXPECT_DOUBLE_EQ(score.tempos[1].bpm, 150);
    EXPECT_EQ(score.tempos[1].at, Beats(3));
    ASSERT_EQ(score.parts.size(), 1u);
    EXPECT_EQ(score.parts[0].name, QStringLiteral("Voice"));
    EXPECT_EQ(score.title, QStringLiteral("Birthday"));
    EXPECT_EQ(lyricLine(score), QStringLiteral("Hap-py day"));
    std::vector<std::string> bars;
    for (Beats at : score.barStarts())
        bars.push_back(beatsText(at));
    EXPECT_EQ(bars, (std::vector<std::string>{"0", "1"}));
}

TEST(MidiScore, SmpteTimeIsReadAt120Bpm)
{
    // 25 frames of 40 ticks: 1000 ticks a second, so 500 a beat at 120 bpm.
    const Score score =
        read(csvFile(QStringLiteral("0, 0, Header, 0, 1, 59176\n"
                                    "1, 0, Start_track\n1, 500, Note_on_c, 2, 60, 90\n1, 750, Note_off_c, 2, 60, 0\n"
                                    "1, 1000, End_track\n0, 0, End_of_file\n")));
    ASSERT_EQ(score.parts.size(), 1u);
    const ScoreNote &note = score.parts[0].voices[0].notes[0];
    EXPECT_EQ(note.onset, Beats(1));
    EXPECT_EQ(note.duration, Beats(1, 2));
    EXPECT_DOUBLE_EQ(score.msAt(note.onset), 500);
}

TEST(MidiScore, DamagedFileIsRefusedAndTheScoreKept)
{
    const QByteArray whole = csvFile(QStringLiteral(
        "0, 0, Header, 0, 1, 96\n1, 0, Start_track\n1, 0, Note_on_c, 0, 60, 90\n1, 96, Note_off_c, 0, 60, 0\n"
        "1, 96, End_track\n0, 0, End_of_file\n"));
    Score score;
    score.title = QStringLiteral("kept");
    // A note held for a day is no song: every walk over its bars would too.
    const QByteArray endless = csvFile(QStringLiteral(
        "0, 0, Header, 0, 1, 1\n1, 0, Start_track\n1, 0, Note_on_c, 0, 60, 90\n1, 100001, Note_off_c, 0, 60, 0\n"
        "1, 100001, End_track\n0, 0, End_of_file\n"));
    for (const QByteArray &bytes : {whole.left(whole.size() - 5), QByteArray("MThd"), QByteArray(), endless}) {
        QString why;
        EXPECT_FALSE(readMidiScore(bytes, &score, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(score.title, QStringLiteral("kept"));
        EXPECT_TRUE(score.parts.empty());
    }
}
