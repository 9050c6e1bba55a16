#include "ui/Art.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cmath>

// The assets are compiled into this static library, where nothing refers to
// their object file by name, so the linker would drop them; registering them
// from here keeps them wherever the art is used.
static int registerAssets()
{
    // The macro declares a function at the scope it expands in, so it has to stay outside the
    // velorin namespace or the link fails.
    Q_INIT_RESOURCE(assets);
    return 0;
}
static const int assetsRegistered = registerAssets();

namespace velorin::Art {

QString fontFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &want : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")}) {
            if (families.contains(want))
                return want;
        }
        return QStringLiteral("Sans Serif");
    }();
    return family;
}

QFont font(double pointSize, int weight)
{
    QFont f(fontFamily());
    f.setPointSizeF(pointSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

namespace {
// Relative luminance, from 0 for black to 1 for white: each sRGB channel is made linear, then
// weighted by how bright it looks. Alpha plays no part.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero, and max over min makes the argument order irrelevant:
    // white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legible(const QColor &ink, const QColor &ground, double least)
{
    // Near 0.18 white and black contrast about equally (1.05 / 0.23 and 0.23 / 0.05, both about
    // 4.6), so this picks the target with more contrast to gain.
    const bool darkGround = luminance(ground) < 0.18;
    QColor c = ink;
    // Each step covers 12% of the distance left, so 40 steps leave about 0.6% of it; the cap ends
    // the loop where even white or black misses the wanted ratio.
    for (int step = 0; step < 40 && contrast(c, ground) < least; ++step) {
        // Towards white or black, keeping the hue.
        const QColor target = darkGround ? QColor(Qt::white) : QColor(Qt::black);
        c = QColor::fromRgbF(c.redF() + (target.redF() - c.redF()) * 0.12, c.greenF() + (target.greenF() - c.greenF()) * 0.12,
                             c.blueF() + (target.blueF() - c.blueF()) * 0.12);
    }
    return c;
}

QCursor handCursor()
{
    static const QCursor cursor = [] {
        const QPixmap pix = svg(QStringLiteral("hand-cursor.svg"), QSize(32, 32), 1.0);
        return pix.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(pix, 9, 2);
    }();
    return cursor;
}

QPainterPath paintPlate(QPainter &p, const QRectF &r, const Plate &plate)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!plate.shadowOffset.isNull()) {
        QPainterPath shadow;
        shadow.addRoundedRect(r.translated(plate.shadowOffset), plate.radius, plate.radius);
        p.fillPath(shadow, plate.shadow);
    }
    QPainterPath path;
    path.addRoundedRect(r, plate.radius, plate.radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, plate.top);
    g.setColorAt(1, plate.bottom);
    p.fillPath(path, g);
    if (plate.rim.alpha() > 0 && plate.rimWidth > 0) {
        // The pen is centred on the outline, so half the rim's width falls outside r.
        p.setPen(QPen(plate.rim, plate.rimWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
    return path;
}

void paintButton(QPainter &p, const QRectF &r, const QString &caption, int state, ButtonStyle style, double pointSize)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor top, bottom, text = Qt::white;
    switch (style) {
    case ButtonStyle::Warm: top = Amber; bottom = AmberDeep; text = Ink; break;
    case ButtonStyle::Cool: top = Periwinkle; bottom = QColor(0x2f, 0x3f, 0x99); break;
    case ButtonStyle::Quiet: top = QColor(0x3a, 0x44, 0x7a); bottom = NightDeep; text = Mist; break;
    case ButtonStyle::Danger: top = QColor(0xff, 0x86, 0x78); bottom = QColor(0xd8, 0x45, 0x3a); break;
    }
    if (state == 1) {
        top = top.lighter(112);
        bottom = bottom.lighter(112);
    }
    const bool down = state == 2;
    const double radius = std::min(r.height() / 2.0, 12.0);
    // Leaves room for the shadow and the pressed shift: with r 40 high the body spans 1 to 37, its
    // shadow reaches 39.5 and a pressed body 38.5, all within r.
    QRectF body = r.adjusted(1.5, 1.0, -1.5, -3.0);
    if (down)
        body.translate(0, 1.5);
    Plate plate;
    plate.radius = radius;
    plate.top = down ? bottom : top;
    plate.bottom = down ? top.darker(105) : bottom;
    plate.shadowOffset = down ? QPointF() : QPointF(0, 2.5);
    plate.shadow = QColor(0, 0, 0, 70);
    // An alpha of 0 makes paintPlate skip its rim; the outline is drawn below instead, over the
    // gloss.
    plate.rim = Qt::transparent;
    const QPainterPath path = paintPlate(p, body, plate);
    // glossy upper half
    QPainterPath gloss;
    gloss.addRoundedRect(body.adjusted(2, 1.5, -2, -body.height() / 2), radius - 1, radius - 1);
    p.fillPath(gloss, QColor(255, 255, 255, down ? 20 : 55));
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawPath(path);
    if (!caption.isEmpty()) {
        const double size = pointSize > 0 ? pointSize : std::max(7.0, body.height() * 0.36);
        p.setFont(font(size, QFont::Bold));
        p.setPen(text);
        p.drawText(body, Qt::AlignCenter, caption);
    }
    p.restore();
}

void paintFocusRing(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The button's own body (see paintButton), slightly inside it.
    const double radius = std::min(r.height() / 2.0, 12.0);
    // The first trim repeats the body in paintButton, so a change there has to be made here too;
    // the radius shrinks by the same 1.25 to keep the corners parallel.
    const QRectF body = r.adjusted(1.5, 1.0, -1.5, -3.0).adjusted(1.25, 1.25, -1.25, -1.25);
    QPainterPath path;
    path.addRoundedRect(body, radius - 1.25, radius - 1.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Ink, 210), 3.2));
    p.drawPath(path);
    // Half the width of the dark pen, so 0.8 of dark stays visible on either side.
    p.setPen(QPen(AmberLight, 1.6));
    p.drawPath(path);
    p.restore();
}

void paintPanel(QPainter &p, const QRectF &r, const QString &title)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Plate plate;
    plate.top = QColor(0x33, 0x3f, 0x7c, 235);
    plate.bottom = QColor(0x1f, 0x27, 0x52, 235);
    paintPlate(p, r, plate);
    if (!title.isEmpty()) {
        p.setFont(font(9.5, QFont::Bold));
        p.setPen(Amber);
        p.drawText(r.adjusted(12, 4, -12, 0), Qt::AlignTop | Qt::AlignLeft, title);
    }
    p.restore();
}

