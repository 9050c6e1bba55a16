#pragma once
// The command line's conversions, run without a window and without the
// running program: --export IN OUT writes a song, a drum song or a saved
// performance in the format OUT's extension names; --import IN.mid OUT.did
// makes a note editor song of a MIDI file. Whatever fails leaves no OUT
// behind (an OUT that was there stays as it was).

#include "core/FileTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velorin {

class NoteSong;
class DrumSong;
class Score;
struct MidiTimeline;

// What --export read: the input's content with what it holds. `timeline` is
// what its playback sends; noteSong is set for a note editor song only.
// `path` opens the input (for a writer that reads it again).
struct ExportInput {
    FileContent content = FileContent::NoteSong;
    QString path;
    const NoteSong *noteSong = nullptr;
    // What its playback sends; null for a MIDI file or a MusicXML score,
    // which go to sheets and MusicXML only.
    const MidiTimeline *timeline = nullptr;
    const Score *score = nullptr;  // the input as a score, titled by its file's name
};

struct ConversionResult {
    bool ok = false;
    QString message;  // for standard error when not ok (without "velorin: ")
};

// The writer of one content --export writes; the file-type table says which
// suffixes are that content's.
struct OutputFormat {
    FileContent content;
    std::function<bool(const ExportInput &input, const QString &out, QString *why)> write;
};

// Input and output by their rows in the file-type table: IN one that
// --export reads (.did, .bcf, .tnr, .mid, .musicxml, .xml, .mxl, .jianpu), OUT one it writes and has a
// writer for: MIDI files, audio, MusicXML, jianpu text and songs (.did) here, or one of `more` (formats of the window
// layers, which this library cannot link). An OUT that is IN, through any
// link, is refused. Names are as the system gave them (see NativeName.h).
ConversionResult exportFile(const QString &in, const QString &out, const std::vector<OutputFormat> &more = {});
ConversionResult importFile(const QString &in, const QString &out);

}  // namespace velorin
