/*
 * Paints the on-screen keys, the dancer picture with its gold frame, and the two hover areas, and
 * turns raw key and pointer events into signals. A setter or event handler stores a flag and calls
 * update(), and the next paintEvent reads that flag to pick its colours. Key presses reach the
 * dancer picture because it can hold the keyboard focus, and they leave as keyPressed; pointer
 * moves leave as pointerMoved. The start picture is built from many gradients and paths, so it is
 * drawn once into a pixmap and reused until the pixel ratio changes.
 */
#include "stage/StageWidgets.h"

#include "stage/KeyMap.h"
#include "ui/Art.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace velorin {

namespace {

// A rectangle with only its lower corners rounded, as a key hangs from its rail.
QPainterPath keyPath(const QRectF &r, double radius)
{
    // The path runs clockwise from the top left. Each quadTo takes the square corner as its
    // control point, so the curve begins and ends one radius away from it: on a rectangle from x =
    // 0 to 20 with radius 4, the straight bottom edge runs from 16 back to 4. The radius must not
    // exceed half the width, or the two curves would cross.
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    return path;
}

}  // namespace

// KeyMap decides the colour once, here. The index has no setter, so the stored answer stays right
// for the life of the key and painting need not ask again.
KeyCap::KeyCap(int index, QWidget *parent) : QWidget(parent), m_index(index), m_white(KeyMap::isWhite(index))
{
    // The index makes the object name unique among the keys: key 5 becomes Picture1_5.
    setObjectName(QStringLiteral("Picture1_%1").arg(index));
    setCursor(Art::handCursor());
}

// Setting the state a key already has returns early, so callers may repeat themselves without
// causing a repaint. A real change only schedules one through update(); the colours change when
// paintEvent runs.
void KeyCap::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a one-pixel outline inside the widget on the left, right and
    // bottom. The top is not inset, so the key meets the upper edge without a gap.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0, -0.5, -0.5);
    const QPainterPath body = keyPath(r, m_white ? 4 : 3);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (m_white) {
        if (m_lit) {
            g.setColorAt(0, QColor(0xff, 0x9e, 0x6b));
            g.setColorAt(1, QColor(0xe8, 0x5d, 0x3a));
        } else {
            g.setColorAt(0, QColor(0xff, 0xec, 0xd2));
            g.setColorAt(0.75, QColor(0xff, 0xd6, 0xa3));
            g.setColorAt(1, QColor(0xf7, 0xc0, 0x82));
        }
        p.fillPath(body, g);
        // the front lip of the key
        const QRectF lip(r.left() + 1, r.bottom() - 6, r.width() - 2, 5);
        // The lip lies from 6 to 1 pixels above the bottom edge. It is translucent black over the
        // body, so the same shape darkens both the lit and the unlit gradient.
        p.fillPath(keyPath(lip, 3), QColor(0, 0, 0, m_lit ? 35 : 22));
        p.setPen(QPen(QColor(0x7a, 0x4a, 0x1c, 150), 1));
        p.drawPath(body);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        // The highlight ends 8 pixels above the bottom, 2 short of the lip, so the two never
        // overlap.
        p.drawLine(QPointF(r.left() + 1.5, r.top() + 2), QPointF(r.left() + 1.5, r.bottom() - 8));
    } else {
        if (m_lit) {
            g.setColorAt(0, QColor(0xff, 0x8a, 0x4c));
            g.setColorAt(1, QColor(0xc4, 0x45, 0x1c));
        } else {
            g.setColorAt(0, QColor(0x1c, 0x20, 0x3c));
            g.setColorAt(0.85, QColor(0x34, 0x3b, 0x6a));
            g.setColorAt(1, QColor(0x12, 0x15, 0x2b));
        }
        p.fillPath(body, g);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.drawPath(body);
        // a small cap behind the legend keeps black lettering readable
        const QRectF cap(r.left() + 1.5, r.bottom() - 17, r.width() - 3, 14);
        QPainterPath capPath;
        capPath.addRoundedRect(cap, 3, 3);
        // The cap changes together with the body: deep orange when lit, pale when not. It is
        // filled last, so it covers the outline's lower part as well as the gradient.
        p.fillPath(capPath, m_lit ? QColor(0xa8, 0x36, 0x10) : QColor(0xff, 0xe6, 0xc4));
    }
}

