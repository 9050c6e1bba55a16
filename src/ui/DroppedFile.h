#pragma once
// Files dropped on a window from a file manager: the first local file of a
// drop, and which activity a song belongs to by its name.

#include <QString>

class QMimeData;

namespace velorin {

// The first local file the drop carries; empty when there is none.
QString droppedLocalFile(const QMimeData *mime);

// A drum song (.bcf), and what the note editor reads (.did) or is offered
// (.mid, .midi); case does not matter.
bool isDrumSongFile(const QString &path);
bool isNoteEditorFile(const QString &path);

}  // namespace velorin
