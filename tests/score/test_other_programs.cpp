// Files that other programs write, read as scores: abc2midi from ABC tunes,
// Python's mido playing as a person would (every start and end a little off)
// at tempos where milliseconds and sixteenths do not divide, and MuseScore 3
// run headless on its demo scores and on a file of ours. For each the table
// shows the notes that land on the beat their source gave them, drum notes
// left on a melodic part, the notes kept (chords whole), and the key, meter,
// pickup and lyrics found.
#include "MidiFileTools.h"
#include "ScoreChecks.h"
#include "noteeditor/ScoreSheet.h"
#include "score/JianpuText.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <optional>
#include <memory>

using namespace velorin;
using namespace velorin::test;

namespace {

struct Expected {
    QString key;    // "G", "Am", "-" for none
    QString meter;  // "3/4"
    Beats pickup;
    QString lyrics;  // verse 1 in reading order
};

struct Row {
    std::string source;
    int notes = 0;        // sounding notes the source has
    int onGrid = 0;       // of those, the ones it places on a sixteenth or triplet eighth
    int onTheirBeat = 0;  // of those, read at the onset the source gave
    int drumNotes = 0;    // the source's notes on channel 10
    int drumsRead = 0;    // notes read into drum parts
    int drumsOnMelodic = 0;
    int kept = 0;  // notes read
    QString key, meter, lyrics;
    Beats pickup;
};

QString keyText(const Score &score)
{
    const ScoreKey *key = score.keyAt(Beats());
    if (!key)
        return QStringLiteral("-");
    static const char *names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return QLatin1String(names[key->tonic()]) + (key->minor ? QStringLiteral("m") : QString());
}

void printRow(const Row &row)
{
    std::printf("| %-46s | %5d | %4d | %6.1f %% | %3d of %3d | %3d | %4d of %4d | %-3s | %-4s | %-4s | %s\n",
                row.source.c_str(), row.notes, row.notes - row.onGrid,
                row.onGrid ? 100.0 * row.onTheirBeat / row.onGrid : 100.0, row.drumsRead, row.drumNotes,
                row.drumsOnMelodic, row.kept, row.notes, qPrintable(row.key), qPrintable(row.meter),
                beatsText(row.pickup).c_str(), qPrintable(row.lyrics.left(50)));
}

void printHeader()
{
    // off: notes the source itself puts off the grid (a rolled chord);
    // on beat: of the others, the share read at their own onset; drums:
    // read into a drum part, of the source's channel-10 notes; mel: drum
    // notes left on a melodic part; kept: notes read, of the source's.
    std::printf("| %-46s | %5s | %4s | %8s | %10s | %3s | %12s | %-3s | %-4s | %-4s | %s\n", "source", "notes", "off",
                "on beat", "drums", "mel", "kept", "key", "time", "up", "lyrics");
}

// The row of a score read against what the source meant, then checked.
struct Meant {
    std::multiset<NoteAt> onGrid;  // the notes the source puts on the grid, where it puts them
    int notes = 0;                 // every sounding note
    int drumNotes = 0;             // those on channel 10
};

Row compare(const std::string &source, const Score &score, const Meant &meant, const Expected &expected)
{
    Row row;
    row.source = source;
    row.notes = meant.notes;
    row.onGrid = int(meant.onGrid.size());
    const int drumNotes = meant.drumNotes;
    row.drumNotes = drumNotes;
    // Pitch and onset: the channel a writer gives a part is its own affair.
    std::multiset<std::pair<int, Beats>> read, wanted;
    for (const auto &[channel, pitch, onset] : soundingNotes(score, true))
        read.insert({pitch, onset});
    for (const auto &[channel, pitch, onset] : meant.onGrid)
        wanted.insert({pitch, onset});
    for (auto it = wanted.begin(); it != wanted.end(); it = wanted.upper_bound(*it))
        row.onTheirBeat += int(std::min(wanted.count(*it), read.count(*it)));
    for (const ScorePart &part : score.parts) {
        int count = 0;
        for (const ScoreVoice &voice : part.voices)
            count += int(std::count_if(voice.notes.begin(), voice.notes.end(),
                                       [](const ScoreNote &n) { return !n.isRest() && !n.tiedFromPrevious; }));
        row.kept += count;
        if (part.drums)
            row.drumsRead += count;
        else if (part.channel == 9)
            row.drumsOnMelodic += count;
    }
    row.key = keyText(score);
    row.meter = QStringLiteral("%1/%2").arg(score.timeAt(Beats()).numerator).arg(score.timeAt(Beats()).denominator);
    row.pickup = score.pickup;
    row.lyrics = lyricLine(score);
    printRow(row);

    std::string misplaced;
    for (const auto &note : wanted)
        if (!read.count(note) && misplaced.size() < 400)
            misplaced += " " + std::to_string(note.first) + "@" + beatsText(note.second);
    EXPECT_EQ(row.onTheirBeat, row.onGrid) << "not read where meant:" << misplaced << "\n" << describe(score);
    EXPECT_EQ(row.kept, row.notes);
    EXPECT_EQ(row.drumsRead, row.drumNotes);
    EXPECT_EQ(row.drumsOnMelodic, 0);
    EXPECT_EQ(row.key, expected.key);
    EXPECT_EQ(row.meter, expected.meter);
    EXPECT_EQ(row.pickup, expected.pickup);
    EXPECT_EQ(row.lyrics, expected.lyrics);

    // Written as the 简谱 window writes its text (every part, in the sheet's
    // key) and read back: every melodic note where it was, drums left out.
    Score shown;
    QString why;
    EXPECT_TRUE(scoreAsSheetShows(score, {}, &shown, &why)) << why.toStdString();
    const JianpuReading back = readJianpuText(jianpuText(shown));
    EXPECT_FALSE(back.hasErrors()) << back.firstError().toStdString();
    std::multiset<std::pair<int, Beats>> melody, typed;
    for (const ScorePart &part : shown.parts)
        if (!part.drums)
            for (const ScoreVoice &voice : part.voices)
                for (const ScoreNote &note : voice.notes)
                    if (!note.isRest() && !note.tiedFromPrevious)
                        melody.insert({note.pitch, note.onset});
    for (const auto &[channel, pitch, onset] : soundingNotes(back.score, true))
        typed.insert({pitch, onset});
    EXPECT_EQ(typed, melody) << jianpuText(shown).left(600).toStdString();
    return row;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

Score readMidiAt(const QString &path)
{
    Score score;
    QString why;
    EXPECT_TRUE(readMidiScore(readAll(path), &score, &why)) << why.toStdString();
    return score;
}

// What a MIDI file holds, read by mido, in beats of the file's division.
// A note within 1/48 beat of a sixteenth or triplet eighth is placed there;
// one within 1/16 beat after such a note of its channel is a strummed
// chord's, placed with it; any other is off the grid by its writer's choice
// (a rolled chord played out, a run of 32nds), and so is the rest of its
// beat in its channel: such a beat is on neither grid.
Meant meantByMido(const QString &path)
{
    const QString listing = path + QStringLiteral(".notes");
    QString error;
    EXPECT_TRUE(runPython(QStringLiteral(R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
notes = []
for track in f.tracks:
    now = 0
    for m in track:
        now += m.time
        if m.type == 'note_on' and m.velocity > 0:
            notes.append((now, m.channel, m.note))
with open(sys.argv[2], 'w') as out:
    out.write('%d\n' % f.ticks_per_beat)
    for now, channel, note in sorted(notes):
        out.write('%d %d %d\n' % (channel, note, now))
)"),
                          {path, listing}, &error))
        << error.toStdString();
    QFile file(listing);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const long long division = lines.value(0).toLongLong();
    Meant meant;
    std::vector<NoteAt> placed;
    std::set<std::pair<int, std::int64_t>> offBeats;                    // channel, beat
    std::array<std::optional<std::pair<Beats, Beats>>, 16> lastOnGrid;  // per channel: as played, as placed
    for (qsizetype i = 1; i < lines.size() && division > 0; ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 3)
            continue;
        const int channel = fields[0].toInt() & 15;
        const Beats at(fields[2].toLongLong(), division);
        const Beats sixteenth = at.roundedTo(4), triplet = at.roundedTo(3);
        const Beats nearest =
            std::abs((sixteenth - at).toDouble()) <= std::abs((triplet - at).toDouble()) ? sixteenth : triplet;
        ++meant.notes;
        meant.drumNotes += channel == 9;
        auto &last = lastOnGrid[std::size_t(channel)];
        if (std::abs((nearest - at).toDouble()) <= 1.0 / 48) {
            placed.push_back({channel, fields[1].toInt(), nearest});
            last = std::make_pair(at, nearest);
        } else if (last && (at - last->first).toDouble() <= 1.0 / 16) {
            placed.push_back({channel, fields[1].toInt(), last->second});
        } else {
            offBeats.insert({channel, (at + Beats(1, 24)).floor()});
        }
    }
    for (const auto &note : placed)
        if (!offBeats.count({std::get<0>(note), (std::get<2>(note) + Beats(1, 24)).floor()}))
            meant.onGrid.insert(note);
    return meant;
}

bool have(const char *program)
{
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(60000);
    *error = QString::fromLocal8Bit(process.readAllStandardError());
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct AbcCase {
    const char *name;
    const char *tune;
    Expected expected;
};

}  // namespace

TEST(OtherPrograms, Abc2midiTunes)
{
    if (!have("abc2midi"))
        GTEST_SKIP() << "abc2midi is not installed";
    const std::vector<AbcCase> cases = {
        {"abc2midi: 3/4 in G, upbeat, lyrics",
         "X:1\nT:Upbeat\nM:3/4\nL:1/8\nQ:1/4=100\nK:G\n"
         "D2 | G2 B2 d2 | (3cBA G2 z2 | g4 f2 | g6 |]\n"
         "w: Twin-kle twin-kle lit-tle star how I won-der\n",
         {QStringLiteral("G"), QStringLiteral("3/4"), Beats(1),
          QStringLiteral("Twin-kle twin-kle lit-tle star how I won-der")}},
        {"abc2midi: 6/8 jig in Am at 178, chords, drums",
         "X:2\nT:Jig\nM:6/8\nL:1/8\nQ:1/4=178\nK:Am\n%%MIDI drum dzdd 36 38 42 100 90 70\n%%MIDI drumon\n"
         "\"Am\"[A,CE]3 [A,CE]3 | \"F\"ABc BAG | \"E\"[E,^G,B,]3 e3 | \"Am\"A6 |]\n",
         {QStringLiteral("Am"), QStringLiteral("6/8"), Beats(), QString()}},
        {"abc2midi: 6/8 jig in D, eighth upbeat",
         "X:4\nT:Jig\nM:6/8\nL:1/8\nQ:3/8=100\nK:D\n"
         "A|d2e f2g|a2f d2A|B2c d2B|A3 F2A|d2e f2g|a2f d2f|e2d c2e|d3 d2|]\n",
         {QStringLiteral("D"), QStringLiteral("6/8"), Beats(1, 2), QString()}},
        {"abc2midi: 4/4 reel in G, two-eighth upbeat",
         "X:5\nT:Reel\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\n"
         "GA|B2 AG E2 D2|G4 A2 B2|c2 B2 A2 G2|A6 GA|B2 AG E2 D2|G4 B2 d2|c2 A2 F2 A2|G6|]\n",
         {QStringLiteral("G"), QStringLiteral("4/4"), Beats(1), QString()}},
        {"abc2midi: 4/4 at 72, triplets and dots",
         "X:3\nT:Dots\nM:4/4\nL:1/16\nQ:1/4=72\nK:D\n"
         "A3B c2d2 (3e2f2g2 a4 | b6a2 (3:2:3f4e4d4 | A2B2 c3d e8 |]\n",
         {QStringLiteral("D"), QStringLiteral("4/4"), Beats(), QString()}},
    };
    QTemporaryDir folder;
    printHeader();
    for (const AbcCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString abc = folder.filePath(QStringLiteral("tune.abc"));
        const QString mid = folder.filePath(QStringLiteral("tune.mid"));
        QFile::remove(mid);
        QFile file(abc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.tune);
        file.close();
        QString error;
        ASSERT_TRUE(run(QStringLiteral("abc2midi"), {abc, QStringLiteral("-o"), mid}, &error)) << error.toStdString();
        compare(c.name, readMidiAt(mid), meantByMido(mid), c.expected);
    }
}

namespace {

// A person playing: a melody of sixteenths, eighths, dotted notes and
// triplets over chords and a drum kit, four bars, every start and end off by
// up to `jitter` ms. Written by mido, one track a channel.
struct PlayedNote {
    int channel;
    int pitch;
    Beats onset;
    Beats duration;
};

std::vector<PlayedNote> bandTune()
{
    std::vector<PlayedNote> notes;
    auto melody = [&](Beats at, Beats length, std::initializer_list<int> pitches) {
        for (int pitch : pitches) {
            notes.push_back({0, pitch, at, length});
            at += length;
        }
    };
    for (int half = 0; half < 2; ++half) {
        const Beats bar(8 * half);
        melody(bar, Beats(1, 4), {72, 74, 76, 77});
        melody(bar + Beats(1), Beats(1, 2), {79, 76});
        melody(bar + Beats(2), Beats(1, 3), {81, 79, 77});
        melody(bar + Beats(3), Beats(1), {76});
        melody(bar + Beats(4), Beats(3, 4), {74});
        melody(bar + Beats(19, 4), Beats(1, 4), {76});
        melody(bar + Beats(5), Beats(2, 3), {77, 76, 74});
        melody(bar + Beats(7), Beats(1), {72});
        const int chords[4][3] = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
        for (int c = 0; c < 4; ++c)
            for (int pitch : chords[c])
                notes.push_back({1, pitch, bar + Beats(2 * c), Beats(2)});
        for (int eighth = 0; eighth < 16; ++eighth) {
            const Beats at = bar + Beats(eighth, 2);
            notes.push_back({9, 42, at, Beats(1, 4)});
            if (eighth % 2 == 0)
                notes.push_back({9, eighth % 4 == 0 ? 36 : 38, at, Beats(1, 4)});
        }
    }
    return notes;
}

// Two lines in one channel, as a keyboard plays a two-part invention: the
// upper in eighths and sixteenths, the lower in held notes that the upper
// crosses.
std::vector<PlayedNote> twoLines()
{
    std::vector<PlayedNote> notes;
    const int upper[] = {67, 69, 71, 72, 74, 72, 71, 69};
    for (int bar = 0; bar < 4; ++bar) {
        for (int i = 0; i < 8; ++i)
            notes.push_back({0, upper[(i + bar) % 8], Beats(4 * bar) + Beats(i, 2), Beats(1, 2)});
        notes.push_back({0, 55 - bar, Beats(4 * bar), Beats(3, 2)});
        notes.push_back({0, 50 + bar, Beats(4 * bar) + Beats(3, 2), Beats(1, 4)});
        notes.push_back({0, 52 + bar, Beats(4 * bar) + Beats(7, 4), Beats(9, 4)});
    }
    return notes;
}

struct PlayedCase {
    const char *name;
    std::vector<PlayedNote> notes;
    double bpm;
    int division;
    const char *key;  // mido's key name, empty for none
    Expected expected;
};

bool writeWithMido(const PlayedCase &c, double jitterMs, const QString &path, QString *error)
{
    QJsonArray notes;
    for (const PlayedNote &n : c.notes)
        notes.append(QJsonArray{n.channel, n.pitch, n.onset.toDouble(), n.duration.toDouble()});
    const QJsonObject spec{{QStringLiteral("bpm"), c.bpm},
                           {QStringLiteral("division"), c.division},
                           {QStringLiteral("jitter"), jitterMs},
                           {QStringLiteral("key"), QLatin1String(c.key)},
                           {QStringLiteral("notes"), notes}};
    const QString specPath = path + QStringLiteral(".json");
    QFile file(specPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(spec).toJson());
    file.close();
    return runPython(QStringLiteral(R"(
import json, random, sys, mido
spec = json.load(open(sys.argv[1]))
out = sys.argv[2]
rng = random.Random(7)
division, bpm, jitter = spec['division'], spec['bpm'], spec['jitter']
def tick(beats, wobble=True):
    ms = beats * 60000.0 / bpm + (rng.uniform(-jitter, jitter) if wobble else 0)
    return max(0, round(ms * bpm / 60000.0 * division))
f = mido.MidiFile(type=1, ticks_per_beat=division)
meta = mido.MidiTrack()
meta.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=0))
meta.append(mido.MetaMessage('time_signature', numerator=4, denominator=4, time=0))
if spec['key']:
    meta.append(mido.MetaMessage('key_signature', key=spec['key'], time=0))
f.tracks.append(meta)
for channel in sorted({n[0] for n in spec['notes']}):
    events = []
    for ch, pitch, onset, duration in spec['notes']:
        if ch != channel:
            continue
        start = tick(onset)
        end = max(start + 1, tick(onset + duration * 0.9))
        events.append((start, 1, mido.Message('note_on', channel=ch, note=pitch, velocity=90)))
        events.append((end, 0, mido.Message('note_off', channel=ch, note=pitch, velocity=0)))
    events.sort(key=lambda e: (e[0], e[1]))
    track = mido.MidiTrack()
    if channel != 9:
        track.append(mido.Message('program_change', channel=channel, program=channel * 24, time=0))
    now = 0
    for at, _, message in events:
        track.append(message.copy(time=at - now))
        now = at
    f.tracks.append(track)
f.save(out)
)"),
                     {specPath, path}, error);
}

}  // namespace

