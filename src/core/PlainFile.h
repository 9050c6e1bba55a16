#pragma once
// The program reads and writes plain files only. A named pipe would block a
// reader for ever, a directory or a device is no song and no settings, and
// a save through a link must not replace what the link names (a device node
// would become a regular file). Reasons are short clauses in the program's
// words, or the system's own reason, without a full stop.

#include <QByteArray>
#include <QString>

class QFile;

namespace velorin::PlainFile {

// Opens `file` (named already) read-only when its name leads, through any
// links, to a regular file; else false with *why set and nothing opened. A
// pipe or device is never opened, so this never blocks.
bool openForReading(QFile &file, QString *why);

// Why a save may not replace `path`; empty when it names a regular file
// (through any links) or nothing yet.
QString refusesReplacing(const QString &path);

// Writes bytes through a temporary file renamed over the old one (QSaveFile),
// only where refusesReplacing() allows; false with *why set otherwise, and
// then whatever was at path is as it was.
bool save(const QString &path, const QByteArray &bytes, QString *why = nullptr);

}  // namespace velorin::PlainFile
