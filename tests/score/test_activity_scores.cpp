// The suite's own files as scores (note editor songs, drum songs, stage
// performances), and any music file read by its name.
#include "ScoreChecks.h"
#include "drummachine/ModFileIO.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "scorefiles/ActivityScores.h"
#include "stage/PerformanceExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace velorin;
using namespace velorin::test;

namespace {

int rowOf(int midi)
{
    return 127 - midi;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

TEST(ActivityScores, NoteSongColumnsAreSixteenths)
{
    auto song = std::make_unique<NoteSong>();
    song->setTempo(100);
    song->drawNote(0, rowOf(60), 0, 3, 5);   // a quarter
    song->drawNote(0, rowOf(62), 4, 5, 5);   // an eighth
    song->drawNote(0, rowOf(64), 6, 6, 40);  // a sixteenth on another instrument
    song->drawNote(2, rowOf(48), 8, 23, 0);  // a bar
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tune.did"));
    ASSERT_TRUE(saveDid(*song, path));

    Score score;
    QString why;
    ASSERT_TRUE(readScoreFile(path, &score, &why)) << why.toStdString();
    EXPECT_EQ(score, [&] {
        Score direct = scoreFromNoteSong(*song);
        direct.title = QStringLiteral("tune");
        return direct;
    }());
    ASSERT_EQ(score.parts.size(), 2u) << describe(score);
    const ScorePart &first = score.parts[0];
    EXPECT_EQ(first.channel, 0);
    EXPECT_EQ(first.program, 5);
    EXPECT_EQ(first.programChanges, (std::vector<ScoreProgramChange>{{Beats(3, 2), 40}}));
    std::vector<std::tuple<int, std::string, std::string>> notes;
    for (const ScoreNote &note : first.voices.at(0).notes)
        notes.push_back({note.pitch, beatsText(note.onset), beatsText(note.duration)});
    EXPECT_EQ(notes, (std::vector<std::tuple<int, std::string, std::string>>{
                         {60, "0", "1"}, {62, "1", "1/2"}, {64, "3/2", "1/4"}}));
    EXPECT_EQ(score.parts[1].channel, 2);
    EXPECT_EQ(score.parts[1].voices.at(0).notes.at(0).duration, Beats(4));
    // A column lasts its whole milliseconds (142 at 100), and so does a beat here.
    EXPECT_DOUBLE_EQ(score.msAt(Beats(1)), 4 * NoteSong::columnMs(100));
}

// As the song's 简谱 sheet shows it: one track (all of them while the one
// chosen has no notes), the sheet's meter and key as the score's own.
TEST(ActivityScores, NoteSongAsItsSheetShowsIt)
{
    auto song = std::make_unique<NoteSong>();
    song->drawNote(0, rowOf(60), 0, 3, 0);
    song->drawNote(2, rowOf(67), 4, 11, 0);
    const struct {
        int track;
        std::size_t parts;
    } cases[] = {{-1, 2}, {2, 1}, {5, 2}};
    for (const auto &c : cases) {
        const Score shown = noteSongAsSheetShows(*song, {7, JianpuMeter::ThreeFour, c.track});
        ASSERT_EQ(shown.parts.size(), c.parts) << c.track;
        if (c.parts == 1) {
            EXPECT_EQ(shown.parts[0].channel, 2);
        }
        EXPECT_EQ(shown.keys, (std::vector<ScoreKey>{{Beats(), 1, false}})) << "1=G";
        EXPECT_EQ(shown.timeAt(Beats()).numerator, 3);
        EXPECT_EQ(shown.timeAt(Beats()).denominator, 4);
    }
    EXPECT_TRUE(noteSongAsSheetShows(*std::make_unique<NoteSong>(), {0, JianpuMeter::FourFour, -1}).parts.empty());
}

TEST(ActivityScores, DrumSongIsOneDrumPartOfItsSongList)
{
    SongData data;
    data.tempo = 120;
    // A track has one instrument and volume in a pattern.
    auto track = [&](int pattern, int track, int inst, int vol, std::initializer_list<int> hits) {
        for (int step = 0; step < DrumStepsPerPattern; ++step)
            data.cells[std::size_t((pattern - 1) * DrumStepsPerPattern + step)][std::size_t(track)] =
                StepCell::make(std::find(hits.begin(), hits.end(), step) != hits.end(), inst, vol);
    };
    track(1, 0, 35, 100, {0});
    track(2, 0, 36, 110, {0});
    track(2, 2, 38, 90, {0});
    track(2, 3, 40, 0, {8});  // at volume 0: silent
    track(2, 5, 42, 70, {12});
    data.songList[0] = 2;
    data.songList[1] = 1;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("groove.bcf"));
    ASSERT_TRUE(write(path, FormatSong(data)));

    Score score;
    QString why;
    ASSERT_TRUE(readScoreFile(path, &score, &why)) << why.toStdString();
    ASSERT_EQ(score.parts.size(), 1u);
    const ScorePart &drums = score.parts[0];
    EXPECT_TRUE(drums.drums);
    EXPECT_EQ(drums.channel, 9);
    std::multiset<NoteAt> expected = {{9, 38, Beats(0)}, {9, 36, Beats(0)}, {9, 42, Beats(3)}, {9, 35, Beats(4)}};
    EXPECT_EQ(soundingNotes(score), expected) << describe(score);
    EXPECT_EQ(score.timeAt(Beats()).numerator, 4);

    // With no song list, the first pattern alone.
    data.songList.fill(0);
    EXPECT_EQ(soundingNotes(scoreFromDrumSong(data)), (std::multiset<NoteAt>{{9, 35, Beats(0)}}));
}

TEST(ActivityScores, PerformanceTokensAreSixteenthsAtTheStagesPace)
{
    const QString text = QStringLiteral("12\r\n14\r\nxx\r\n16\r\n");
    const MidiTimeline timeline = performanceTimeline(text);
    const Score score = scoreFromPerformance(text);
    ASSERT_EQ(score.parts.size(), 1u) << describe(score);
    EXPECT_FALSE(score.parts[0].drums);
    // Every note where its message was sent, a token (100 ms) a sixteenth.
    std::vector<double> sent, read;
    for (const MidiTimelineEvent &e : timeline.events)
        if ((e.message & 0xF0) == 0x90 && (e.message >> 16) > 0)
            sent.push_back(double(e.ms));
    for (const ScoreNote &note : score.parts[0].voices.at(0).notes)
        read.push_back(score.msAt(note.onset));
    EXPECT_EQ(read, sent);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_DOUBLE_EQ(score.tempos.at(0).bpm, 150);
}

TEST(ActivityScores, FilesAreReadByTheirNameOrRefusedWithAReason)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.did"));
    ASSERT_TRUE(write(damaged, "not,a,song\r\n"));
    const QString unknown = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(write(unknown, "hello"));
    const QString xml = folder.filePath(QStringLiteral("Song.XML"));
    ASSERT_TRUE(write(xml, "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list>"
                           "<part id=\"P1\"><measure><attributes><divisions>1</divisions></attributes>"
                           "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>"
                           "</measure></part></score-partwise>"));
    const QString bcf = folder.filePath(QStringLiteral("cut.bcf"));
    ASSERT_TRUE(write(bcf, "120\r\n1\r\n"));

    for (const QString &path : {damaged, unknown, bcf, folder.filePath(QStringLiteral("missing.mid")),
                                folder.path() + QStringLiteral("/.mid")}) {
        SCOPED_TRACE(path.toStdString());
        Score score;
        score.title = QStringLiteral("kept");
        QString why;
        EXPECT_FALSE(readScoreFile(path, &score, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(score.title, QStringLiteral("kept"));
    }
    Score score;
    QString why;
    ASSERT_TRUE(readScoreFile(xml, &score, &why)) << why.toStdString();
    EXPECT_EQ(score.title, QStringLiteral("Song"));
    EXPECT_EQ(score.noteCount(), 1);
    EXPECT_TRUE(isScoreFilePath(QStringLiteral("/x/a.MXL")));
    EXPECT_FALSE(isScoreFilePath(QStringLiteral("/x/a.pdf")));
}
