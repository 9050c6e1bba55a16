// MusicXML as scores: a hand-written file with the format's features, the
// same file compressed (.mxl) and damaged files refused whole.
#include "MidiFileTools.h"
#include "ScoreChecks.h"
#include "score/MusicXmlScore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

using Row = std::tuple<int, std::string, std::string>;  // pitch, onset, duration
std::vector<Row> rows(const ScoreVoice &voice)
{
    std::vector<Row> out;
    for (const ScoreNote &note : voice.notes)
        out.push_back({note.pitch, beatsText(note.onset), beatsText(note.duration)});
    return out;
}

// The fixture zipped by Python's zipfile, the score under `member`, with a
// container naming it when `container` is set.
QByteArray zipped(const QByteArray &score, const QString &member, bool container)
{
    QTemporaryDir folder;
    const QString scorePath = folder.filePath(QStringLiteral("score.xml"));
    const QString out = folder.filePath(QStringLiteral("out.mxl"));
    QFile file(scorePath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(score);
    file.close();
    QString error;
    EXPECT_TRUE(runPython(QStringLiteral(R"(
import sys, zipfile
score, out, member, container = sys.argv[1:5]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('mimetype', 'application/vnd.recordare.musicxml')
    if container == '1':
        z.writestr('META-INF/container.xml', '<?xml version="1.0"?><container><rootfiles>'
                   '<rootfile full-path="%s"/></rootfiles></container>' % member)
    z.write(score, member)
)"),
                          {scorePath, out, member, container ? QStringLiteral("1") : QStringLiteral("0")}, &error))
        << error.toStdString();
    QFile result(out);
    EXPECT_TRUE(result.open(QIODevice::ReadOnly));
    return result.readAll();
}

}  // namespace

TEST(MusicXmlScore, HandWrittenFileWithTheFormatsFeatures)
{
    Score score;
    QString why;
    ASSERT_TRUE(readMusicXml(fixture("features.musicxml"), &score, &why)) << why.toStdString();
    EXPECT_EQ(score.title, QStringLiteral("Features"));
    ASSERT_EQ(score.parts.size(), 3u);
    const ScorePart &voice = score.parts[0];
    const ScorePart &piano = score.parts[1];
    const ScorePart &drums = score.parts[2];
    EXPECT_EQ(voice.name, QStringLiteral("Voice"));
    EXPECT_EQ(voice.program, 53);
    EXPECT_EQ(voice.channel, 0);
    EXPECT_FALSE(voice.drums);
    EXPECT_EQ(piano.channel, 1);
    EXPECT_TRUE(drums.drums);
    EXPECT_EQ(drums.channel, 9);

    // The upbeat bar is one beat; the rest follow the written bars.
    EXPECT_EQ(score.pickup, Beats(1));
    std::vector<std::string> bars;
    for (Beats at : score.barStarts())
        bars.push_back(beatsText(at));
    EXPECT_EQ(bars, (std::vector<std::string>{"0", "1", "4", "7", "10"}));
    ASSERT_EQ(score.times.size(), 2u);
    EXPECT_EQ(score.times[1], (ScoreTime{Beats(10), 2, 4}));
    ASSERT_EQ(score.keys.size(), 2u);
    EXPECT_EQ(score.keys[0], (ScoreKey{Beats(), 1, false}));
    EXPECT_EQ(score.keys[1], (ScoreKey{Beats(10), 0, true}));
    ASSERT_EQ(score.tempos.size(), 1u);
    EXPECT_DOUBLE_EQ(score.tempos[0].bpm, 90);

    // Triplets exact, the tie over the bar line, the grace note left out.
    ASSERT_EQ(voice.voices.size(), 1u);
    EXPECT_EQ(rows(voice.voices[0]), (std::vector<Row>{{62, "0", "1"},
                                                       {67, "1", "1"},
                                                       {69, "2", "1/3"},
                                                       {71, "7/3", "1/3"},
                                                       {72, "8/3", "1/3"},
                                                       {74, "3", "1"},
                                                       {74, "4", "1"},
                                                       {-1, "5", "2"},
                                                       {67, "7", "3"},
                                                       {64, "10", "1"},
                                                       {69, "11", "1"}}));
    const std::vector<ScoreNote> &line = voice.voices[0].notes;
    EXPECT_EQ(line[2].tupletActual, 3);
    EXPECT_EQ(line[2].tupletNormal, 2);
    EXPECT_TRUE(line[5].tieToNext);
    EXPECT_TRUE(line[6].tiedFromPrevious);
    EXPECT_EQ(lyricLine(score, 1), QStringLiteral("Hap-py"));
    EXPECT_EQ(lyricLine(score, 2), QStringLiteral("Good night"));

    // A chord in the first voice, the second voice under it.
    ASSERT_EQ(piano.voices.size(), 2u);
    EXPECT_EQ(rows(piano.voices[0]), (std::vector<Row>{{-1, "0", "1"},
                                                       {67, "1", "3"},
                                                       {64, "1", "3"},
                                                       {60, "1", "3"},
                                                       {-1, "4", "3"},
                                                       {-1, "7", "3"},
                                                       {-1, "10", "2"}}));
    EXPECT_EQ(rows(piano.voices[1]), (std::vector<Row>{{48, "1", "2"}, {50, "3", "1"}}));
    EXPECT_EQ(drums.voices[0].notes[0].pitch, 36);

    // Played: upbeat, bars 1 and 2, bar 1 again, the second ending, bar 4.
    EXPECT_EQ(score.playOrder,
              (std::vector<ScoreSpan>{{Beats(0), Beats(7)}, {Beats(1), Beats(4)}, {Beats(7), Beats(12)}}));
    const Score played = score.unrolled();
    std::vector<int> pitches;
    for (const ScoreNote &note : played.parts[0].voices[0].notes)
        if (!note.isRest())
            pitches.push_back(note.pitch);
    EXPECT_EQ(pitches, (std::vector<int>{62, 67, 69, 71, 72, 74, 74, 67, 69, 71, 72, 74, 67, 64, 69}));
    EXPECT_EQ(played.end(), Beats(15));
}

