#include "ui/DroppedFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace velorin {

QString droppedLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

bool isDrumSongFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("bcf"), Qt::CaseInsensitive) == 0;
}

bool isNoteEditorFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("did") || suffix == QStringLiteral("mid") || suffix == QStringLiteral("midi");
}

}  // namespace velorin
