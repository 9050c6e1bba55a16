/*
 * Turns a file dragged onto a window into a call of the window's open function with the file's
 * path, and tells songs apart by file extension. FileDropTarget filters the window's events, asks
 * droppedLocalFile for a path on enter, move and drop, and calls m_open only after a drop.
 */
#include "ui/DroppedFile.h"

#include "sound/MidiFile.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace velorin {

QString droppedLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    // Only the URL's scheme is checked, so a folder counts as well.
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
    return QFileInfo(path).suffix().compare(QStringLiteral("did"), Qt::CaseInsensitive) == 0 || isMidiFilePath(path);
}

FileDropTarget *FileDropTarget::attach(QWidget *window, Open open)
{
    return new FileDropTarget(window, std::move(open));
}

FileDropTarget::FileDropTarget(QWidget *window, Open open) : QObject(window), m_window(window), m_open(std::move(open))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_window || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    // Drag enter and move events derive from QDropEvent, so the cast holds for the three types let
    // through.
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedLocalFile(drop->mimeData());
    if (path.isEmpty()) {
        drop->ignore();
        // True keeps refused drags from the window's own handlers too.
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // Queued on this target, which goes with the window: a window closed
        // before the queue runs opens nothing.
        QMetaObject::invokeMethod(this, [this, path] { m_open(path); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace velorin
