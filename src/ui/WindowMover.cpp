#include "ui/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace velorin {

bool WindowMover::press(QWidget *window, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        return true;
    m_moving = true;
    m_offset = event->globalPosition().toPoint() - window->pos();
    return true;
}

bool WindowMover::move(QWidget *window, QMouseEvent *event)
{
    if (!m_moving)
        return false;
    window->move(event->globalPosition().toPoint() - m_offset);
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
