#include "stage/window/DancerArt.h"

#include "stage/DancerPose.h"
#include "stage/window/DancerFigure.h"
#include "stage/window/DancerLooks.h"
#include "ui/Art.h"

#include <QCache>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace velorin::DancerArt {

namespace {

using namespace DancerSpace;
using DancerFigure::alpha;
using DancerFigure::mix;

// Everything is drawn in the dancer picture's own design space and scaled.
constexpr double DesignW = DancerSpace::Width;
constexpr double DesignH = DancerSpace::Height;
// Both tables must agree with the published counts, since isValidFrame() checks only those counts
// before a look or pose is fetched. A mismatch stops the build.
static_assert(SetCount == DancerLook::Count && FrameCount == DancerPose::KeyCount);

// The smaller ratio wins, so the whole design fits undistorted and is centred. A rectangle twice
// as wide and three times as high as the design gets scale 2, with the spare height split evenly
// above and below.
QTransform designToRect(const QRectF &r)
{
    const double s = std::min(r.width() / DesignW, r.height() / DesignH);
    QTransform t;
    t.translate(r.center().x() - DesignW * s / 2, r.center().y() - DesignH * s / 2);
    t.scale(s, s);
    return t;
}

// Expects a painter already scaled to design space. The lit variant, used for the start picture,
// brightens wall, stars and boards; frames use the dimmer one.
void paintStageDesign(QPainter &p, bool lit)
{
    const QRectF r(0, 0, DesignW, DesignH);
    QLinearGradient wall(r.topLeft(), QPointF(0, FloorY));
    wall.setColorAt(0, QColor(0x0a, 0x0d, 0x1f));
    wall.setColorAt(1, lit ? QColor(0x1e, 0x26, 0x50) : QColor(0x16, 0x1c, 0x3c));
    p.fillRect(r, wall);
    p.setPen(Qt::NoPen);
    const QPointF stars[] = {{24, 14}, {46, 28}, {63, 10}, {112, 12}, {131, 30}, {150, 16}, {38, 46}, {142, 48}, {92, 6}};
    for (const QPointF &s : stars) {
        p.setBrush(alpha(Art::Ivory, lit ? 130 : 80));
        p.drawEllipse(s, 0.7, 0.7);
    }
    // the boards
    QLinearGradient floor(QPointF(0, FloorY - 2), QPointF(0, DesignH));
    floor.setColorAt(0, lit ? QColor(0x5a, 0x35, 0x1e) : QColor(0x3c, 0x24, 0x16));
    floor.setColorAt(1, QColor(0x24, 0x14, 0x0c));
    p.fillRect(QRectF(0, FloorY - 2, DesignW, DesignH - FloorY + 2), floor);
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.6));
    for (double y = FloorY + 2.5; y < DesignH; y += 3.5)
        p.drawLine(QPointF(0, y), QPointF(DesignW, y));
    p.setPen(QPen(alpha(Art::Amber, lit ? 140 : 80), 0.8));
    p.drawLine(QPointF(0, FloorY - 2), QPointF(DesignW, FloorY - 2));
    // slim curtains at the sides
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? DesignW - 11 : 0, x1 = side ? DesignW : 11;
        QLinearGradient folds(QPointF(x0, 0), QPointF(x1, 0));
        for (int i = 0; i <= 4; ++i)
            folds.setColorAt(i / 4.0, i % 2 ? QColor(0x6e, 0x16, 0x22) : QColor(0xa8, 0x2a, 0x36));
        p.fillRect(QRectF(x0, 0, x1 - x0, DesignH), folds);
    }
    QLinearGradient val(QPointF(0, 0), QPointF(0, 7));
    val.setColorAt(0, QColor(0xa8, 0x26, 0x32));
    val.setColorAt(1, QColor(0x72, 0x14, 0x20));
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(DesignW, 0);
    valance.lineTo(DesignW, 4);
    // Repeated subtraction of a tenth can leave a tiny remainder instead of zero. Testing against
    // 0.1 rather than 0 keeps that remainder from adding an eleventh scallop.
    for (double x = DesignW; x > 0.1; x -= DesignW / 10)
        valance.quadTo(QPointF(x - DesignW / 20, 9), QPointF(x - DesignW / 10, 4));
    valance.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(valance, val);
    p.setPen(QPen(alpha(Art::Amber, 150), 0.6));
    p.drawLine(QPointF(0, 0.6), QPointF(DesignW, 0.6));
}

struct CacheKey {
    // Packs the fields into separate bit ranges: ratio in bits 0 to 23, height from 24, width from
    // 36, index from 48, set from 56. Sizes stay distinct below 4096 and indexes below 256. The
    // ratio counts in hundredths, so 1.25 is stored as 125.
    static quint64 of(int set, int index, QSize size, qreal dpr)
    {
        return (quint64(set) << 56) | (quint64(index) << 48) | (quint64(size.width() & 0xfff) << 36) |
               (quint64(size.height() & 0xfff) << 24) | quint64(qRound(dpr * 100) & 0xffffff);
    }
};

