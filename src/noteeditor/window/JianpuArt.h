#pragma once
// Drawing a jianpu sheet: pages of a size in points, each with its lines of
// parts, the title block on the first page and the page number at the foot.
// Digits, accidentals and texts are text (so PDF and SVG keep them
// searchable, in reading order); dots, underlines, dashes, ties and bar
// lines are vector paths. The screen, the printer and every export paint
// through here.

#include "noteeditor/JianpuLayout.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

class QPainter;

namespace velorin::JianpuArt {

// An A4 page in points (1/72 inch), portrait.
inline const QSizeF A4{595.28, 841.89};

struct Colours {
    QColor paper;
    QColor ink;
    QColor faint;   // part names, the page number
    QColor cursor;  // the bar being played
};
Colours printColours();   // black on white
Colours screenColours();  // the suite's ink on its paper

QFont digitFont();
// Sizes for the layout, from the digit font's metrics.
JianpuMetrics metrics();
// The part of a page that holds lines, inside its margins.
QRectF contentRect(const QSizeF &page);
// The layout of a sheet on pages of this size.
JianpuLayout layoutPages(const JianpuSheet &sheet, const QSizeF &page);

struct PageView {
    const JianpuSheet *sheet = nullptr;
    const JianpuLayout *layout = nullptr;
    int page = 0;
    int cursorBar = -1;  // -1: none
    Colours colours;
    QString fontFamily;  // empty: the suite's
};
// One page with its top-left at (0, 0), in the page's units.
void paintPage(QPainter &p, const QSizeF &pageSize, const PageView &view);

}  // namespace velorin::JianpuArt