DancerView::DancerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic1"));
    // The size must stay fixed: startPicture() checks its stored pixmap against the pixel ratio
    // only, so a resized widget would go on showing the old picture.
    setFixedSize(175, 111);
    // Strong focus lets the picture take the keyboard by click as well as by Tab. Without focus,
    // keyPressEvent would not be called.
    setFocusPolicy(Qt::StrongFocus);
}

void DancerView::showFrame(int index)
{
    // The dancer sets hold the frames; until one is chosen the start picture stays.
    m_frame = index;
}

void DancerView::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeated presses are presses too; the repeat rule thins them.
    emit keyPressed(event->key(), event->modifiers());
    // The base class handler is not called, and accepting the event keeps it from travelling on to
    // the parent widget, so a press is reported once.
    event->accept();
}

void DancerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, startPicture());
}

// Returns the stored pixmap while it fits the screen, otherwise draws a new one. Layers are
// painted back to front: wall, floor, light, curtains, valance, title. Moving a block changes what
// covers what. It is const because painting calls it as a lookup, hence the mutable m_start.
QPixmap DancerView::startPicture() const
{
    const double dpr = devicePixelRatioF();
    // A window moved to a screen with another scale gets a new ratio, fails this test and has its
    // picture redrawn sharply.
    if (!m_start.isNull() && qFuzzyCompare(m_start.devicePixelRatio(), dpr))
        return m_start;
    const QRectF r(0, 0, width(), height());
    // The pixmap is sized in device pixels: at a ratio of 1.5, 175 x 111 becomes 263 x 167 after
    // rounding. Setting the ratio before the painter opens lets the drawing below keep to widget
    // coordinates.
    QPixmap pix((r.size() * dpr).toSize());
    pix.setDevicePixelRatio(dpr);
    // A new pixmap's pixels are undefined until filled.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);

    // back wall
    QLinearGradient wall(r.topLeft(), r.bottomLeft());
    wall.setColorAt(0, QColor(0x0c, 0x10, 0x24));
    wall.setColorAt(1, QColor(0x1c, 0x23, 0x4a));
    p.fillRect(r, wall);
    for (const QPointF &star : {QPointF(40, 18), QPointF(58, 30), QPointF(120, 16), QPointF(136, 34), QPointF(100, 26),
                                QPointF(72, 14)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 246, 230, 150));
        p.drawEllipse(star, 0.9, 0.9);
    }

    // floor boards
    const double floorTop = r.height() - 26;
    QLinearGradient floor(QPointF(0, floorTop), QPointF(0, r.height()));
    floor.setColorAt(0, QColor(0x5a, 0x33, 0x1c));
    floor.setColorAt(1, QColor(0x2a, 0x17, 0x0d));
    p.fillRect(QRectF(0, floorTop, r.width(), r.height() - floorTop), floor);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    // With a height of 111 the floor starts at 85, so the board lines fall at 92, 99 and 106.
    for (double y = floorTop + 7; y < r.height(); y += 7)
        p.drawLine(QPointF(0, y), QPointF(r.width(), y));
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 120), 1.2));
    p.drawLine(QPointF(0, floorTop), QPointF(r.width(), floorTop));

    // the spotlight and its pool of light on the floor
    const double cx = r.width() / 2;
    QPainterPath beam;
    beam.moveTo(cx - 6, 0);
    beam.lineTo(cx + 6, 0);
    beam.lineTo(cx + 46, floorTop + 12);
    beam.lineTo(cx - 46, floorTop + 12);
    beam.closeSubpath();
    QLinearGradient light(QPointF(0, 0), QPointF(0, floorTop + 12));
    light.setColorAt(0, QColor(255, 240, 200, 120));
    light.setColorAt(1, QColor(255, 220, 160, 25));
    p.fillPath(beam, light);
    // The glow reaches zero alpha at 48, just inside the ellipse's half-width of 50, so its left
    // and right ends fade out without a visible edge.
    QRadialGradient pool(QPointF(cx, floorTop + 10), 48);
    pool.setColorAt(0, QColor(255, 226, 170, 170));
    pool.setColorAt(1, QColor(255, 226, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(pool);
    p.drawEllipse(QPointF(cx, floorTop + 10), 50, 10);

    // curtains and valance
    auto curtain = [&](double x0, double x1, bool left) {
        QPainterPath c;
        c.moveTo(x0, 0);
        c.lineTo(x1, 0);
        const double tie = left ? x1 - 10 : x1;
        c.cubicTo(QPointF(left ? x1 : x0, 40), QPointF(left ? tie - 4 : x0 + 14, 70),
                  QPointF(left ? x0 + 8 : x1 - 8, r.height()));
        c.lineTo(left ? x0 : x1, r.height());
        c.closeSubpath();
        QLinearGradient folds(QPointF(x0, 0), QPointF(x1, 0));
        // Seven evenly spaced stops alternate light and dark red. Even ones are light, so both
        // edges of the curtain are light and three dark folds lie between.
        for (int i = 0; i <= 6; ++i)
            folds.setColorAt(i / 6.0, i % 2 ? QColor(0x8e, 0x1f, 0x2c) : QColor(0xc2, 0x33, 0x3e));
        p.fillPath(c, folds);
    };
    curtain(0, 34, true);
    curtain(r.width() - 34, r.width(), false);
    QLinearGradient val(QPointF(0, 0), QPointF(0, 12));
    val.setColorAt(0, QColor(0xa8, 0x26, 0x32));
    val.setColorAt(1, QColor(0x7a, 0x16, 0x22));
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(r.width(), 0);
    valance.lineTo(r.width(), 8);
    // Ten scallops of 17.5 cover the 175 width exactly, drawn from right to left. With ends at y =
    // 8 and the control point at 16, each one dips to 12, which is where the valance gradient
    // ends.
    for (double x = r.width(); x > 0; x -= 17.5)
        valance.quadTo(QPointF(x - 8.75, 16), QPointF(x - 17.5, 8));
    valance.closeSubpath();
    p.fillPath(valance, val);
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 170), 1));
    p.drawLine(QPointF(0, 1), QPointF(r.width(), 1));

    // the show's name in the light
    p.setFont(Art::font(12.5, QFont::Bold));
    p.setPen(QColor(0, 0, 0, 120));
    const QRectF title(0, 30, r.width(), 24);
    // The dark copy goes first, one pixel lower, so that it shows as a shadow beneath the amber
    // text.
    p.drawText(title.translated(0, 1), Qt::AlignCenter, QStringLiteral("星夜舞台"));
    p.setPen(Art::Amber);
    p.drawText(title, Qt::AlignCenter, QStringLiteral("星夜舞台"));
    p.setFont(Art::font(6.5));
    p.setPen(QColor(0xff, 0xf6, 0xe6, 210));
    p.drawText(QRectF(0, 54, r.width(), 14), Qt::AlignCenter, QStringLiteral("按下琴键，演出开始"));
    // Closing the painter first lets the assignment below share the finished pixels; a pixmap
    // still being painted on would have to be copied in full.
    p.end();
    m_start = pix;
    return m_start;
}

