#include "ui/PictureButton.h"

#include "ui/Art.h"
#include "ui/KeyRepeat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velorin {

PictureButton::PictureButton(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setCursor(Art::handCursor());
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void PictureButton::setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &pressed)
{
    m_pictures[Normal] = normal;
    m_pictures[Hover] = hover.isNull() ? normal : hover;
    m_pictures[Pressed] = pressed.isNull() ? normal : pressed;
    update();
}

void PictureButton::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void PictureButton::setKeyboardFocusable(bool focusable)
{
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        p.setOpacity(0.38);
    const QRectF r = rect();
    if (m_painter)
        m_painter(p, r, m_state);
    else if (!m_pictures[m_state].isNull())
        p.drawPixmap(r.toRect(), m_pictures[m_state]);
    if (focusRingShown()) {
        p.setOpacity(1.0);
        Art::paintFocusRing(p, r);
    }
}

void PictureButton::enterEvent(QEnterEvent *)
{
    emit hovered();
    if (m_hoverEnabled && !m_down && m_state != Pressed)
        setState(Hover);
}

void PictureButton::leaveEvent(QEvent *)
{
    if (!m_down && !(m_keepPressed && m_state == Pressed))
        setState(Normal);
}

void PictureButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_down = true;
    setState(Pressed);
    emit pressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_down)
        return;
    m_down = false;
    const bool inside = rect().contains(e->position().toPoint());
    if (!m_keepPressed)
        setState(inside && m_hoverEnabled ? Hover : Normal);
    emit released();
    if (inside)
        emit clicked();
}

void PictureButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        m_down = false;
        setState(Normal);
        setCursor(isEnabled() ? Art::handCursor() : QCursor(Qt::ArrowCursor));
    }
    QWidget::changeEvent(e);
}

void PictureButton::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;  // a shortcut of the window, not a choice
        if (!KeyRepeat::isRepeat(e))  // a held key chooses once
            emit clicked();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);  // unused keys go on to the window (arrows, Esc)
}

void PictureButton::focusInEvent(QFocusEvent *e)
{
    // A window coming back keeps whatever ring its button had.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = e->reason() != Qt::MouseFocusReason;
    update();
    QWidget::focusInEvent(e);
}

void PictureButton::focusOutEvent(QFocusEvent *e)
{
    update();
    QWidget::focusOutEvent(e);
}

}  // namespace velorin
