#include "ui/DroppedFile.h"

#include "core/NativeName.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace velorin {

QString droppedLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        // The path's bytes as the file manager sent them: toLocalFile()
        // would spell bytes that are no UTF-8 as U+FFFD.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        return url.host().isEmpty() ? nameFromNative(bytes) : url.toLocalFile();
    }
    return {};
}

FileDropTarget *FileDropTarget::attach(QWidget *window, Open open)
{
    return new FileDropTarget(window, FileActivity::None, std::move(open), {});
}

FileDropTarget *FileDropTarget::attach(QWidget *window, FileActivity own, Open here, Open elsewhere)
{
    return new FileDropTarget(window, own, std::move(here), std::move(elsewhere));
}

FileDropTarget::FileDropTarget(QWidget *window, FileActivity own, Open here, Open elsewhere)
    : QObject(window), m_window(window), m_own(own), m_here(std::move(here)), m_elsewhere(std::move(elsewhere))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void FileDropTarget::route(const QString &path) const
{
    const FileActivity belongs = activityFor(path);
    if (m_elsewhere && belongs != FileActivity::None && belongs != m_own)
        m_elsewhere(path);
    else
        m_here(path);
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_window || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedLocalFile(drop->mimeData());
    if (path.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // Queued on this target, which goes with the window: a window closed
        // before the queue runs opens nothing.
        QMetaObject::invokeMethod(this, [this, path] { route(path); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace velorin
