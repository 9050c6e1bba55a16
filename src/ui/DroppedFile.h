#pragma once
// Files dropped on a window from a file manager: the first local file of a
// drop, and a window that takes such drops and routes each file by the
// file-type table: to the window itself, or to the activity it belongs to.

#include "core/FileTypes.h"

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace velorin {

// The first local file the drop carries; empty when there is none.
QString droppedLocalFile(const QMimeData *mime);

// Makes a window take drops that carry a local file and refuse any other.
// The path goes on once the drop is over, so the file browser is not left
// waiting on a question the receiver may ask.
class FileDropTarget : public QObject {
public:
    using Open = std::function<void(const QString &path)>;

    // Every dropped file goes to `open`. The target lives as long as the window.
    static FileDropTarget *attach(QWidget *window, Open open);
    // The window of activity `own`: a file whose type opens in another
    // activity goes to `elsewhere`, any other file (its own, or one of no
    // known type, whose reader says why it cannot read it) to `here`.
    static FileDropTarget *attach(QWidget *window, FileActivity own, Open here, Open elsewhere);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileDropTarget(QWidget *window, FileActivity own, Open here, Open elsewhere);
    void route(const QString &path) const;

    QWidget *m_window;
    FileActivity m_own;
    Open m_here;
    Open m_elsewhere;
};

}  // namespace velorin
