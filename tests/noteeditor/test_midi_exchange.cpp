// The note editor's songs as Standard MIDI Files: what playback sends and
// what an independent reader (midicsv) finds in the exported file agree;
// files written by other tools (mido, csvmidi) import as the editor's
// tracks; damaged files are refused and change nothing.
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteDocument.h"
#include "noteeditor/NoteExport.h"
#include "noteeditor/NotePlayback.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiFile.h"

#include "CaptureMidi.h"
#include "MidiFileTools.h"
#include "RecordingPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace velorin;
using namespace velorin::test;

namespace {

// Row 0 is key 127, so rows grow as pitch falls: key 60 is row 67. The same subtraction turns a
// row back into a key.
int row(int key)
{
    return 127 - key;
}

// What the editor's playback sends for the song, with times from the first
// column, as a live Play on the step timer would.
std::vector<FileMessage> played(const NoteSong &song)
{
    // Both must exist before the playback that works on them and stay alive until it is gone,
    // which the order of these declarations ensures.
    CaptureMidi capture;
    ManualStepTimer timer;
    NotePlayback playback(capture, timer, song);
    // The device has to be open before play(). EXPECT is used because this function returns a
    // value and so cannot use ASSERT.
    EXPECT_EQ(playback.openDevice(0), MidiOk);
    const int columnMs = playback.columnMs();
    EXPECT_TRUE(playback.play(0));
    // Time moves by one column per turn until the playback stops by itself at the end of the song,
    // so no step count has to be known here.
    while (playback.isPlaying())
        timer.advance(columnMs);
    std::vector<FileMessage> messages;
    // Only messages sent with a due time belong to the song's timeline. Playback puts the first
    // column one column length after the clock's zero; taking columnMs off makes column 0 start at
    // 0 ms, as it does in the file.
    for (const TimedMessage &m : capture.timedMessages())
        if (m.dueGiven)
            messages.push_back({double(std::chrono::duration_cast<std::chrono::milliseconds>(m.due.time_since_epoch()).count() - columnMs),
                                m.message});
    return messages;
}

// Notes chosen to cover the awkward places: a note of one column, a change of instrument, the same
// key struck again without a gap and a note reaching the last column. Last columns are inclusive.
// Only tracks 0, 2 and 7 are used, so that the tests can tell track numbers from mere positions.
std::unique_ptr<NoteSong> sampleSong(int tempo)
{
    auto song = std::make_unique<NoteSong>();
    song->setTempo(tempo);
    song->drawNote(0, row(60), 0, 3, 0);
    song->drawNote(0, row(62), 4, 4, 0);
    song->drawNote(0, row(64), 5, 9, 40);   // instrument change on the track
    song->drawNote(0, row(64), 10, 11, 40); // the same key again, right after
    song->drawNote(2, row(48), 2, 20, 33);
    song->drawNote(7, row(36), 1, 1, 0);
    song->drawNote(7, row(38), 999, 1000, 0);  // to the grid's end
    return song;
}

}  // namespace

TEST(NoteMidiExport, FileReadByMidicsvHoldsWhatPlaybackSends)
{
    QTemporaryDir folder;
    // Slowest and fastest tempo, the default, and 137, whose column length is that of another
    // tempo.
    for (const int tempo : {20, 120, 137, 300}) {
        SCOPED_TRACE(tempo);
        const auto song = sampleSong(tempo);
        const QString path = folder.filePath(QStringLiteral("song%1.mid").arg(tempo));
        QString why;
        ASSERT_TRUE(writeMidiFile(noteSongTimeline(*song), path, &why)) << why.toStdString();
        const MidicsvFile file = readWithMidicsv(path);
        ASSERT_TRUE(file.ok) << file.error.toStdString();
        // Format 1 keeps several tracks that play together, which lets each editor track stay
        // separate.
        EXPECT_EQ(file.format, 1);
        // One column lasts exactly ColumnMs at the file's tempo: a quarter is four columns.
        ASSERT_EQ(file.tempos.size(), 1u);
        // Microseconds per quarter: four columns of columnMs, times 1000. Tempo 137 has columns of
        // 111 ms, so the file says 444000 and not the 437956 that 137 beats a minute would give.
        // Written the second way, the notes would drift away from playback.
        EXPECT_EQ(file.tempos[0], 4000 * NoteSong::columnMs(tempo));
        // Length of one tick in milliseconds. File times are whole ticks, so they may differ from
        // playback by up to this much.
        const double tick = double(file.tempos[0]) / file.division / 1000.0;
        EXPECT_TRUE(sameOnEveryChannel(played(*song), file.messages, tick));
        // The last note starts at column 999 and ends with column 1000.
        const FileMessage &last = file.messages.back();
        // Status in the low byte, key in the next: 0x87 is note off on channel 7, here for key 38
        // with velocity 0.
        EXPECT_EQ(last.message, 0x87u + (38u << 8));
        // Column 1000 is the 1001st, and the note lasts to its end.
        EXPECT_NEAR(last.ms, 1001.0 * NoteSong::columnMs(tempo), tick);
    }
}

