// Files of other programs into the note editor through the score: a column
// is a sixteenth of the file's beat at any tempo, chords spread over the
// tracks, and the drums leave as a drum machine song, never as a track.
#include "drummachine/ModFileIO.h"
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteDocument.h"
#include "noteeditor/ScoreImport.h"

#include "MidiFileTools.h"
#include "RecordingPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <memory>
#include <set>

using namespace velorin;
using namespace velorin::test;

namespace {

// Written by mido at `bpm`, one track a channel, each note held 90 % of its
// length as a player does: a melody of sixteenths, dotted notes and triplet
// eighths on channel 1, three-note chords on channel 2, a kit on channel 10.
// The columns each melodic note should start at go to `columns` (a triplet
// at its nearest sixteenth).
bool writeBand(const QString &path, int bpm, std::multiset<std::pair<int, int>> *columns, int *drumHits, QString *error)
{
    const QString script = QStringLiteral(R"(
import sys, mido
bpm = float(sys.argv[2]); division = 480
f = mido.MidiFile(type=1, ticks_per_beat=division)
meta = mido.MidiTrack(); f.tracks.append(meta)
meta.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm)))
notes = []
for bar in range(3):
    b = 4 * bar
    for i, p in enumerate([72, 74, 76, 77]):
        notes.append((0, p, b + i / 4, 1 / 4))
    notes.append((0, 79, b + 1, 3 / 4)); notes.append((0, 76, b + 1.75, 1 / 4))
    for i, p in enumerate([81, 79, 77]):
        notes.append((0, p, b + 2 + i / 3, 1 / 3))
    notes.append((0, 76, b + 3, 1))
    for c, chord in enumerate([(57, 60, 64), (53, 57, 60)]):
        for p in chord:
            notes.append((1, p, b + 2 * c, 2))
    for e in range(8):
        notes.append((9, 42, b + e / 2, 1 / 4))
        if e % 2 == 0:
            notes.append((9, 36 if e % 4 == 0 else 38, b + e / 2, 1 / 4))
for channel in (0, 1, 9):
    events = []
    for ch, p, at, length in notes:
        if ch == channel:
            start = round(at * division)
            events.append((start, 1, mido.Message('note_on', channel=ch, note=p, velocity=90)))
            events.append((start + round(length * 0.9 * division), 0, mido.Message('note_off', channel=ch, note=p)))
    events.sort(key=lambda e: (e[0], e[1]))
    t = mido.MidiTrack(); f.tracks.append(t); now = 0
    for at, _, m in events:
        t.append(m.copy(time=at - now)); now = at
f.save(sys.argv[1])
with open(sys.argv[1] + '.notes', 'w') as out:
    for ch, p, at, length in notes:
        out.write('%d %d %d\n' % (ch, p, round(at * 4)))
)");
    if (!runPython(script, {path, QString::number(bpm)}, error))
        return false;
    QFile file(path + QStringLiteral(".notes"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 3)
            continue;
        if (f[0].toInt() == 9)
            ++*drumHits;
        else
            columns->insert({f[2].toInt(), f[1].toInt()});
    }
    return true;
}

// Every note start of the song: (column, key).
std::multiset<std::pair<int, int>> starts(const NoteSong &song)
{
    std::multiset<std::pair<int, int>> found;
    for (int track = 0; track < NoteTrackCount; ++track)
        for (int column = 0; column <= NoteLastColumn; ++column)
            if (const int value = song.note(column, track); NoteSong::isStart(value))
                found.insert({column, 127 - value});
    return found;
}

class ScoreImportAtTempo : public testing::TestWithParam<int> { };

}  // namespace

TEST_P(ScoreImportAtTempo, NotesSitOnTheirColumnsAndDrumsBecomeADrumSong)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("band.mid"));
    std::multiset<std::pair<int, int>> meant;
    int drumHits = 0;
    QString error;
    ASSERT_TRUE(writeBand(path, GetParam(), &meant, &drumHits, &error)) << error.toStdString();

    auto song = std::make_unique<NoteSong>();
    const MidiImportResult result = importMidiFile(path, *song);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(song->tempo(), GetParam());
    EXPECT_TRUE(song->isWellFormed());
    // Every melody and chord note where the file's beat puts it, and no
    // drum note on a track.
    EXPECT_EQ(starts(*song), meant);
    EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.toStdString();
    // The chord's notes on three tracks, the melody's top line on the first.
    EXPECT_EQ(song->note(1, 0), 127 - 74);

    ASSERT_TRUE(result.drums.has_value());
    EXPECT_EQ(result.drumHits, drumHits);
    const SongData &drums = *result.drums;
    EXPECT_EQ(drums.tempo, GetParam());
    // A bar of this kit is one pattern; three alike bars play it three times.
    EXPECT_EQ(drums.songList[0], 1);
    EXPECT_EQ(drums.songList[1], 1);
    EXPECT_EQ(drums.songList[2], 1);
    EXPECT_EQ(drums.songList[3], 0);
    int hits = 0;
    std::set<std::pair<int, int>> hitAt;  // (step, kit note)
    for (int step = 0; step < DrumStepsPerPattern; ++step)
        for (const StepCell &cell : drums.cells[std::size_t(step)])
            if (cell.Active != 0)
                ++hits, hitAt.insert({step, cell.Inst});
    EXPECT_EQ(hits * 3, drumHits);
    EXPECT_TRUE(hitAt.count({0, 36}) && hitAt.count({4, 38}) && hitAt.count({2, 42}) && !hitAt.count({1, 42}));
}