void paintToolWindow(QPainter &p, const QRect &r, int barHeight)
{
    p.fillRect(r, Night);
    QLinearGradient band(0, r.top(), 0, r.top() + barHeight);
    band.setColorAt(0, NightDeep);
    band.setColorAt(1, Night);
    p.fillRect(QRect(r.left(), r.top(), r.width(), barHeight), band);
}

void paintBackdrop(QPainter &p, const QRectF &r)
{
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x22, 0x2b, 0x5c));
    g.setColorAt(1, Night);
    p.fillRect(r, g);
    QRadialGradient glow(r.center().x(), r.top() + r.height() * 0.25, r.width() * 0.6);
    glow.setColorAt(0, withAlpha(Amber, 45));
    glow.setColorAt(1, withAlpha(Amber, 0));
    p.fillRect(r, glow);
    p.restore();
}

QPixmap svg(const QString &name, const QSize &size, double dpr)
{
    QSvgRenderer renderer(QStringLiteral(":/assets/") + name);
    if (!renderer.isValid())
        return {};
    // Physical pixels: 32 x 32 at ratio 2 makes 64 x 64. The ratio is set before the painter
    // opens, so the render rectangle below is in logical units.
    QPixmap pix(size * dpr);
    pix.fill(Qt::transparent);
    pix.setDevicePixelRatio(dpr);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pix;
}

}  // namespace velorin::Art
