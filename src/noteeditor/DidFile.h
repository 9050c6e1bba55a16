#pragma once
// The note editor's .did file: for each of the eight tracks a line of note
// values and a line of programs (columns 0 up to the track's last used
// column, comma-separated), then the tempo line " 120 "; every line ends in
// CR LF.
//
// Reading validates the whole file into a song of its own before anything
// is shown; writing goes through a temporary file renamed over the old one.

#include <QByteArray>
#include <QString>

#include <optional>

namespace velorin {

class NoteSong;

// The file's bytes for a song.
QByteArray formatDid(const NoteSong &song);

// Reads bytes into `into` (which must be a scratch song: it is cleared).
// When the file names no tempo, `into` keeps the tempo it had. Returns an
// empty text on success, else why the file was refused, in the program's
// words.
QString parseDid(const QByteArray &bytes, NoteSong &into);

// Writes the song to path through a temporary file; false (with *error set)
// when it could not be written, and then the previous file is untouched.  // SaveDid
bool saveDid(const NoteSong &song, const QString &path, QString *error = nullptr);
// Reads path into `into` as parseDid does; false with *error set when the
// file cannot be read or is refused.  // LoadDid
bool loadDid(const QString &path, NoteSong &into, QString *error = nullptr);

}  // namespace velorin
