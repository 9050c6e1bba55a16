#pragma once
// The note editor's song as a timeline of MIDI messages: the song played
// from its first column by the editor's own playback, on a manual clock, so
// a file holds what Play sends (track t on channel t, bank select 0/0 and a
// program change where a track's instrument changes, every column ColumnMs
// long).

#include "noteeditor/NoteSong.h"
#include "sound/MidiFile.h"

namespace velorin {

MidiTimeline noteSongTimeline(const NoteSong &song);

}  // namespace velorin
