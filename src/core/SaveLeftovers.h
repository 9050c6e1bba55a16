#pragma once
// Files left by saves that were cut off. A save through QSaveFile writes a
// temporary file beside its target, named "<target>.XXXXXX" with six ASCII
// letters (Qt 6), and renames it over the target; a process killed in
// between leaves the temporary file behind for good.

#include <QString>
#include <QStringList>

namespace velorin {

// True when `fileName` (a name, no folder) is such a temporary file for a
// target whose name matches one of `savedNames` (wildcards * and ?, case
// ignored, as in QDir's name filters).
bool isSaveLeftover(const QString &fileName, const QStringList &savedNames);

// Removes from `folder` (not below it) the regular files of this user that
// isSaveLeftover() names; links and anything else stay. Returns the names
// removed. Only for folders whose saves no running process may be making.
QStringList removeSaveLeftovers(const QString &folder, const QStringList &savedNames);

}  // namespace velorin