TEST(OtherPrograms, MidoPlayedOffTheClock)
{
    const std::vector<PlayedCase> cases = {
        {"mido: band at 72, 480 ticks",
         bandTune(),
         72,
         480,
         "Am",
         {QStringLiteral("Am"), QStringLiteral("4/4"), Beats(), {}}},
        {"mido: band at 100, 96 ticks",
         bandTune(),
         100,
         96,
         "Am",
         {QStringLiteral("Am"), QStringLiteral("4/4"), Beats(), {}}},
        {"mido: band at 178, 960 ticks",
         bandTune(),
         178,
         960,
         "",
         {QStringLiteral("-"), QStringLiteral("4/4"), Beats(), {}}},
        {"mido: two lines at 84, 384 ticks",
         twoLines(),
         84,
         384,
         "G",
         {QStringLiteral("G"), QStringLiteral("4/4"), Beats(), {}}},
    };
    QTemporaryDir folder;
    printHeader();
    for (const PlayedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("played.mid"));
        QString error;
        // 12 ms either way: a careful player; at 178 bpm a sixteenth and a
        // triplet eighth are 28 ms apart.
        ASSERT_TRUE(writeWithMido(c, 12, path, &error)) << error.toStdString();
        Meant meant;
        for (const PlayedNote &n : c.notes) {
            meant.onGrid.insert({n.channel, n.pitch, n.onset});
            ++meant.notes;
            meant.drumNotes += n.channel == 9;
        }
        const Score score = readMidiAt(path);
        compare(c.name, score, meant, c.expected);
        // A note on a triplet eighth is marked as a triplet, for the sheet's 3.
        for (const ScorePart &part : score.parts)
            for (const ScoreVoice &voice : part.voices)
                for (const ScoreNote &note : voice.notes)
                    EXPECT_EQ(note.tupletActual, note.onset.den() % 3 == 0 || note.duration.den() % 3 == 0 ? 3 : 1)
                        << beatsText(note.onset) << "+" << beatsText(note.duration);
        if (c.notes.size() == twoLines().size()) {
            // The upper line is the melody voice, the lower one the next.
            ASSERT_GE(score.parts.at(0).voices.size(), 2u) << describe(score);
            for (const ScoreNote &note : score.parts[0].voices[0].notes)
                EXPECT_GE(note.pitch, 67) << describe(score);
        }
    }
}

