#pragma once
// The pictures of the stage's fourteen quick instrument choices, one drawing
// routine each, drawn by code so they stay crisp at any size.

#include <QRectF>

class QPainter;

namespace velorin::InstrumentArt {

// The picture of quick instrument choice 0..13 (piano, accordion, cello,
// viola, violin, flute, tuba, xylophone, harp, classical guitar, folk
// guitar, electric guitar, clarinet, piccolo), fitted into r.
void paintInstrument(QPainter &p, const QRectF &r, int choice);

}  // namespace velorin::InstrumentArt
