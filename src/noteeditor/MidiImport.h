#pragma once
// A Standard MIDI File made into a note editor song: the file's first tempo
// (kept within 20..300), each note at the column nearest its start and at
// least one column long, up to eight tracks from the eight busiest channels
// (percussion too), and in a track whose notes overlap the later start wins
// (the editor's tracks are monophonic).

#include "noteeditor/NoteSong.h"

#include <QByteArray>
#include <QString>

namespace velorin {

struct MidiImportResult {
    bool ok = false;
    QString error;    // when refused: why, in the program's words
    QString dropped;  // one sentence on what did not fit; empty when everything did
};

// Fills `into` (cleared first) only when the file reads; else leaves it alone.
MidiImportResult importMidi(const QByteArray &bytes, NoteSong &into);
// The same from a file.
MidiImportResult importMidiFile(const QString &path, NoteSong &into);
// Any file an import reads, by its row in the file-type table (a MIDI file
// so far); a file of no known type is offered to the MIDI reader, which
// says why it cannot read it. The type is typeName's when given (the name
// the user gave, where `path` is another way to the file), else path's.
MidiImportResult importSongFile(const QString &path, NoteSong &into, const QString &typeName = {});

}  // namespace velorin