namespace {

struct Conversion {
    QString in;
    QString out;
    std::unique_ptr<QProcess> process;
};

// MuseScore 3 run headless, `mscore3 -o OUT IN` (by OUT's extension), all at
// once: each run is mostly start-up.
bool museScore(std::vector<Conversion> &conversions, QString *error)
{
    for (Conversion &c : conversions) {
        // Each run keeps its settings and caches beside its output, away from
        // the user's and from the other runs.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString home = c.out + QStringLiteral(".home");
        QDir().mkpath(home);
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QLatin1String(variable), home);
        c.process = std::make_unique<QProcess>();
        c.process->setProcessEnvironment(environment);
        c.process->start(QStringLiteral("mscore3"), {QStringLiteral("-o"), c.out, c.in});
    }
    bool ok = true;
    for (Conversion &c : conversions) {
        const bool ended = c.process->waitForFinished(60000);
        if (!ended || c.process->exitCode() != 0 || !QFileInfo::exists(c.out)) {
            *error += c.out + QStringLiteral(": ") + QString::fromLocal8Bit(c.process->readAllStandardError());
            ok = false;
        }
    }
    return ok;
}

Score readMusicXmlAt(const QString &path)
{
    Score score;
    QString why;
    const bool compressed = path.endsWith(QLatin1String(".mxl"));
    EXPECT_TRUE(compressed ? readCompressedMusicXml(readAll(path), &score, &why)
                           : readMusicXml(readAll(path), &score, &why))
        << path.toStdString() << ": " << why.toStdString();
    return score;
}

