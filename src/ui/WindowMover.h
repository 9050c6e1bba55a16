#pragma once
// Lets a frameless window be moved by dragging its background: the desktop
// moves it where it can (Wayland, most window managers), else we follow the
// pointer ourselves. The mover watches the window's own mouse events, so a
// child that takes the mouse (a button, a list) keeps it, and a press a
// child leaves to its parent moves the window as a press on the background.

#include <QObject>
#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;

namespace velorin {

class WindowMover : public QObject {
    Q_OBJECT
public:
    // Where on the window (its own coordinates) a left press starts a move;
    // everywhere when not given. Presses elsewhere go to the window.
    using Grip = std::function<bool(const QPoint &pos)>;

    // Makes `window` movable; the mover lives as long as the window.
    static WindowMover *attach(QWidget *window, Grip grip = {});

    bool isMoving() const { return m_moving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowMover(QWidget *window, Grip grip);
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);

    QWidget *m_window;
    Grip m_grip;
    QPoint m_offset;
    bool m_moving = false;
};

}  // namespace velorin
