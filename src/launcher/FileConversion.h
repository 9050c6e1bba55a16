#pragma once
// The command line's conversions, run without a window and without the
// running program: --export IN OUT writes a song, a drum song or a saved
// performance in the format OUT's extension names; --import IN.mid OUT.did
// makes a note editor song of a MIDI file. Whatever fails leaves no OUT
// behind (an OUT that was there stays as it was).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velorin {

class NoteSong;
class DrumSong;
struct MidiTimeline;

// What --export read: the input's kind with what it holds. `timeline` is
// what its playback sends; noteSong is set for a note editor song only.
struct ExportInput {
    enum class Kind { NoteSong, DrumSong, Performance };
    Kind kind = Kind::NoteSong;
    QString path;
    const NoteSong *noteSong = nullptr;
    const MidiTimeline *timeline = nullptr;
};

struct ConversionResult {
    bool ok = false;
    QString message;  // for standard error when not ok (without "velorin: ")
};

// One format --export writes, chosen by OUT's extension (lower case, no dot).
struct OutputFormat {
    QStringList suffixes;
    std::function<bool(const ExportInput &input, const QString &out, QString *why)> write;
};

// Input kind by IN's extension (.did, .bcf, .tnr), output by OUT's: .mid,
// .wav, .flac, .ogg, or one of `more` (formats of the window layers, which
// this library cannot link).
ConversionResult exportFile(const QString &in, const QString &out, const std::vector<OutputFormat> &more = {});
ConversionResult importFile(const QString &in, const QString &out);

}  // namespace velorin