struct MuseScoreCase {
    QString path;
    Expected expected;  // of the score; its MIDI file has no lyrics
};

}  // namespace

TEST(OtherPrograms, MuseScoreExports)
{
    if (!have("mscore3"))
        GTEST_SKIP() << "MuseScore 3 is not installed";
    QTemporaryDir folder;
    // Ours, less its grace note (MuseScore plays one, a score does not).
    QByteArray ours = readAll(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml"));
    const qsizetype grace = ours.indexOf("<note><grace/>");
    ours.remove(grace, ours.indexOf("</note>", grace) + 7 - grace);
    const QString oursPath = folder.filePath(QStringLiteral("features.musicxml"));
    {
        QFile file(oursPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ours);
    }
    std::vector<MuseScoreCase> cases = {
        {oursPath, {QStringLiteral("G"), QStringLiteral("3/4"), Beats(1), QStringLiteral("Hap-py")}}};
    const QString demos = QStringLiteral("/usr/share/mscore3-3.2/demos/");
    if (QFileInfo::exists(demos + QStringLiteral("Reunion.mscz"))) {
        cases.push_back(
            {demos + QStringLiteral("Reunion.mscz"), {QStringLiteral("F"), QStringLiteral("4/4"), Beats(2), {}}});
        cases.push_back({demos + QStringLiteral("Unclaimed_Gift.mscx"),
                         {QStringLiteral("Eb"), QStringLiteral("4/4"), Beats(3, 2), {}}});
        cases.push_back(
            {demos + QStringLiteral("Fugue_1.mscx"), {QStringLiteral("F"), QStringLiteral("4/4"), Beats(), {}}});
    }
    std::vector<Conversion> conversions;
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (const char *suffix : {".musicxml", ".mxl", ".mid"})
            conversions.push_back({cases[i].path, folder.filePath(QString::number(i) + QLatin1String(suffix)), {}});
    QString error;
    ASSERT_TRUE(museScore(conversions, &error)) << error.toStdString();

    printHeader();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MuseScoreCase &c = cases[i];
        const std::string name = QFileInfo(c.path).fileName().toStdString();
        SCOPED_TRACE(name);
        // The score as MuseScore writes it, plain and compressed alike.
        const Score written = readMusicXmlAt(folder.filePath(QString::number(i) + QStringLiteral(".musicxml")));
        EXPECT_EQ(readMusicXmlAt(folder.filePath(QString::number(i) + QStringLiteral(".mxl"))), written);
        EXPECT_EQ(keyText(written), c.expected.key);
        EXPECT_EQ(written.pickup, c.expected.pickup);
        EXPECT_EQ(lyricLine(written), c.expected.lyrics);
        // Its MIDI file read on the file's own beats.
        const QString mid = folder.filePath(QString::number(i) + QStringLiteral(".mid"));
        Expected fromMidi = c.expected;
        fromMidi.lyrics.clear();
        compare("MuseScore MIDI: " + name, readMidiAt(mid), meantByMido(mid), fromMidi);
    }
}
