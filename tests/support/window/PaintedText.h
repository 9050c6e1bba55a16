#pragma once
// The text a widget paints, as its paint event draws it (also text painted
// as art, which no widget property holds): each run of glyphs with the box
// it takes, in the widget's coordinates.

#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace velorin::test {

struct PaintedRun {
    QString text;
    QRectF box;  // advance x (ascent + descent)
};

// The widget's own paint event, its children left out.
std::vector<PaintedRun> paintedText(QWidget *widget);

}  // namespace velorin::test
