#pragma once
// The help window's pictures: the framed background, its page buttons and
// close cross, and the studio page with its cards.

#include "help/HelpLinks.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace velorin::HelpArt {

// Title line, left button panel and the paper of the right page panel.
void paintBackground(QPainter &p, const QRectF &window, const QRectF &buttonPanel, const QRectF &pagePanel);
void paintPageButton(QPainter &p, const QRectF &r, const QString &caption, bool pressed, bool current);
void paintCloseButton(QPainter &p, const QRectF &r, bool pressed);
// The studio picture; cards sit where the hot areas are (pixel rects).
void paintStudio(QPainter &p, const QRectF &r, double dpr);

}  // namespace velorin::HelpArt