// The first file track carries no channel messages, and the others keep the channel of their
// editor track: 0, 2 and 7, with nothing written for the five empty ones. The instrument is set up
// before any note, bank select (controllers 0 and 32) first, because a bank takes effect only with
// the program change after it.
TEST(NoteMidiExport, OneTrackPerEditorTrackThatHoldsNotes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tracks.mid"));
    ASSERT_TRUE(writeMidiFile(noteSongTimeline(*sampleSong(120)), path));
    QString error;
    // The checks are Python asserts; one that fails ends the script with an exception, and what it
    // was comparing is in the message.
    ASSERT_TRUE(runPython(QStringLiteral(R"(
import mido, sys
m = mido.MidiFile(sys.argv[1])
assert m.type == 1, m.type
channels = [sorted({x.channel for x in t if not x.is_meta}) for t in m.tracks]
assert channels == [[], [0], [2], [7]], channels
first = [x for x in m.tracks[1] if not x.is_meta][:3]
assert [(x.type, getattr(x, 'control', None)) for x in first] == [('control_change', 0), ('control_change', 32), ('program_change', None)], first
)"),
                          {path}, &error))
        << error.toStdString();
}

namespace {

// A file made by a short Python script, and what the import must make of it.
struct ImportCase {
    const char *name;
    const char *python;  // writes sys.argv[1]
    // The tempo the song must have afterwards; scripts that set none expect 120, the default of
    // the MIDI standard.
    int tempo;
    // (track, column, key, last column) expected; checked in that track.
    std::vector<std::array<int, 4>> notes;
    QString dropped;  // a part the sentence names, empty: nothing dropped
};

}  // namespace

