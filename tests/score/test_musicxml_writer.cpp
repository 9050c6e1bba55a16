// Scores written as MusicXML read back the same (notes, ties, tuplets,
// chords, voices, lyrics, keys, meters, the pickup, drums, repeats and
// endings), and MuseScore 3 takes the file as valid MusicXML and plays the
// same notes, its repeats as they are played.
#include "ScoreChecks.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"
#include "score/MusicXmlWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace velorin;
using namespace velorin::test;

namespace {

// A voice's notes as heard: tied pieces joined, with the lyrics of their first.
using Heard = std::tuple<std::size_t, std::size_t, Beats, Beats, int, int, QString>;  // part, voice, onset, length, pitch, tuplet, lyrics

std::multiset<Heard> heard(const Score &score)
{
    std::multiset<Heard> notes;
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        for (std::size_t v = 0; v < score.parts[p].voices.size(); ++v) {
            const std::vector<ScoreNote> &voice = score.parts[p].voices[v].notes;
            for (std::size_t i = 0; i < voice.size(); ++i) {
                const ScoreNote &n = voice[i];
                if (n.isRest() || n.tiedFromPrevious)
                    continue;
                Beats end = n.end();
                // Follow the ties on to the pieces of the same pitch.
                for (std::size_t j = i + 1; j < voice.size() && voice[j].onset <= end; ++j)
                    if (voice[j].pitch == n.pitch && voice[j].tiedFromPrevious && voice[j].onset == end)
                        end = voice[j].end();
                QString lyrics;
                for (const ScoreLyric &l : n.lyrics)
                    lyrics += QStringLiteral("%1:%2:%3 ").arg(l.verse).arg(l.text).arg(int(l.syllabic));
                // Triplets stay triplets; how another length is written is the writer's choice.
                notes.insert({p, v, n.onset, end - n.onset, n.pitch, n.tupletActual == 3 ? 3 : 1, lyrics});
            }
        }
    return notes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

Score fixture()
{
    Score score;
    QString why;
    EXPECT_TRUE(readMusicXml(readAll(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml")), &score, &why))
        << why.toStdString();
    return score;
}

// Lengths no single note writes, over bar lines, a key change, two voices.
Score awkward()
{
    Score score;
    score.title = QStringLiteral("Awkward");
    ScorePart melody;
    melody.name = QStringLiteral("Flute");
    melody.program = 73;
    melody.voices.resize(2);
    auto add = [&](int v, Beats at, Beats length, int pitch, std::vector<ScoreLyric> lyrics = {}) {
        ScoreNote n{at, length, pitch};
        n.lyrics = std::move(lyrics);
        melody.voices[std::size_t(v)].notes.push_back(n);
    };
    add(0, Beats(0), Beats(5, 4), 72, {{1, QStringLiteral("春"), ScoreLyric::Syllabic::Single}, {2, QStringLiteral("la")}});
    add(0, Beats(5, 4), Beats(11, 4), 74);  // over the bar line at 4
    add(0, Beats(5), Beats(1, 5), 76);  // a quintuplet sixteenth of no ratio: tied plain pieces
    add(0, Beats(26, 5), Beats(4, 5), 77);
    add(0, Beats(6), Beats(2), 70);     // B♭ under a flat key
    add(1, Beats(0), Beats(8), 48);
    add(1, Beats(0), Beats(8), 55);     // a chord in the second voice
    score.parts.push_back(melody);
    ScorePart drums;
    drums.name = QStringLiteral("Drums");
    drums.drums = true;
    drums.channel = 9;
    drums.voices.resize(1);
    for (int i = 0; i < 8; ++i)
        drums.voices[0].notes.push_back({Beats(i), Beats(1, 2), i % 2 ? 38 : 36});
    score.parts.push_back(drums);
    score.times = {{Beats(), 4, 4}};
    score.keys = {{Beats(), 0, false}, {Beats(4), -2, false}};
    score.tempos = {{Beats(), 96}};
    score.normalise();
    return score;
}

// Bars of 4/4 with a note on each beat, played in `order` with `endings`.
Score repeating(const char *title, int bars, std::vector<ScoreSpan> order, std::vector<ScoreEnding> endings = {})
{
    Score score;
    score.title = QString::fromLatin1(title);
    ScorePart part;
    part.name = QStringLiteral("Piano");
    part.voices.resize(1);
    for (int beat = 0; beat < 4 * bars; ++beat)
        part.voices[0].notes.push_back({Beats(beat), Beats(1), 60 + beat % 24});
    score.parts.push_back(part);
    score.playOrder = std::move(order);
    score.endings = std::move(endings);
    score.normalise();
    return score;
}

// Signatures where they change: a score played out restates them at each
// repeat, which a file writes once.
template <class Mark>
std::vector<Mark> changes(const std::vector<Mark> &marks)
{
    std::vector<Mark> out;
    for (const Mark &mark : marks) {
        if (!out.empty()) {
            Mark same = mark;
            same.at = out.back().at;
            if (same == out.back())
                continue;
        }
        out.push_back(mark);
    }
    return out;
}

}  // namespace

TEST(MusicXmlWriter, ScoresReadBackTheSame)
{
    for (const Score &written : {fixture(), awkward()}) {
        SCOPED_TRACE(written.title.toStdString());
        const QByteArray bytes = musicXmlBytes(written);
        // The feature score's repeat and endings are signed, not written out.
        const Score &original = written;
        Score back;
        QString why;
        ASSERT_TRUE(readMusicXml(bytes, &back, &why)) << why.toStdString() << "\n" << bytes.left(3000).toStdString();
        EXPECT_EQ(heard(back), heard(original)) << describe(back) << describe(original);
        EXPECT_EQ(back.playOrder, original.playOrder);
        EXPECT_EQ(back.endings, original.endings);
        EXPECT_EQ(back.title, original.title);
        EXPECT_EQ(back.pickup, original.pickup);
        EXPECT_EQ(back.times, changes(original.times));
        EXPECT_EQ(back.keys, changes(original.keys));
        ASSERT_FALSE(back.tempos.empty());
        EXPECT_EQ(back.tempos.front().bpm, original.tempos.front().bpm);
        ASSERT_EQ(back.parts.size(), original.parts.size());
        for (std::size_t p = 0; p < back.parts.size(); ++p) {
            EXPECT_EQ(back.parts[p].name, original.parts[p].name);
            EXPECT_EQ(back.parts[p].drums, original.parts[p].drums);
            EXPECT_EQ(back.parts[p].program, original.parts[p].program);
        }
    }
}

TEST(MusicXmlWriter, MuseScoreTakesItAsValidAndPlaysTheSameNotes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mscore3")).isEmpty())
        GTEST_SKIP() << "MuseScore 3 is not installed";
    QTemporaryDir folder;
    int i = 0;
    const Score endingsThenRepeat = repeating("EndingsThenRepeat", 4, {{Beats(0), Beats(8)}, {Beats(0), Beats(4)}, {Beats(8), Beats(16)}, {Beats(12), Beats(16)}},
                                              {{Beats(4), Beats(8), 1}, {Beats(8), Beats(12), 2}});
    for (const Score &score : {fixture(), awkward(), endingsThenRepeat}) {
        SCOPED_TRACE(score.title.toStdString());
        const QString xml = folder.filePath(QStringLiteral("%1.musicxml").arg(i));
        const QString mid = folder.filePath(QStringLiteral("%1.mid").arg(i++));
        QString why;
        ASSERT_TRUE(writeMusicXmlFile(score, xml, &why)) << why.toStdString();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString home = mid + QStringLiteral(".home");
        QDir().mkpath(home);
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QLatin1String(variable), home);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("mscore3"), {QStringLiteral("-o"), mid, xml});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
        // MuseScore checks the file against the MusicXML schema and says so.
        EXPECT_FALSE(said.contains(QStringLiteral("not a valid MusicXML"))) << said.toStdString();
        Score played;
        ASSERT_TRUE(readMidiScore(readAll(mid), &played, &why)) << why.toStdString();
        // What it plays: the score as it is played (its repeats written
        // out), pitch by onset, where a MIDI file can say it (on sixteenths
        // or triplet eighths).
        auto onGrid = [](Beats b) { return b.roundedTo(4) == b || b.roundedTo(3) == b; };
        std::multiset<std::pair<int, Beats>> wanted, got;
        std::set<Beats> onsets;
        for (const auto &[channel, pitch, onset] : soundingNotes(score.unrolled(), true))
            if (onGrid(onset))
                wanted.insert({pitch, onset}), onsets.insert(onset);
        for (const auto &[channel, pitch, onset] : soundingNotes(played, true))
            if (onsets.count(onset))
                got.insert({pitch, onset});
        EXPECT_EQ(got, wanted);
    }
}

namespace {

struct RepeatCase {
    const char *name;
    int bars;
    std::vector<ScoreSpan> order;
    std::vector<ScoreEnding> endings;
    bool signable;  // plain repeats: signed; otherwise written out as played
};

void PrintTo(const RepeatCase &c, std::ostream *os)
{
    *os << c.name;
}

class MusicXmlRepeats : public testing::TestWithParam<RepeatCase> { };

}  // namespace

TEST_P(MusicXmlRepeats, ReadBackAsWrittenOrAsPlayed)
{
    const RepeatCase &c = GetParam();
    const Score written = repeating(c.name, c.bars, c.order, c.endings);
    const QByteArray bytes = musicXmlBytes(written);
    Score back;
    QString why;
    ASSERT_TRUE(readMusicXml(bytes, &back, &why)) << why.toStdString();
    EXPECT_EQ(bytes.contains("<repeat"), c.signable) << bytes.toStdString();
    if (c.signable) {
        EXPECT_EQ(back.playOrder, written.playOrder) << bytes.toStdString();
        EXPECT_EQ(back.endings, written.endings) << bytes.toStdString();
        EXPECT_EQ(heard(back), heard(written));
    } else {
        EXPECT_TRUE(back.playOrder.empty());
        EXPECT_TRUE(back.endings.empty());
        EXPECT_EQ(heard(back), heard(written.unrolled()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, MusicXmlRepeats,
    testing::Values(
        // A |: B :| C D
        RepeatCase{"Plain", 4, {{Beats(0), Beats(8)}, {Beats(4), Beats(16)}}, {}, true},
        // |: A B :| C
        RepeatCase{"FromTheStart", 3, {{Beats(0), Beats(8)}, {Beats(0), Beats(12)}}, {}, true},
        // |: A :|: B :| C
        RepeatCase{"TwoInARow", 3, {{Beats(0), Beats(4)}, {Beats(0), Beats(8)}, {Beats(4), Beats(12)}}, {}, true},
        // A |: B :| at the end of the music
        RepeatCase{"ToTheEnd", 2, {{Beats(0), Beats(8)}, {Beats(4), Beats(8)}}, {}, true},
        // |: A |1. B :|2. C || D
        RepeatCase{"Endings", 4, {{Beats(0), Beats(8)}, {Beats(0), Beats(4)}, {Beats(8), Beats(16)}},
                   {{Beats(4), Beats(8), 1}, {Beats(8), Beats(12), 2}}, true},
        // |: A |1. B B :|2. C C || D: brackets over two bars each
        RepeatCase{"LongEndings", 6, {{Beats(0), Beats(12)}, {Beats(0), Beats(4)}, {Beats(12), Beats(24)}},
                   {{Beats(4), Beats(12), 1}, {Beats(12), Beats(20), 2}}, true},
        // |: A |1. B :|2. C |: D :|  (the repeat after the endings goes back to D)
        RepeatCase{"EndingsThenARepeat", 4, {{Beats(0), Beats(8)}, {Beats(0), Beats(4)}, {Beats(8), Beats(16)}, {Beats(12), Beats(16)}},
                   {{Beats(4), Beats(8), 1}, {Beats(8), Beats(12), 2}}, true},
        // A C B: a jump no repeat sign says
        RepeatCase{"NotPlainRepeats", 3, {{Beats(0), Beats(4)}, {Beats(8), Beats(12)}, {Beats(4), Beats(8)}}, {}, false},
        // |: A :| played three times
        RepeatCase{"ThreeTimes", 2, {{Beats(0), Beats(4)}, {Beats(0), Beats(4)}, {Beats(0), Beats(8)}}, {}, false}),
    [](const testing::TestParamInfo<RepeatCase> &info) { return std::string(info.param.name); });
