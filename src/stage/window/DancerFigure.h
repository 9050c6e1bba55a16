#pragma once
// The dancer figure drawn in design space (see DancerSpace): a pose's solved
// body dressed in one of the characters' looks, with its spotlight and floor
// shadow when asked. DancerArt places it in the pictures.

#include "stage/DancerPose.h"
#include "stage/window/DancerLooks.h"

#include <QColor>

class QPainter;

namespace velorin::DancerFigure {

// Paints the figure of pose (whose solved body is body) in look: far arm,
// legs, skirt, torso, head, near arm and what the hands hold; the light
// beam, its pool and the dancer's shadow first when withLight.
void paint(QPainter &p, const DancerPose &pose, const DancerPose::Body &body, const DancerLook &look, bool withLight);

// c with alpha a.
QColor alpha(QColor c, int a);
// The colour t of the way from a to b (alpha too).
QColor mix(const QColor &a, const QColor &b, double t);

}  // namespace velorin::DancerFigure
