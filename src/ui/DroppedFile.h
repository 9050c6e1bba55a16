#pragma once
// Files dropped on a window from a file manager: the first local file of a
// drop, which activity a song belongs to by its name, and a window that
// takes such drops.

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace velorin {

// The first local file the drop carries; empty when there is none.
QString droppedLocalFile(const QMimeData *mime);

// A drum song (.bcf), and what the note editor reads (.did) or is offered
// (.mid, .midi); case does not matter.
bool isDrumSongFile(const QString &path);
bool isNoteEditorFile(const QString &path);

// Makes a window take drops that carry a local file and refuse any other.
// The path goes to `open` once the drop is over, so the file browser is not
// left waiting on a question `open` may ask.
class FileDropTarget : public QObject {
public:
    using Open = std::function<void(const QString &path)>;

    // The target lives as long as the window.
    static FileDropTarget *attach(QWidget *window, Open open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileDropTarget(QWidget *window, Open open);

    QWidget *m_window;
    Open m_open;
};

}  // namespace velorin
