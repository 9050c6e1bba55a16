#pragma once
// A Standard MIDI File or a MusicXML score made into a note editor song,
// through the score (see ScoreImport.h): the first tempo (kept within
// 20..300), a column a sixteenth of the file's beat, chords spread over
// tracks, and the drum part as a drum machine song beside it.

#include "drummachine/ModBeatCell.h"
#include "noteeditor/NoteSong.h"

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

namespace velorin {

struct MidiImportResult {
    bool ok = false;
    QString error;    // when refused: why, in the program's words
    QString dropped;  // one sentence on what did not fit; empty when everything did
    // The file's drum part as a drum machine song, for the caller to write
    // beside the song (writeImportedDrums); empty when it has no drums.
    std::optional<SongData> drums;
    int drumHits = 0;
    QString drumSongPath;  // where writeImportedDrums put it
    // The file as read, for the sheet of the song while it is as imported.
    std::shared_ptr<const class Score> score;
};

// Fills `into` (cleared first) only when the file reads; else leaves it alone.
MidiImportResult importMidi(const QByteArray &bytes, NoteSong &into);
// The same from a file.
MidiImportResult importMidiFile(const QString &path, NoteSong &into);
// Any file an import reads, by its row in the file-type table (MIDI files,
// MusicXML, compressed MusicXML and jianpu text); a file of no known type is offered to the MIDI reader, which
// says why it cannot read it. The type is typeName's when given (the name
// the user gave, where `path` is another way to the file), else path's.
MidiImportResult importSongFile(const QString &path, NoteSong &into, const QString &typeName = {});

}  // namespace velorin