TEST(NoteMidiImport, FilesFromMidoBecomeEditorTracks)
{
    const std::vector<ImportCase> cases = {
        {"type 0, running status, division 96",
         R"(
import mido, sys
m = mido.MidiFile(type=0, ticks_per_beat=96); t = mido.MidiTrack(); m.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(90)))
for i, key in enumerate([60, 62, 64]):
    t.append(mido.Message('note_on', note=key, velocity=80, time=0 if i == 0 else 48))
    t.append(mido.Message('note_on', note=key, velocity=0, time=48))
m.save(sys.argv[1])
)",
         // Columns of 166 ms (tempo 90): a quarter is four columns and a bit.
         90, {{0, 0, 60, 1}, {0, 4, 62, 5}, {0, 8, 64, 9}}, {}},
        {"type 1, several tempos: the first is the song's, columns follow the beats",
         R"(
import mido, sys
m = mido.MidiFile(type=1, ticks_per_beat=480)
c = mido.MidiTrack(); m.tracks.append(c)
c.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(60)))
c.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(120), time=480))
t = mido.MidiTrack(); m.tracks.append(t)
t.append(mido.Message('program_change', channel=3, program=19))
t.append(mido.Message('note_on', channel=3, note=70, velocity=99, time=960))
t.append(mido.Message('note_off', channel=3, note=70, time=480))
m.save(sys.argv[1])
)",
         // A column is a sixteenth of the file's beat: the note on beat 2 is
         // column 8, a beat long, whatever the tempo there; the change is said.
         60, {{0, 8, 70, 11}}, QStringLiteral("1 处速度变化")},
        {"channel 10 is no track; a ninth channel takes the columns left free",
         R"(
import mido, sys
m = mido.MidiFile(type=1, ticks_per_beat=120)
for ch in range(10):
    t = mido.MidiTrack(); m.tracks.append(t)
    for i in range(ch + 1):
        t.append(mido.Message('note_on', channel=ch, note=40 + ch, velocity=90, time=0 if i == 0 else 30))
        t.append(mido.Message('note_off', channel=ch, note=40 + ch, time=30))
m.save(sys.argv[1])
)",
         // Channels 0..7 take the tracks; channel 8's first note finds none
         // free, its later ones the first track that is; the drums of
         // channel 10 are on none.
         120, {{0, 0, 40, 0}, {7, 0, 47, 0}, {0, 2, 48, 2}, {0, 16, 48, 16}}, QStringLiteral("1 个同时发声")},
        {"notes past the grid are dropped, one cut at its end",
         R"(
import mido, sys
m = mido.MidiFile(type=0, ticks_per_beat=4); t = mido.MidiTrack(); m.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(150)))
t.append(mido.Message('note_on', note=50, velocity=90, time=999))
t.append(mido.Message('note_off', note=50, time=10))
t.append(mido.Message('note_on', note=52, velocity=90, time=0))
t.append(mido.Message('note_off', note=52, time=1))
m.save(sys.argv[1])
)",
         // 150 bpm, 4 ticks a quarter: a tick is a column (100 ms).
         150, {{0, 999, 50, 1000}}, QStringLiteral("超出第 1000 列")},
        {"overlapping notes of a channel spread over tracks, a chord's top on the first",
         R"(
import mido, sys
m = mido.MidiFile(type=0, ticks_per_beat=4); t = mido.MidiTrack(); m.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(150)))
t.append(mido.Message('note_on', note=60, velocity=90, time=0))
t.append(mido.Message('note_on', note=67, velocity=90, time=4))
t.append(mido.Message('note_off', note=60, time=4))
t.append(mido.Message('note_off', note=67, time=4))
t.append(mido.Message('note_on', note=72, velocity=90, time=0))
t.append(mido.Message('note_on', note=74, velocity=90, time=0))
t.append(mido.Message('note_off', note=72, time=2))
t.append(mido.Message('note_off', note=74, time=0))
m.save(sys.argv[1])
)",
         // The top line (60, then 67 over it, then the chord's top) is the melody, on track 0.
         150, {{1, 0, 60, 7}, {0, 4, 67, 11}, {0, 12, 74, 13}, {1, 12, 72, 13}}, {}},
        {"an unknown chunk between the tracks is passed over",
         R"(
import mido, sys, struct
m = mido.MidiFile(type=1, ticks_per_beat=96)
for ch in (0, 1):
    t = mido.MidiTrack(); m.tracks.append(t)
    t.append(mido.Message('note_on', channel=ch, note=60 + ch, velocity=90, time=0))
    t.append(mido.Message('note_off', channel=ch, note=60 + ch, time=96))
m.save(sys.argv[1])
data = open(sys.argv[1], 'rb').read()
at = 14 + 8 + struct.unpack('>I', data[18:22])[0]
junk = b'XTRA' + struct.pack('>I', 5) + b'hello'
open(sys.argv[1], 'wb').write(data[:at] + junk + data[at:])
)",
         120, {{0, 0, 60, 3}, {1, 0, 61, 3}}, {}},
    };
    QTemporaryDir folder;
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("case.mid"));
        QString error;
        ASSERT_TRUE(runPython(QString::fromUtf8(c.python), {path}, &error)) << error.toStdString();
        auto song = std::make_unique<NoteSong>();
        const MidiImportResult result = importMidiFile(path, *song);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(song->tempo(), c.tempo);
        EXPECT_TRUE(song->isWellFormed());
        for (const auto &[track, column, key, last] : c.notes) {
            int first = -1, end = -1;
            ASSERT_TRUE(song->noteSpan(track, column, &first, &end)) << "track " << track << " column " << column;
            EXPECT_EQ(song->note(column, track), row(key)) << "track " << track << " column " << column;
            EXPECT_EQ(first, column);
            EXPECT_EQ(end, last) << "track " << track << " column " << column;
        }
        if (c.dropped.isEmpty())
            EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.toStdString();
        else
            EXPECT_TRUE(result.dropped.contains(c.dropped)) << result.dropped.toStdString();
    }
}

