/*
 * Turns mouse and wheel input into values and cell positions, and paints both controls by hand.
 * The slider keeps the held direction in m_held: a press steps at once and starts a timer that
 * steps again until release. The row draws into m_picture, and its paintEvent copies that picture
 * to the screen and lays the playing step over it. Drawing calls change only the picture, so the
 * caller follows them with refresh. Mouse events leave the row as signals carrying its track
 * number; the row itself does not decide what is a hit.
 */
#include "drummachine/window/DrumWidgets.h"

#include "drummachine/window/DrumArt.h"
#include "ui/Art.h"

#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace velorin {

ArrowSlider::ArrowSlider(const QString &objectName, int minimum, int maximum, int value, QWidget *parent)
    : QAbstractSlider(parent)
{
    setObjectName(objectName);
    setOrientation(Qt::Vertical);
    setRange(minimum, maximum);
    setValue(value);
    setSingleStep(1);
    setPageStep(10);
    setInvertedControls(true);  // arrow keys and wheel: up raises
    setFocusPolicy(Qt::NoFocus);
    setCursor(Art::handCursor());
    // A first pause, then quicker repeats while the arrow is held.
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(60);
        stepOnce();
    });
}

// setValue clamps to the range, so holding an arrow at either end changes nothing and emits no
// valueChanged. The check on m_held covers a timeout that arrives with no arrow held.
void ArrowSlider::stepOnce()
{
    if (m_held != 0)
        setValue(value() + m_held);
}

void ArrowSlider::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_held = e->position().y() < height() / 2.0 ? +1 : -1;
    stepOnce();
    // Starting with 350 ms also undoes the 60 ms interval left by the last hold, so each press
    // gets its long first pause again.
    m_repeat.start(350);
    update();
}

void ArrowSlider::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_held = 0;
    m_repeat.stop();
    update();
}

void ArrowSlider::wheelEvent(QWheelEvent *e)
{
    // One wheel notch is 120 units. The division drops smaller movements: 240 gives 2 steps, 60
    // gives 0.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        setValue(value() + steps);
    e->accept();
}

void ArrowSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(r, 3, 3);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, DrumArt::ControlTop);
    g.setColorAt(1, DrumArt::ControlBottom);
    p.fillPath(body, g);
    const double mid = r.center().y();
    if (m_held != 0) {
        const QRectF half = m_held > 0 ? QRectF(r.left(), r.top(), r.width(), mid - r.top())
                                       : QRectF(r.left(), mid, r.width(), r.bottom() - mid);
        // The clip keeps the amber half inside the rounded corners; restore drops it again so the
        // outline below is not cut.
        p.save();
        p.setClipPath(body);
        p.fillRect(half, QColor(255, 179, 71, 120));
        p.restore();
    }
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawPath(body);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.drawLine(QPointF(r.left() + 2, mid), QPointF(r.right() - 2, mid));
    const QColor arrow = isEnabled() ? Art::Ivory : QColor(255, 255, 255, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    const double cx = r.center().x(), w = std::min(3.5, r.width() / 2 - 2.0);
    const double h = std::min(3.0, (mid - r.top()) / 2 - 0.5);
    const double upY = (r.top() + mid) / 2, downY = (mid + r.bottom()) / 2;
    const QPointF up[] = {{cx - w, upY + h / 2}, {cx + w, upY + h / 2}, {cx, upY - h / 2}};
    const QPointF down[] = {{cx - w, downY - h / 2}, {cx + w, downY - h / 2}, {cx, downY + h / 2}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

TrackRow::TrackRow(int track, QWidget *parent) : QWidget(parent), m_track(track)
{
    setObjectName(QStringLiteral("PicTrack"));
    setProperty("index", track);
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ensurePicture();
}

// Makes the picture on first use and again when the window moves to a screen with another pixel
// ratio. The old picture is scaled into the new one, so the cells drawn so far survive.
void TrackRow::ensurePicture()
{
    const double dpr = devicePixelRatioF();
    if (!m_picture.isNull() && m_picture.devicePixelRatio() == dpr)
        return;
    QPixmap fresh(QSize(Width, Height) * dpr);
    fresh.setDevicePixelRatio(dpr);
    fresh.fill(Qt::black);
    if (!m_picture.isNull()) {
        QPainter p(&fresh);
        p.drawPixmap(QRect(0, 0, Width, Height), m_picture);
    }
    m_picture = fresh;
}

void TrackRow::paintBands()
{
    ensurePicture();
    QPainter p(&m_picture);
    DrumArt::paintBeatBands(p, QRect(0, 0, Width, Height));
}

void TrackRow::drawCell(int step, bool sunken)
{
    if (step < 0 || step > 15)
        return;
    ensurePicture();
    QPainter p(&m_picture);
    DrumArt::paintCell(p, QRect(CellWidth * step, 0, CellWidth, Height), sunken);
}

void TrackRow::copyFrom(const TrackRow &other)
{
    ensurePicture();
    QPainter p(&m_picture);
    // Source mode replaces the pixels outright instead of blending them with what this row held
    // before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(QRect(0, 0, Width, Height), other.m_picture);
}

void TrackRow::setPlayingStep(int step)
{
    if (step == m_playing)
        return;
    m_playing = step;
    update();
}

void TrackRow::paintEvent(QPaintEvent *)
{
    ensurePicture();
    QPainter p(this);
    p.drawPixmap(QRect(0, 0, Width, Height), m_picture);
    if (m_playing >= 0 && m_playing < 16) {
        const QRect cell(CellWidth * m_playing, 0, CellWidth, Height);
        p.fillRect(cell.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 110));
        p.setPen(QPen(Art::Night, 1));
        // A one-pixel outline reaches one pixel past its rectangle, so the 17-pixel cell is shrunk
        // to 16 to keep the frame inside it.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TrackRow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_leftDown = true;
    emit pressedAt(m_track, e->position().toPoint());
}

void TrackRow::mouseMoveEvent(QMouseEvent *e)
{
    if (m_leftDown && (e->buttons() & Qt::LeftButton))
        emit movedTo(m_track, e->position().toPoint());
}

void TrackRow::mouseReleaseEvent(QMouseEvent *e)
{
    // A release counts only after a press on this row, so pressedAt and releasedAt stay paired.
    if (e->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    emit releasedAt(m_track, e->position().toPoint());
}

void TrackRow::contextMenuEvent(QContextMenuEvent *e)
{
    // The grid answers the left button only.
    e->accept();
}

}  // namespace velorin
