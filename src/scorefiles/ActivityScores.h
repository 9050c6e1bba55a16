#pragma once
// The suite's own files as scores, and any music file read into a score by
// its name, so every file the suite knows goes wherever a score goes.
//
// - A note editor song (.did): each track with notes is a part on its own
//   channel, a column a sixteenth, at the pace playback keeps (a column's
//   whole milliseconds).
// - A drum song (.bcf): one drum part of its song list's patterns in turn
//   (pattern 1 when the list is empty), a step a sixteenth, in 4/4.
// - A stage performance (.tnr): its melody at the stage's pace, a token
//   (100 ms) a sixteenth.
// - Standard MIDI Files and MusicXML through their readers in score/.

#include "drummachine/ModBeatCell.h"
#include "noteeditor/JianpuSheet.h"
#include "score/Score.h"

#include <QString>

namespace velorin {

class NoteSong;

Score scoreFromNoteSong(const NoteSong &song);
// The song as its 简谱 sheet shows it with these choices, to be written out:
// the chosen track alone (all while it has no notes, as the sheet falls
// back), in the sheet's meter, and in options.key (the key the sheet shows;
// a song has no key or time of its own). No parts when it has no notes.
Score noteSongAsSheetShows(const NoteSong &song, const JianpuOptions &options);
Score scoreFromDrumSong(const SongData &song);
Score scoreFromPerformance(const QString &text);

// Whether a file's name is one readScoreFile reads (by its extension, any
// case), and the file dialogs' filter for all of them.
bool isScoreFilePath(const QString &path);
QString scoreFileFilter();

// Reads any of those files. False with *why (in the program's words) when
// it cannot be read or is damaged; *score is then untouched. A score whose
// file names no title takes the file's base name.
bool readScoreFile(const QString &path, Score *score, QString *why);

}  // namespace velorin
