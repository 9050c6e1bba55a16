#pragma once
// How a practised song lights a key on any of the suite's keyboards: the
// key to press now blue, the one after pale blue, right green, wrong red.

#include "practice/KeyLight.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace velorin::PracticeArt {

QColor keyLightColour(KeyLight light);
// Over a key drawn in r: a tint, strong or faint, and a ring, leaving what
// is written on the key readable.
void paintKeyLight(QPainter &p, const QRectF &r, KeyLight light, double radius = 3);

}  // namespace velorin::PracticeArt