DancerFrame::DancerFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture2"));
}

void DancerFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 pixels left free at the bottom hold the shadow, which is the same shape moved down by
    // 2.5. The dark centre is inset by 5, leaving a gold border of that width.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -3);
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 2.5), 9, 9);
    p.fillPath(shadow, QColor(0, 0, 0, 80));
    QPainterPath outer;
    outer.addRoundedRect(r, 9, 9);
    QLinearGradient gold(r.topLeft(), r.bottomRight());
    gold.setColorAt(0, QColor(0xff, 0xd5, 0x8a));
    gold.setColorAt(0.5, Art::AmberDeep);
    gold.setColorAt(1, QColor(0xff, 0xc4, 0x6b));
    p.fillPath(outer, gold);
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(5, 5, -5, -5), 5, 5);
    p.fillPath(inner, QColor(0x0b, 0x0e, 0x1f));
}

HoverArea::HoverArea(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == SilencePanel ? QStringLiteral("Picture17") : QStringLiteral("Label1"));
    // Without tracking, Qt sends move events only while a mouse button is held, and pointerMoved
    // would stay silent on a plain hover.
    setMouseTracking(true);
}

void HoverArea::mouseMoveEvent(QMouseEvent *)
{
    emit pointerMoved();
}

void HoverArea::enterEvent(QEnterEvent *)
{
    m_hot = true;
    update();
}