QCache<quint64, QPixmap> &cache()
{
    // A few sets' worth at the dancer picture's size (cost in kilobytes).
    static QCache<quint64, QPixmap> c(48 * 1024);
    // The cache is built on first use and has no lock, so frame() and clearCache() must be called
    // from one thread.
    return c;
}

}  // namespace

// Sets count from one, indexes from zero.
bool isValidFrame(int set, int index)
{
    return set >= 1 && set <= SetCount && index >= 0 && index < FrameCount;
}

bool isEmptyFrame(int set, int index)
{
    // The order matters: the look is fetched only once the set is known to be valid.
    return !isValidFrame(set, index) || DancerPose::offStage(DancerLook::of(set).style, index);
}

void paintStage(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The clip is set before the design transform, so r is still in the caller's coordinates.
    // Intersecting keeps any clip the caller has set, and passing true below adds to the caller's
    // transform instead of replacing it.
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    paintStageDesign(p, false);
    p.restore();
}

void paintFrame(QPainter &p, const QRectF &r, int set, int index)
{
    // An empty frame paints nothing at all, not even the stage, so whatever lies beneath stays
    // visible.
    if (isEmptyFrame(set, index))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    const DancerLook &k = DancerLook::of(set);
    const DancerPose pose = DancerPose::forKey(k.style, index);
    DancerFigure::paint(p, pose, pose.body(), k, true);
    p.restore();
}

// Returns the stage with the dancer on it, from the cache when possible. An invalid set or index
// still yields a picture, the bare stage; only an empty size or a ratio of zero or less gives a
// null pixmap.
QPixmap frame(int set, int index, QSize size, qreal dpr)
{
    if (size.isEmpty() || dpr <= 0)
        return {};
    const bool valid = isValidFrame(set, index);
    // Invalid requests of one size and ratio share the key of set 0, which no valid frame can
    // have.
    const quint64 key = CacheKey::of(valid ? set : 0, valid ? index : 0, size, dpr);
    // The cache owns the stored pixmap and may delete it on a later insert, so a copy sharing its
    // pixels is returned, not the pointer.
    if (QPixmap *hit = cache().object(key))
        return *hit;
    QPixmap pix((QSizeF(size) * dpr).toSize());
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied below.
        QPainter p(&pix);
        const QRectF r(QPointF(0, 0), QSizeF(size));
        paintStage(p, r);
        if (valid)
            paintFrame(p, r, set, index);
    }
    // The cost is kilobytes at four bytes a pixel: 350 x 222 gives 303, so about 162 such frames
    // fit. Widening to 64 bits comes before the multiplication to avoid overflow, and tiny
    // pictures still cost 1.
    const int cost = std::max(1, int(qint64(pix.width()) * pix.height() * 4 / 1024));
    // insert() takes ownership and deletes the new object at once if it costs more than the whole
    // cache, so the local pix is what gets returned.
    cache().insert(key, new QPixmap(pix), cost);
    return pix;
}