// A quarter of 150000 microseconds is 60000000 / 150000 = 400 beats a minute. The second note is
// ended by a note on with velocity 0, which MIDI treats as a note off.
TEST(NoteMidiImport, CsvmidiFileWithClampedTempoImports)
{
    // 400 bpm is past the editor's 300; csvmidi writes its own bytes.
    const QString csv = QStringLiteral(
        "0, 0, Header, 1, 2, 240\n"
        "1, 0, Start_track\n1, 0, Tempo, 150000\n1, 0, End_track\n"
        "2, 0, Start_track\n"
        "2, 0, Note_on_c, 5, 64, 100\n2, 60, Note_off_c, 5, 64, 0\n"
        "2, 60, Note_on_c, 5, 65, 100\n2, 120, Note_on_c, 5, 65, 0\n"
        "2, 120, End_track\n0, 0, End_of_file\n");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("csv.mid"));
    QString error;
    ASSERT_TRUE(writeWithCsvmidi(csv, path, &error)) << error.toStdString();
    auto song = std::make_unique<NoteSong>();
    const MidiImportResult result = importMidiFile(path, *song);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // A tempo out of range is brought to the nearest limit; the file is not refused for it.
    EXPECT_EQ(song->tempo(), NoteGreatestTempo);
    // 60 ticks of 240 at 400 bpm = 37.5 ms: both notes round into column 0
    // and 1 ... one column each at least.
    EXPECT_EQ(song->note(0, 0), row(64));
    EXPECT_EQ(song->note(1, 0), row(65));
}

TEST(NoteMidiImport, ExportedSongComesBackTheSame)
{
    const auto song = sampleSong(137);
    // Export and import meet in memory here, without a file or another program between them.
    const QByteArray bytes = midiFileBytes(noteSongTimeline(*song));
    auto back = std::make_unique<NoteSong>();
    const MidiImportResult result = importMidi(bytes, *back);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Everything in the song came from the editor's own grid, so nothing may be cut or dropped on
    // the way back.
    EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.toStdString();
    // Tempo 137 has the columns of 135 (111 ms), which the file keeps.
    EXPECT_EQ(NoteSong::columnMs(back->tempo()), NoteSong::columnMs(137));
    // Tracks come back in channel order: editor tracks 0, 2 and 7 become 0, 1, 2.
    EXPECT_EQ(back->columns(0, 100).notes.size(), song->columns(0, 100).notes.size());
    // Compares every column, including the empty ones, so a note that has moved, grown or shrunk
    // by a single column is found.
    for (int column = 0; column <= NoteLastColumn; ++column) {
        EXPECT_EQ(back->note(column, 0), song->note(column, 0)) << column;
        // Multiplying by the comparison makes the program 0 wherever no note sounds. The
        // instrument of an empty column is not in the file, so it cannot come back and must not
        // count as a difference.
        EXPECT_EQ(back->program(column, 0) * (back->note(column, 0) >= 0), song->program(column, 0) * (song->note(column, 0) >= 0)) << column;
        EXPECT_EQ(back->note(column, 1), song->note(column, 2)) << column;
        EXPECT_EQ(back->note(column, 2), song->note(column, 7)) << column;
    }
}

