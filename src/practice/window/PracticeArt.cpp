#include "practice/window/PracticeArt.h"

#include <QPainter>
#include <QPainterPath>

namespace velorin::PracticeArt {

QColor keyLightColour(KeyLight light)
{
    switch (light) {
    case KeyLight::Next:
        return {0x1f, 0x5f, 0xd0};
    case KeyLight::After:
        return {0x9d, 0xbf, 0xf7};
    case KeyLight::Right:
        return {0x1e, 0x8a, 0x44};
    case KeyLight::Wrong:
        return {0xd0, 0x33, 0x33};
    case KeyLight::None:
        break;
    }
    return {};
}

void paintKeyLight(QPainter &p, const QRectF &r, KeyLight light, double radius)
{
    if (light == KeyLight::None)
        return;
    const QColor c = keyLightColour(light);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    QColor fill = c;
    fill.setAlpha(light == KeyLight::After ? 150 : 120);
    p.fillPath(shape, fill);
    p.setPen(QPen(light == KeyLight::After ? c.darker(115) : c, light == KeyLight::After ? 1.5 : 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

}  // namespace velorin::PracticeArt
