#pragma once
// "velorin PATH.did": the program's arguments name a note editor song. The
// program hands them over once at start; the editor window reads the path
// each time it opens.

#include <QString>
#include <QStringList>

namespace velorin {

// True when the arguments are one path naming an existing .did file; that
// path (absolute) is then kept for the editor window.
bool takeNoteEditorArguments(const QStringList &arguments);
// The kept path; empty when the program was not started on a song.
QString noteEditorCommandLinePath();

}  // namespace velorin
