#pragma once
// The grid part of the note editor: the grid picture MusicBox, the row names
// SideBar, the ruler TopBarOverlay that takes clicks, and the scroll bars
// HScroll1 and VScroll1. It draws the editor's state and passes mouse events
// to the editor; the window is told when anything changed.

#include <QWidget>

class QScrollBar;

namespace velorin {

class NoteEditor;

// The grid picture.  // MusicBox
class MusicBox : public QWidget {
    Q_OBJECT
public:
    MusicBox(NoteEditor &editor, QWidget *parent);

signals:
    // The song, selection or start point changed through the mouse.
    void edited();
    // The instrument under the pointer changed.
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    NoteEditor &m_editor;
};

class GridPanel : public QObject {
    Q_OBJECT
public:
    // Places its controls on `window` (the grid 40 pixels from the window's
    // left edge, its top at gridTop).
    GridPanel(NoteEditor &editor, QWidget *window, int gridTop);

    MusicBox *grid() const { return m_grid; }
    QScrollBar *horizontal() const { return m_hscroll; }
    // Sets the scroll bars and redraws everything from the editor's view.
    void showView();
    void redraw();

signals:
    void edited();
    void hoverChanged();
    void rulerClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteEditor &m_editor;
    MusicBox *m_grid = nullptr;
    QWidget *m_sideBar = nullptr;
    QWidget *m_ruler = nullptr;
    QScrollBar *m_hscroll = nullptr;
    QScrollBar *m_vscroll = nullptr;
    bool m_settingView = false;  // scroll changes made by showView are not the user's
};

}  // namespace velorin
