#pragma once
// The export commands every activity offers (导出 MIDI 文件..., 导出音频文件...):
// the save dialog, the write off the window thread with a progress dialog
// that can be cancelled, and at the end a message that says where the file
// went (with a button that opens its folder) or why it failed. The activity
// gives the timeline of what its playback sends.

#include "core/Prompts.h"
#include "sound/MidiFile.h"

#include <QCoreApplication>

#include <functional>

class QMessageBox;
class QWidget;

namespace velorin {

inline QString exportMidiCaption() { return QCoreApplication::translate("ExportDialogs", "导出 MIDI 文件..."); }
inline QString exportAudioCaption() { return QCoreApplication::translate("ExportDialogs", "导出音频文件..."); }

// The save dialog of an export: beside `song` when it is a file's path (the
// song's own folder, its name with `suffix`), else in the data folder with
// `song` as the name to suggest (a performance's name), or none.
Prompts::FileRequest exportFileRequest(const QString &caption, const QString &filter, const QString &suffix,
                                       const QString &song);

// Asks where, then writes off the window thread and returns at once, so the
// window goes on painting. A window-modal progress dialog over parent shows
// once the export takes longer than a moment; cancelling it leaves no file
// (an older one stays). The end is said over parent: where the file went, or
// why it failed. Closing parent during the export cancels it.
void exportMidiWithDialog(QWidget *parent, Prompts &prompts, MidiTimeline timeline, const QString &song = {});
void exportAudioWithDialog(QWidget *parent, Prompts &prompts, MidiTimeline timeline, const QString &song = {});

// Any other export's writing and its end, as above: write(path) runs off the
// window thread (it must touch nothing of the windows and leave nothing at
// path when it fails) under a progress dialog that moves but cannot cancel;
// failed(why) is called on the window thread, or the end is said with what
// (the file's kind, e.g. 简谱).
void runExport(QWidget *parent, Prompts &prompts, const QString &path, const QString &what,
               std::function<bool(const QString &path, QString *why)> write,
               std::function<void(const QString &why)> failed);

// The message at the end of an export: what was written where, and a button
// (打开所在文件夹) that opens the folder through prompts. Shown at once,
// window-modal over parent, without waiting; deleted when closed.
QMessageBox *sayExported(QWidget *parent, Prompts &prompts, const QString &what, const QString &path);

}  // namespace velorin
