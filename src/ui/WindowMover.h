#pragma once
// Lets a frameless window be moved by dragging its background: the desktop
// moves it where it can (Wayland, most window managers), else we follow the
// pointer ourselves.

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace velorin {

class WindowMover {
public:
    // Each returns true when it handled the event as part of a move.
    bool press(QWidget *window, QMouseEvent *event);
    bool move(QWidget *window, QMouseEvent *event);
    bool release(QMouseEvent *event);

private:
    QPoint m_offset;
    bool m_moving = false;
};

}  // namespace velorin
