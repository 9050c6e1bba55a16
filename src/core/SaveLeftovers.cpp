/*
 * Clears a folder of temporary files from interrupted saves, judging each by its name, kind and
 * owner.
 */
#include "core/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace velorin {

bool isSaveLeftover(const QString &fileName, const QStringList &savedNames)
{
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QRegularExpressionMatch match = temporary.match(fileName);
    if (!match.hasMatch())
        return false;
    // With *.bcf saved, song.bcf.aBcDeF gives song.bcf and matches; song.backup also ends in six
    // letters, but gives song and does not.
    const QString target = match.captured(1);
    for (const QString &pattern : savedNames) {
        const QRegularExpression saved(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
        if (saved.match(target).hasMatch())
            return true;
    }
    return false;
}

QStringList removeSaveLeftovers(const QString &folder, const QStringList &savedNames)
{
    QStringList removed;
    // QDir takes an empty path as the current folder, which must not be swept.
    if (folder.isEmpty())
        return removed;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        // isFile() and ownerId() describe a link's target, so links are ruled out separately.
        if (file.isSymLink() || !file.isFile() || file.ownerId() != ::getuid() ||
            !isSaveLeftover(file.fileName(), savedNames))
            continue;
        // A file that cannot be removed is just left out of the result.
        if (QFile::remove(file.filePath()))
            removed << file.fileName();
    }
    return removed;
}

}  // namespace velorin
