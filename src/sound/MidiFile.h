#pragma once
// Standard MIDI Files: a timeline of short messages (what a sequencer sends,
// with the millisecond each one is due) written as a type 1 file in one
// pass, and any file (type 0, 1 or 2, any division and tempo map) read
// back as notes with their times in seconds by a reader of our own, which
// refuses a damaged file whole.
//
// The file's clock is chosen so one tick is one millisecond: a quarter note
// is four steps (a step being a note editor column, a drum step or a stage
// tick), the division 4 * stepMs ticks and the tempo 4 * stepMs ms. A
// timeline's times then land on ticks exactly, and a reader shows the steps
// as sixteenths.

#include "core/FileTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace velorin {

struct MidiTimelineEvent {
    std::int64_t ms = 0;          // from the start of the piece
    std::uint32_t message = 0;    // status + data1 * 256 + data2 * 65536
    bool operator==(const MidiTimelineEvent &) const = default;
};

struct MidiTimeline {
    int stepMs = 125;                       // one sixteenth
    std::vector<MidiTimelineEvent> events;  // in time order
    std::int64_t endMs = 0;                 // where the piece ends (at least the last event)
};

// The file's bytes: a tempo track, then one track per channel that has any
// event, in channel order, each event at its millisecond; time grows with
// the events alone. Empty with *why set when the file cannot hold the
// timeline (a step outside 1..8191 ms, a message before the start, more than
// 74 hours).
QByteArray midiFileBytes(const MidiTimeline &timeline, QString *why = nullptr);
// The same written to path through a temporary file beside it (a failed or
// killed write leaves what was there).
bool writeMidiFile(const MidiTimeline &timeline, const QString &path, QString *why = nullptr);

// A file read back: its notes with times from the tempo map.
struct MidiFileNote {
    int channel = 0;
    int key = 0;
    int velocity = 0;
    int program = 0;      // the channel's program when the note started
    double start = 0;     // seconds
    double end = 0;       // seconds; the note-off (or the file's end when none came)
};
struct MidiFileContents {
    int format = 0;
    int trackCount = 0;
    double firstTempoBpm = 120;  // quarter notes per minute at the start
    std::vector<MidiFileNote> notes;  // by start time
};
// Reads a whole file. False with *why (in the program's words) when the
// bytes are no Standard MIDI File or are damaged; nothing is half read.
bool readMidiFile(const QByteArray &bytes, MidiFileContents *contents, QString *why);

// A file's events as stored, in ticks, for readers that place music by the
// file's own beats: channel messages, and the meta events of texts (0x01 to
// 0x07: text, copyright, track name, instrument, lyric, marker, cue), tempo
// (0x51), time signature (0x58) and key signature (0x59). The same checks as
// readMidiFile: a damaged file gives nothing.
struct MidiFileEvent {
    qint64 tick = 0;
    int track = 0;
    std::uint32_t message = 0;  // a channel message as in MidiTimelineEvent; 0 for a meta event
    int meta = -1;              // a meta event's type
    QByteArray data = {};       // a meta event's bytes
};
struct MidiFileEvents {
    int format = 0;
    int trackCount = 0;
    int division = 0;  // as the header gives it: ticks a quarter, or SMPTE when bit 15 is set
    std::vector<MidiFileEvent> events;  // by tick, then track, then file order
};
bool readMidiFileEvents(const QByteArray &bytes, MidiFileEvents *contents, QString *why);

// A MIDI file by its name (.mid or .midi, either case), and the file
// dialogs' filter for one: the file-type table's row.
bool isMidiFilePath(const QString &path);
inline QString midiFileFilter() { return fileTypeFor(FileContent::MidiFile).dialogFilter(); }

// Files larger than this are refused before parsing: a song for eight
// monophonic tracks of 1001 columns is tiny beside it.
inline constexpr qint64 MidiFileLargest = 8 * 1024 * 1024;

}  // namespace velorin