void HoverArea::leaveEvent(QEvent *)
{
    m_hot = false;
    update();
}

// The two kinds share only the outer rectangle. The instrument strip paints its panel and returns
// early; the rest draws the silence panel, the only one whose colours follow m_hot.
void HoverArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -4);
    if (m_kind == InstrumentStrip) {
        Art::paintPanel(p, r, QStringLiteral("乐器"));
        // a faint staff with a drifting melody across the strip
        const double top = r.center().y() - 6;
        p.setPen(QPen(QColor(0xc9, 0xd3, 0xf2, 30), 1));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(r.left() + 16, top + i * 7), QPointF(r.right() - 16, top + i * 7));
        p.setFont(Art::font(30));
        p.setPen(QColor(0xff, 0xb3, 0x47, 46));
        p.drawText(QRectF(r.left() + 14, top - 20, 40, 60), Qt::AlignCenter, QStringLiteral("♫"));
        const int steps[] = {4, 2, 3, 1, 0, 2, 1, 3, 5, 4, 2};
        // A step is 3.5, half the staff's line spacing of 7, counted up from the bottom line, so
        // even steps sit on a line and odd ones in a space. Step 4 gives top + 14, the middle
        // line. The loop bound must match the length of steps.
        for (int i = 0; i < 11; ++i) {
            const QPointF head(r.left() + 72 + i * 27, top + 28 - steps[i] * 3.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xff, 0xf6, 0xe6, 34));
            p.save();
            p.translate(head);
            p.rotate(-20);
            p.drawEllipse(QPointF(0, 0), 4.2, 3.0);
            p.restore();
            p.setPen(QPen(QColor(0xff, 0xf6, 0xe6, 34), 1.1));
            // The stem is drawn after restore(), so it stands upright while the note head keeps
            // its 20 degree tilt.
            p.drawLine(head + QPointF(3.8, -1), head + QPointF(3.8, -19));
        }
        return;
    }
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 3), 12, 12);
    p.fillPath(shadow, QColor(0, 0, 0, 70));
    QPainterPath body;
    body.addRoundedRect(r, 12, 12);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, m_hot ? QColor(0x3f, 0x5c, 0x9e) : QColor(0x33, 0x47, 0x86));
    g.setColorAt(1, m_hot ? QColor(0x24, 0x34, 0x6e) : QColor(0x1d, 0x27, 0x55));
    p.fillPath(body, g);
    p.setPen(QPen(m_hot ? Art::Amber : QColor(255, 255, 255, 50), m_hot ? 1.5 : 1));
    p.drawPath(body);

    // a speaker whose sound waves fade out
    const QPointF c(r.left() + 26, r.center().y());
    QPainterPath speaker;
    speaker.moveTo(c + QPointF(-9, -4));
    speaker.lineTo(c + QPointF(-4, -4));
    speaker.lineTo(c + QPointF(3, -10));
    speaker.lineTo(c + QPointF(3, 10));
    speaker.lineTo(c + QPointF(-4, 4));
    speaker.lineTo(c + QPointF(-9, 4));
    speaker.closeSubpath();
    p.fillPath(speaker, Art::Ivory);
    p.setBrush(Qt::NoBrush);
    // The arcs have radii 7, 12 and 17 and alphas 200, 130 and 60. A fourth would need an alpha of
    // -10, so adding one means a smaller fade step.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 200 - i * 70), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double rad = 7 + i * 5;
        // drawArc counts in sixteenths of a degree, from three o'clock: starting at -45 and
        // spanning 90 opens the arc to the right.
        p.drawArc(QRectF(c.x() + 2 - rad, c.y() - rad, rad * 2, rad * 2), -45 * 16, 90 * 16);
    }
    p.setFont(Art::font(10.5, QFont::Bold));
    p.setPen(Art::Ivory);
    // The caption starts 48 from the left because the widest arc reaches about 46.
    p.drawText(r.adjusted(48, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("余音消除面板"));
}

}  // namespace velorin
