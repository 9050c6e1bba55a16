#pragma once
// A timeline of MIDI messages rendered offline by the built-in synthesizer
// into an audio file: WAV (16-bit), FLAC (16-bit) or Ogg Vorbis, chosen by
// the file's extension, stereo at 44.1 kHz, as fast as the processor allows.
// The file appears only when complete: a failed or cancelled render leaves
// whatever was at the path as it was.

#include "sound/MidiFile.h"

#include <QString>

#include <functional>

namespace velorin {

// Whether an extension (".wav", ".flac", ".ogg", any case) names an audio
// format the export writes.
bool isAudioExportPath(const QString &path);

// Called now and then with the share done (0..1); false cancels.
using RenderProgress = std::function<bool(double done)>;

struct AudioExportResult {
    bool ok = false;
    bool cancelled = false;
    QString why;  // when not ok and not cancelled
};

// The sound after the last message that is kept, so releases ring out.
inline constexpr int AudioExportTailMs = 1500;

// soundFont: empty for the setting, else the Debian GM soundfont.
AudioExportResult renderAudioFile(const MidiTimeline &timeline, const QString &path, const QString &soundFont = {},
                                  const RenderProgress &progress = {});

class BuiltinSynth;
// The same with a synth made for it (BuiltinSynth::offlineConfig()), so one
// soundfont load serves many exports in a row.
AudioExportResult renderAudioFile(const MidiTimeline &timeline, const QString &path, BuiltinSynth &synth,
                                  const RenderProgress &progress = {});

}  // namespace velorin