TEST(NoteMidiImport, DamagedFilesAreRefusedAndTheOpenSongStays)
{
    // The damaged files are made from this valid one, so that each is refused for its own damage.
    const QByteArray good = midiFileBytes(noteSongTimeline(*sampleSong(120)));
    ASSERT_FALSE(good.isEmpty());
    QByteArray wrongLength = good;
    wrongLength[21] = char(0x7F);  // the first track claims far more bytes than there are
    // Offsets follow the file layout. The header chunk is 14 bytes, with the number of tracks in
    // bytes 10 and 11; writing 9 there promises more tracks than the four that follow. The last
    // three bytes are the end-of-track event FF 2F 00. The two-byte literal is given its length
    // because it starts with a zero byte, which would otherwise end the string.
    const std::vector<std::pair<const char *, QByteArray>> damaged = {
        {"empty", {}},
        {"not a MIDI file", QByteArray("RIFF....WAVEfmt ")},
        {"header only", good.left(14)},
        {"cut in a track", good.left(good.size() / 2)},
        {"track longer than the file", wrongLength},
        {"no notes", midiFileBytes(MidiTimeline{})},
        // A data byte with its top bit set (a program of 0xAF).
        {"data byte out of range", QByteArray::fromBase64("TVRoZAAAAAYAAAABAGBNVHJrAAAAHgD/UQMKLCswkDxQMDwAMMGvz8EAMEBQMEAAAP8vAA==")},
        {"no end of track", good.left(good.size() - 3)},
        {"more tracks declared than held", good.left(10) + QByteArray("\x00\x09", 2) + good.mid(12)},
    };
    for (const auto &[name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // A song with notes and an unusual tempo, so that clearing it or resetting its tempo
        // before the refusal would show.
        auto song = sampleSong(99);
        const NoteColumns before = song->columns(0, NoteLastColumn);
        const MidiImportResult result = importMidi(bytes, *song);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        // The import must find the whole file good before it touches the song; a partly replaced
        // song would differ here.
        EXPECT_EQ(song->columns(0, NoteLastColumn), before);
        EXPECT_EQ(song->tempo(), 99);
    }
}

TEST(NoteMidiImport, DocumentImportIsUnnamedUnsavedAndSaysWhatWasDropped)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("past.mid"));
    QString error;
    ASSERT_TRUE(runPython(QStringLiteral(R"(
import mido, sys
m = mido.MidiFile(type=0, ticks_per_beat=4); t = mido.MidiTrack(); m.tracks.append(t)
t.append(mido.Message('note_on', note=60, velocity=90, time=0))
t.append(mido.Message('note_off', note=60, time=4))
t.append(mido.Message('note_on', note=61, velocity=90, time=9000))
t.append(mido.Message('note_off', note=61, time=4))
m.save(sys.argv[1])
)"),
                          {path}, &error))
        << error.toStdString();
    auto song = std::make_unique<NoteSong>();
    RecordingPrompts prompts;
    NoteDocument document(*song, prompts);
    // Prompts are answered from queues, so the file has to be waiting before importMidi() asks for
    // one.
    prompts.chosenFiles.push_back(path);
    ASSERT_TRUE(document.importMidi());
    // An imported song has no file of its own: the empty path keeps a save from writing over the
    // MIDI file, and the dirty flag marks it as not yet kept.
    EXPECT_TRUE(document.path().isEmpty());
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(song->note(0, 0), row(60));
    // The document had no changes before the import, so there was no question about them and the
    // single message is the one about the dropped note.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("1 个超出第 1000 列的音符"))) << prompts.messages[0].text.toStdString();

    // A damaged file: said, and the imported song stays.
    const QString broken = folder.filePath(QStringLiteral("broken.mid"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 22 is given because the data contains zero bytes. Header: format 1, two tracks,
    // 96 ticks a quarter; then a track that claims 256 bytes while none follow.
    file.write("MThd\0\0\0\6\0\1\0\2\0\x60MTrk\0\0\1\0", 22);
    file.close();
    // The import before left unsaved changes, so the next one first asks about them; without this
    // answer it would never reach the broken file.
    prompts.answers.push_back(Prompts::Discard);
    prompts.chosenFiles.push_back(broken);
    EXPECT_FALSE(document.importMidi());
    // Agreeing to discard does not empty the song: it is replaced only when the new file could be
    // read.
    EXPECT_EQ(song->note(0, 0), row(60));
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("当前乐曲没有改变"))) << prompts.messages.back().text.toStdString();

    // Opened by name (the command line, a drop), a MIDI file is imported too:
    // one question about the unsaved import, and still no name to save over.
    ASSERT_TRUE(document.isDirty());
    prompts.answers.push_back(Prompts::Discard);
    // Counted just before opening, because the earlier prompts stay in the list.
    const size_t asked = prompts.messages.size();
    ASSERT_TRUE(document.openFile(path));
    EXPECT_EQ(prompts.messages.size(), asked + 2) << "one question, then what was dropped";
    EXPECT_EQ(song->note(0, 0), row(60));
    EXPECT_TRUE(document.path().isEmpty());
}
