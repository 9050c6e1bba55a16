#pragma once
// The rhythm piano's pictures, drawn by code so they stay crisp at any pixel
// ratio: one routine per family (key caps, piano keys, instrument buttons,
// the small lamps and dots) with a normal and a pressed or lit form.

#include <QRectF>
#include <QString>

class QPainter;

namespace velorin::PianoArt {

inline constexpr int WindowWidth = 720;
inline constexpr int WindowHeight = 488;
inline constexpr int TitleHeight = 44;

// The window's background: backdrop, title strip and the title text.
void paintBackground(QPainter &p, const QRectF &r, const QString &title, const QString &subtitle);
// A computer key cap: the key's own legend at its top left, the scale degree
// it plays in the middle. Pressed caps sink and glow.
void paintCap(QPainter &p, const QRectF &r, const QString &legend, const QString &degree, bool pressed);
// A cap that plays nothing (Tab, Shift, the space bar), drawn quiet for the keyboard's shape.
void paintQuietCap(QPainter &p, const QRectF &r, const QString &legend);
// A base-key cap on the function-key row: the note name; selected caps light up.
void paintBaseKeyCap(QPainter &p, const QRectF &r, const QString &name, const QString &fkey, bool selected);
void paintWhiteKey(QPainter &p, const QRectF &r, bool pressed);
void paintBlackKey(QPainter &p, const QRectF &r, bool pressed);
// An instrument button with its name; the selected form is lit.
void paintInstrumentButton(QPainter &p, const QRectF &r, const QString &name, bool selected, bool hover);
// A style lamp beside a beat style's name.
void paintLamp(QPainter &p, const QRectF &r, bool lit);
// The small red dot that marks a choice.
void paintDot(QPainter &p, const QRectF &r);

}  // namespace velorin::PianoArt