INSTANTIATE_TEST_SUITE_P(Tempos, ScoreImportAtTempo, testing::Values(72, 100, 178, 120));

TEST(ScoreImport, DocumentWritesTheDrumsBesideAndOffersThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("band.mid"));
    std::multiset<std::pair<int, int>> meant;
    int drumHits = 0;
    QString error;
    ASSERT_TRUE(writeBand(path, 100, &meant, &drumHits, &error)) << error.toStdString();
    // A drum song of that name is there already: it stays as it was.
    const QString taken = folder.filePath(QStringLiteral("band.bcf"));
    ASSERT_TRUE(QFile(taken).open(QIODevice::WriteOnly));

    auto song = std::make_unique<NoteSong>();
    RecordingPrompts prompts;
    NoteDocument document(*song, prompts);
    QString opened;
    document.setDrumSongListener([&opened](const QString &drumSong) { opened = drumSong; });
    prompts.answers.push_back(Prompts::Yes);
    ASSERT_TRUE(document.openFile(path));
    EXPECT_TRUE(document.path().isEmpty());

    const QString written = folder.filePath(QStringLiteral("band (2).bcf"));
    EXPECT_EQ(opened, written);
    EXPECT_EQ(QFile(taken).size(), 0);
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<SongData> drums = ParseSong(file);
    ASSERT_TRUE(drums.has_value());
    EXPECT_EQ(drums->songList[2], 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Question);
    EXPECT_TRUE(prompts.messages[0].text.contains(QDir::toNativeSeparators(written))) << prompts.messages[0].text.toStdString();

    // No: nothing opens, the song still came in.
    prompts.answers.push_back(Prompts::Discard);
    prompts.answers.push_back(Prompts::No);
    opened.clear();
    ASSERT_TRUE(document.openFile(path));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("band (3).bcf"))));
}

TEST(ScoreImport, MusicXmlChordsAndTripletsAndDamage)
{
    // Hand-written: 3/4 in one measure of a C major chord (a quarter), a
    // triplet of eighths and a quarter rest, then a measure past column 1000.
    auto note = [](const char *step, int octave, int duration, const char *type, bool chord = false,
                   bool triplet = false) {
        return QStringLiteral("<note>%1<pitch><step>%2</step><octave>%3</octave></pitch><duration>%4</duration>"
                              "<voice>1</voice><type>%5</type>%6</note>")
            .arg(chord ? QStringLiteral("<chord/>") : QString(), QLatin1String(step))
            .arg(octave)
            .arg(duration)
            .arg(QLatin1String(type),
                 triplet ? QStringLiteral("<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>")
                         : QString());
    };
    QString measures = QStringLiteral("<measure number=\"1\"><attributes><divisions>6</divisions><key><fifths>0</fifths></key>"
                                      "<time><beats>3</beats><beat-type>4</beat-type></time></attributes>") +
                       note("E", 4, 6, "quarter") + note("G", 4, 6, "quarter", true) + note("C", 5, 6, "quarter", true) +
                       note("D", 5, 2, "eighth", false, true) + note("E", 5, 2, "eighth", false, true) +
                       note("F", 5, 2, "eighth", false, true) +
                       QStringLiteral("<note><rest/><duration>6</duration><voice>1</voice></note></measure>");
    // Bars 2..84 rest; bar 85 (beat 252, column 1008) has a note past the grid.
    for (int bar = 2; bar <= 85; ++bar)
        measures += QStringLiteral("<measure number=\"%1\">").arg(bar) +
                    (bar < 85 ? QStringLiteral("<note><rest measure=\"yes\"/><duration>18</duration><voice>1</voice></note>")
                              : note("G", 4, 18, "half")) +
                    QStringLiteral("</measure>");
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                                       "<score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list>"
                                       "<part id=\"P1\">") +
                        measures + QStringLiteral("</part></score-partwise>");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chords.musicxml"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    auto song = std::make_unique<NoteSong>();
    const MidiImportResult result = importSongFile(path, *song);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(song->note(0, 0), 127 - 72);  // the chord's top on the first track
    EXPECT_EQ(song->note(0, 1), 127 - 67);
    EXPECT_EQ(song->note(0, 2), 127 - 64);
    EXPECT_EQ(song->note(3, 0), NoteHeld + 127 - 72);
    // Triplet eighths at beats 1, 4/3 and 5/3: columns 4, 5 and 7.
    EXPECT_EQ(song->note(4, 0), 127 - 74);
    EXPECT_EQ(song->note(5, 0), 127 - 76);
    EXPECT_EQ(song->note(7, 0), 127 - 77);
    EXPECT_EQ(song->note(8, 0), NoteEmpty);
    EXPECT_FALSE(result.drums.has_value());
    EXPECT_TRUE(result.dropped.contains(QStringLiteral("1 个超出第 1000 列的音符（乐曲从第 85 小节起截断）")))
        << result.dropped.toStdString();

    // Damaged: refused, the song as it was.
    const QString broken = folder.filePath(QStringLiteral("broken.xml"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8().left(xml.size() / 2));
    }
    const NoteColumns before = song->columns(0, NoteLastColumn);
    const MidiImportResult refused = importSongFile(broken, *song);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(song->columns(0, NoteLastColumn), before);
}