TEST(MusicXmlScore, KeyComesFromTheFirstMelodicPart)
{
    // A drum part first, its staff without a key (or C), then the melody in D.
    const QByteArray text =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"D\"/><score-part id=\"M\"/></part-list>"
        "<part id=\"D\"><measure><attributes><divisions>1</divisions><key><fifths>0</fifths></key></attributes>"
        "<note><unpitched><display-step>C</display-step><display-octave>5</display-octave></unpitched>"
        "<duration>4</duration></note></measure></part>"
        "<part id=\"M\"><measure><attributes><divisions>1</divisions><key><fifths>2</fifths></key></attributes>"
        "<note><pitch><step>D</step><octave>4</octave></pitch><duration>4</duration></note></measure></part>"
        "</score-partwise>";
    Score score;
    QString why;
    ASSERT_TRUE(readMusicXml(text, &score, &why)) << why.toStdString();
    ASSERT_EQ(score.parts.size(), 2u);
    EXPECT_TRUE(score.parts[0].drums);
    EXPECT_EQ(score.parts[0].channel, 9);
    EXPECT_EQ(score.keys, (std::vector<ScoreKey>{{Beats(), 2, false}}));
}

TEST(MusicXmlScore, CompressedFileReadsAsItsScore)
{
    const QByteArray text = fixture("features.musicxml");
    Score plain;
    ASSERT_TRUE(readMusicXml(text, &plain, nullptr));
    for (const bool container : {true, false}) {
        SCOPED_TRACE(container ? "with container" : "without container");
        Score packed;
        QString why;
        const QByteArray bytes = zipped(text, QStringLiteral("scores/features.musicxml"), container);
        ASSERT_TRUE(readCompressedMusicXml(bytes, &packed, &why)) << why.toStdString();
        EXPECT_EQ(packed, plain);
        // A cut archive is refused.
        packed.title = QStringLiteral("kept");
        EXPECT_FALSE(readCompressedMusicXml(bytes.left(bytes.size() / 2), &packed, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(packed.title, QStringLiteral("kept"));
    }
}

TEST(MusicXmlScore, DamagedFilesAreRefusedWhole)
{
    const QByteArray text = fixture("features.musicxml");
    QByteArray noDivisions = text;
    noDivisions.replace("<divisions>6</divisions>", "");
    QByteArray badPitch = text;
    badPitch.replace("<step>G</step>", "<step>H</step>");
    QByteArray backBeyondBar = text;
    backBeyondBar.replace("<backup><duration>18</duration>", "<backup><duration>60</duration>");
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"cut in half", text.left(text.size() / 2)},
        {"no divisions", noDivisions},
        {"unknown step", badPitch},
        {"backup before the bar", backBeyondBar},
        {"timewise", "<?xml version=\"1.0\"?><score-timewise><measure number=\"1\"/></score-timewise>"},
        {"other XML", "<?xml version=\"1.0\"?><html/>"},
        {"no parts", "<?xml version=\"1.0\"?><score-partwise/>"},
        {"not XML", "MThd"},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
         "<score-partwise><work><work-title>&d;&d;&d;&d;&d;&d;&d;&d;</work-title></work></score-partwise>"},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        Score score;
        score.title = QStringLiteral("kept");
        QString why;
        EXPECT_FALSE(readMusicXml(bytes, &score, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(score.title, QStringLiteral("kept"));
    }
}