void paintThumbnail(QPainter &p, const QRectF &r, int set, bool pressed)
{
    if (set < 1 || set > SetCount || r.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(r.width(), r.height()) - 2;
    QRectF disc(0, 0, d, d);
    // Pressing moves the disc down by 1.2 in all and drops its shadow, so it looks pushed in.
    disc.moveCenter(r.center() + QPointF(0, pressed ? 0.8 : -0.4));
    const DancerLook &k = DancerLook::of(set);

    // drop shadow, gold rim, the character's light behind the portrait
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(disc.translated(0, 1.4));
    }
    QLinearGradient rim(disc.topLeft(), disc.bottomRight());
    rim.setColorAt(0, pressed ? Art::AmberDeep : QColor(0xff, 0xe2, 0xa6));
    rim.setColorAt(1, pressed ? Art::Amber : Art::AmberDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(disc);
    // The rim takes 7 percent of the diameter but at least 1.5: a disc of 40 gets 2.8, one of 20
    // gets 1.5.
    const double rimW = std::max(1.5, d * 0.07);
    const QRectF inner = disc.adjusted(rimW, rimW, -rimW, -rimW);
    QRadialGradient back(inner.center() - QPointF(0, inner.height() * 0.2), inner.width() * 0.75);
    back.setColorAt(0, mix(k.light, Art::NightLight, pressed ? 0.35 : 0.22));
    back.setColorAt(0.55, mix(k.light, Art::NightLight, 0.55));
    back.setColorAt(1, Art::Night);
    p.setBrush(back);
    p.drawEllipse(inner);

    // The portrait: the character from the waist up, in a signature pose.
    QPainterPath clip;
    clip.addEllipse(inner);
    p.setClipPath(clip, Qt::IntersectClip);
    const DancerPose pose = DancerPose::forKey(k.style, k.portraitKey);
    const DancerPose::Body b = pose.body();
    // The disc's inner width shows 38 design units.
    const double s = inner.width() / 38.0;
    // a little more headroom for a hat
    const QPointF focus = b.neck + QPointF(0, k.hat == DancerLook::Hat::TopHat ? -2.0 : 0.0);
    // Points pass through these steps in reverse: the focus moves to the origin, is scaled, then
    // lands on the disc's centre. For a top hat the focus lies 2 units above the neck, which
    // lowers the figure and leaves room for the hat.
    p.translate(inner.center());
    p.scale(s, s);
    p.translate(-focus);
    DancerFigure::paint(p, pose, b, k, false);
    p.resetTransform();
    p.setClipping(false);
    p.setPen(Qt::NoPen);
    // The tint darkens the portrait only while pressed; at alpha 0 the other brush leaves it
    // unchanged.
    p.setBrush(pressed ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 0));
    p.drawEllipse(inner);
    if (!pressed) {
        // a gloss on the glass
        QLinearGradient gloss(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawEllipse(QRectF(inner.left() + inner.width() * 0.15, inner.top() + 1, inner.width() * 0.7, inner.height() * 0.45));
    } else {
        p.setPen(QPen(alpha(DancerColours::WarmLight, 200), std::max(0.8, d * 0.03)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}

void paintStartPicture(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r, Qt::IntersectClip);
    p.setTransform(designToRect(r), true);
    paintStageDesign(p, true);

    // the star of the stage greets the audience
    const DancerLook &k = DancerLook::of(7);
    const DancerPose hello = DancerPose::greeting();
    p.save();
    p.translate(CentreX, FloorY);
    p.scale(0.72, 0.72);
    p.translate(-CentreX, -FloorY);
    DancerFigure::paint(p, hello, hello.body(), k, true);
    p.restore();

    // the curtains, drawn open
    for (int side = 0; side < 2; ++side) {
        QPainterPath c;
        const double x0 = side ? DesignW : 0, edge = side ? DesignW - 40 : 40, tie = side ? DesignW - 30 : 30;
        c.moveTo(x0, 0);
        c.lineTo(edge, 0);
        c.cubicTo(QPointF(edge, 30), QPointF(tie, 52), QPointF(tie + (side ? 2 : -2), 60));
        c.cubicTo(QPointF(tie + (side ? 6 : -6), 72), QPointF(tie + (side ? 10 : -10), 90), QPointF(side ? DesignW - 22 : 22, DesignH));
        c.lineTo(x0, DesignH);
        c.closeSubpath();
        QLinearGradient folds(QPointF(side ? DesignW - 40 : 0, 0), QPointF(side ? DesignW : 40, 0));
        for (int i = 0; i <= 6; ++i)
            folds.setColorAt(i / 6.0, i % 2 ? QColor(0x86, 0x1c, 0x2a) : QColor(0xc4, 0x34, 0x40));
        p.setPen(Qt::NoPen);
        p.fillPath(c, folds);
        p.setBrush(Art::Amber);
        p.drawEllipse(QPointF(tie + (side ? 2 : -2), 60), 1.8, 1.8);  // the tie-back
    }
    QLinearGradient val(QPointF(0, 0), QPointF(0, 14));
    val.setColorAt(0, QColor(0xb0, 0x2a, 0x36));
    val.setColorAt(1, QColor(0x78, 0x16, 0x22));
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(DesignW, 0);
    valance.lineTo(DesignW, 9);
    for (double x = DesignW; x > 0.1; x -= DesignW / 9)
        valance.quadTo(QPointF(x - DesignW / 18, 17), QPointF(x - DesignW / 9, 9));
    valance.closeSubpath();
    p.fillPath(valance, val);
    p.setPen(QPen(alpha(Art::Amber, 190), 0.8));
    p.drawLine(QPointF(0, 1), QPointF(DesignW, 1));

    // the show's name in the light
    p.setFont(Art::font(9.5, QFont::Bold));
    const QRectF title(0, 16, DesignW, 16);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(title.translated(0, 0.8), Qt::AlignCenter, QCoreApplication::translate("DancerArt", "星夜舞台"));
    p.setPen(Art::Amber);
    p.drawText(title, Qt::AlignCenter, QCoreApplication::translate("DancerArt", "星夜舞台"));
    p.setFont(Art::font(6.0));
    p.setPen(alpha(Art::Ivory, 230));
    p.drawText(QRectF(0, 31, DesignW, 10), Qt::AlignCenter, QCoreApplication::translate("DancerArt", "按下琴键，演出开始"));
    p.restore();
}

void clearCache()
{
    // Deletes the stored pixmaps; copies already handed out keep their pixels, and the next
    // frame() draws afresh.
    cache().clear();
}

}  // namespace velorin::DancerArt
