#pragma once
// The dancer figure's parts, each drawn in design space; DancerFigure::paint
// draws them in order (far parts first). Split by role: the body
// (DancerBody.cpp), the head (DancerHead.cpp), and what the dancer holds or
// wears behind with the stage light (DancerProps.cpp). The strokes below
// give every part the same ink outline.

#include "stage/DancerPose.h"
#include "stage/window/DancerFigure.h"
#include "stage/window/DancerLooks.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace velorin::DancerFigure {

inline const QColor Outline(10, 12, 30, 210);

// A limb of width w over its outline.
inline void limb(QPainter &p, QPointF a, QPointF b, double w, const QColor &c)
{
    p.setPen(QPen(Outline, w + 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// A limb's inner stroke only (a stripe, a highlight).
inline void limbInner(QPainter &p, QPointF a, QPointF b, double w, const QColor &c)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

inline void blob(QPainter &p, QPointF c, double r, const QColor &fill, bool outline = true)
{
    p.setPen(outline ? QPen(Outline, 0.9) : Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

inline void fillOutlined(QPainter &p, const QPainterPath &path, const QBrush &brush, double pen = 0.9)
{
    p.setPen(QPen(Outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(brush);
    p.drawPath(path);
}

// The body (DancerBody.cpp); i is 0 or 1.
void drawLeg(QPainter &p, const DancerPose::Body &b, const DancerLook &k, int i);
void drawArm(QPainter &p, const DancerPose::Body &b, const DancerLook &k, int i);
void drawTorso(QPainter &p, const DancerPose::Body &b, const DancerLook &k);
void drawSkirt(QPainter &p, const DancerPose::Body &b, const DancerLook &k, double patternShift);

// The head (DancerHead.cpp).
void drawHairBack(QPainter &p, const DancerPose::Body &b, const DancerLook &k);
void drawHead(QPainter &p, const DancerPose::Body &b, const DancerLook &k);
void drawTopHat(QPainter &p, QPointF base, double angle);

// Held, worn behind, and the light (DancerProps.cpp).
void drawFan(QPainter &p, QPointF hand, QPointF dir, const DancerLook &k, double open);
void drawRibbon(QPainter &p, const DancerPose::Body &b, const DancerPose &pose, const DancerLook &k, int hand);
void drawCane(QPainter &p, const DancerPose::Body &b, bool pointing, int hand);
void drawGuitar(QPainter &p, const DancerPose::Guitar &g, const DancerLook &k);
void drawCape(QPainter &p, const DancerPose::Body &b);
void drawTails(QPainter &p, const DancerPose::Body &b, const DancerLook &k);
void drawFlames(QPainter &p, const DancerPose::Body &b);
void drawLight(QPainter &p, const DancerPose::Body &b, const DancerLook &k);

}  // namespace velorin::DancerFigure
