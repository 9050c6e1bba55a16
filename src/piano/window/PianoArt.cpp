#include "piano/window/PianoArt.h"

#include "ui/Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace velorin::PianoArt {

void paintBackground(QPainter &p, const QRectF &r, const QString &title, const QString &subtitle)
{
    Art::paintBackdrop(p, r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient strip(0, r.top(), 0, r.top() + TitleHeight);
    strip.setColorAt(0, Art::withAlpha(Art::NightLight, 230));
    strip.setColorAt(1, Art::withAlpha(Art::NightDeep, 230));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), TitleHeight), strip);
    p.setPen(QPen(Art::withAlpha(Art::Amber, 120), 1));
    p.drawLine(QPointF(r.left(), r.top() + TitleHeight - 0.5), QPointF(r.right(), r.top() + TitleHeight - 0.5));
    p.setFont(Art::font(13, QFont::Bold));
    p.setPen(Art::Amber);
    const QRectF text(r.left() + 18, r.top(), r.width() - 36, TitleHeight);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
    const int titleWidth = QFontMetrics(p.font()).horizontalAdvance(title);
    p.setFont(Art::font(9));
    p.setPen(Art::Mist);
    p.drawText(text.adjusted(titleWidth + 12, 3, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, subtitle);
    // A border so the frameless window stands off the desktop.
    p.setPen(QPen(Art::withAlpha(Art::Mist, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void paintCap(QPainter &p, const QRectF &r, const QString &legend, const QString &degree, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    plate.radius = 4;
    const QRectF body = pressed ? r.adjusted(0.5, 2, -0.5, 0) : r.adjusted(0, 0, 0, -2);
    if (pressed) {
        plate.top = Art::AmberLight;
        plate.bottom = Art::Amber;
        plate.shadowOffset = {0, 0.5};
        plate.rim = Art::withAlpha(Art::AmberDeep, 200);
    } else {
        plate.top = Art::Ivory;
        plate.bottom = Art::Paper.darker(112);
        plate.shadowOffset = {0, 2};
        plate.shadow = QColor(0, 0, 0, 110);
        plate.rim = Art::withAlpha(Art::Ink, 70);
    }
    const QPainterPath outline = Art::paintPlate(p, body, plate);
    // A lighter top face, as on a sculpted key cap.
    p.setClipPath(outline);
    p.fillRect(body.adjusted(3, 2, -3, -body.height() * 0.45),
               Art::withAlpha(Qt::white, pressed ? 50 : 90));
    p.setClipping(false);
    p.setPen(pressed ? Art::Ink : Art::withAlpha(Art::Ink, 170));
    const double small = legend.size() > 2 ? 5.2 : 6.5;
    p.setFont(Art::font(small, QFont::DemiBold));
    p.drawText(body.adjusted(3, 1, -2, 0), Qt::AlignTop | Qt::AlignLeft, legend);
    p.setFont(Art::font(9.5, QFont::Bold));
    p.setPen(pressed ? Art::Ink : Art::AmberDeep);
    p.drawText(body.adjusted(0, 5, 0, 0), Qt::AlignCenter, degree);
    p.restore();
}

void paintQuietCap(QPainter &p, const QRectF &r, const QString &legend)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    plate.radius = 4;
    plate.top = Art::withAlpha(Art::NightLight, 200);
    plate.bottom = Art::withAlpha(Art::NightDeep, 220);
    plate.shadowOffset = {0, 2};
    plate.rim = Art::withAlpha(Art::Mist, 45);
    Art::paintPlate(p, r.adjusted(0, 0, 0, -2), plate);
    p.setPen(Art::withAlpha(Art::Mist, 140));
    p.setFont(Art::font(6, QFont::DemiBold));
    p.drawText(r.adjusted(4, 2, -3, -2), Qt::AlignTop | Qt::AlignLeft, legend);
    p.restore();
}

void paintBaseKeyCap(QPainter &p, const QRectF &r, const QString &name, const QString &fkey, bool selected)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    plate.radius = 5;
    if (selected) {
        plate.top = Art::Coral;
        plate.bottom = Art::Scarlet.darker(120);
        plate.rim = Art::withAlpha(Art::AmberLight, 200);
    } else {
        plate.top = Art::Periwinkle;
        plate.bottom = Art::NightLight;
    }
    const QRectF body = selected ? r.adjusted(0, 1, 0, -1) : r.adjusted(0, 0, 0, -2);
    Art::paintPlate(p, body, plate);
    p.setPen(Art::withAlpha(Art::Ivory, 170));
    p.setFont(Art::font(5.5, QFont::DemiBold));
    p.drawText(body.adjusted(3, 1, -2, 0), Qt::AlignTop | Qt::AlignLeft, fkey);
    p.setPen(Art::Ivory);
    p.setFont(Art::font(9, QFont::Bold));
    p.drawText(body.adjusted(0, 5, 0, 0), Qt::AlignCenter, name);
    p.restore();
}

void paintWhiteKey(QPainter &p, const QRectF &r, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (pressed) {
        g.setColorAt(0, Art::AmberLight);
        g.setColorAt(1, Art::Amber);
    } else {
        g.setColorAt(0, Art::Paper.darker(108));
        g.setColorAt(0.12, Art::Ivory);
        g.setColorAt(1, Art::Paper.darker(104));
    }
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, -4, -0.5, pressed ? 0 : -2), 4, 4);
    p.setClipRect(r);
    p.fillPath(path, g);
    p.setPen(QPen(Art::withAlpha(Art::Ink, 140), 1));
    p.drawPath(path);
    if (!pressed) {
        // The key's front edge, which a press hides.
        p.fillRect(QRectF(r.left() + 1.5, r.bottom() - 5, r.width() - 3, 3), Art::withAlpha(Art::Ink, 40));
    }
    p.restore();
}

