#pragma once
// "velorin PATH.did": the program's arguments name a note editor song. The
// launcher keeps it here; the editor window reads the path each time it
// opens.

#include <QString>

namespace velorin {

// The song the editor window opens on when it next opens (the command
// line's PATH.did, absolute).
void setNoteEditorSong(const QString &path);
// The kept path; empty when the program was not started on a song.
QString noteEditorCommandLinePath();

}  // namespace velorin
