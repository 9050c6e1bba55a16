#include "ui/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace velorin {

WindowMover *WindowMover::attach(QWidget *window, Grip grip)
{
    return new WindowMover(window, std::move(grip));
}

WindowMover::WindowMover(QWidget *window, Grip grip) : QObject(window), m_window(window), m_grip(std::move(grip))
{
    window->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

bool WindowMover::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (m_grip && !m_grip(event->position().toPoint())))
        return false;
    if (m_window->windowHandle() && m_window->windowHandle()->startSystemMove())
        return true;
    m_moving = true;
    m_offset = event->globalPosition().toPoint() - m_window->pos();
    return true;
}

bool WindowMover::move(QMouseEvent *event)
{
    if (!m_moving)
        return false;
    m_window->move(event->globalPosition().toPoint() - m_offset);
    return true;
}

bool WindowMover::release(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_moving)
        return false;
    m_moving = false;
    return true;
}

}  // namespace velorin
