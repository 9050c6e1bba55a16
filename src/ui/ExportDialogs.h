#pragma once
// The export commands every activity offers (导出 MIDI 文件..., 导出音频文件...):
// the save dialog, the write, the progress of an audio render that can be
// cancelled, and the message when something fails. The activity gives the
// timeline of what its playback sends.

#include "core/Prompts.h"
#include "sound/MidiFile.h"

class QWidget;

namespace velorin {

inline const QString ExportMidiCaption = QStringLiteral("导出 MIDI 文件...");
inline const QString ExportAudioCaption = QStringLiteral("导出音频文件...");

// Both save dialogs start in the data folder with the suggested name.
// Asks where, writes; false when cancelled or failed (the failure said).
bool exportMidiWithDialog(Prompts &prompts, const MidiTimeline &timeline, const QString &suggestedName = {});
// Asks where, renders with a progress dialog over parent (shown once the
// render takes longer than a moment); a cancelled or failed render leaves
// no file.
bool exportAudioWithDialog(QWidget *parent, Prompts &prompts, const MidiTimeline &timeline,
                           const QString &suggestedName = {});

}  // namespace velorin