void paintBlackKey(QPainter &p, const QRectF &r, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow on the white keys.
    p.fillRect(r.translated(2, 2).adjusted(0, -2, 0, 0), QColor(0, 0, 0, 70));
    QLinearGradient g(r.topLeft(), r.topRight());
    if (pressed) {
        g.setColorAt(0, Art::AmberDeep);
        g.setColorAt(0.5, Art::Amber);
        g.setColorAt(1, Art::AmberDeep);
    } else {
        g.setColorAt(0, Art::Ink);
        g.setColorAt(0.5, Art::NightDeep);
        g.setColorAt(1, Art::Night);
    }
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0, -4, 0, 0), 3, 3);
    p.setClipRect(r.adjusted(-1, 0, 3, 3));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawPath(path);
    // The top face ends in a lighter bevel unless pressed down.
    if (!pressed)
        p.fillRect(QRectF(r.left() + 2, r.bottom() - 8, r.width() - 4, 5), Art::withAlpha(Art::Mist, 55));
    p.restore();
}

void paintInstrumentButton(QPainter &p, const QRectF &r, const QString &name, bool selected, bool hover)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    plate.radius = 7;
    if (selected) {
        plate.top = Art::AmberLight;
        plate.bottom = Art::AmberDeep;
        plate.rim = Art::withAlpha(Art::Ivory, 160);
    } else {
        plate.top = hover ? Art::Periwinkle.lighter(115) : Art::Periwinkle;
        plate.bottom = Art::NightLight;
    }
    Art::paintPlate(p, r.adjusted(0, 0, 0, -3), plate);
    p.setPen(selected ? Art::Ink : Art::Ivory);
    p.setFont(Art::font(9, QFont::Bold));
    p.drawText(r.adjusted(0, 0, 0, -3), Qt::AlignCenter, name);
    p.restore();
}

void paintLamp(QPainter &p, const QRectF &r, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    const double radius = std::min(r.width(), r.height()) / 2;
    if (lit) {
        QRadialGradient glow(c, radius);
        glow.setColorAt(0, Art::withAlpha(Art::AmberLight, 220));
        glow.setColorAt(1, Art::withAlpha(Art::Amber, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, radius, radius);
    }
    QRadialGradient g(c - QPointF(radius * 0.2, radius * 0.25), radius * 0.6);
    g.setColorAt(0, lit ? Art::Ivory : Art::Mist.darker(150));
    g.setColorAt(1, lit ? Art::Amber : Art::NightDeep);
    p.setBrush(g);
    p.setPen(QPen(lit ? Art::AmberDeep : Art::withAlpha(Art::Mist, 90), 1));
    p.drawEllipse(c, radius * 0.55, radius * 0.55);
    p.restore();
}

void paintDot(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
    g.setColorAt(0, Art::Coral.lighter(125));
    g.setColorAt(1, Art::Scarlet.darker(130));
    p.setBrush(g);
    p.setPen(QPen(Art::withAlpha(Art::Ivory, 180), 1));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

}  // namespace velorin::PianoArt
