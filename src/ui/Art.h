#pragma once
// The suite's look in one place: palette, type, the hand cursor and the
// drawing helpers that pictured buttons and panels share.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace velorin {

namespace Art {

// Palette: deep night-blue stage, warm amber accents, ivory keys.
inline const QColor Ink{0x1d, 0x22, 0x3a};
inline const QColor Night{0x14, 0x1a, 0x33};
inline const QColor NightLight{0x2c, 0x36, 0x6b};
inline const QColor Amber{0xff, 0xb3, 0x47};
inline const QColor AmberDeep{0xe0, 0x7b, 0x1f};
inline const QColor Coral{0xff, 0x6f, 0x61};
inline const QColor Scarlet{0xff, 0x5a, 0x5a};
inline const QColor Ivory{0xff, 0xf6, 0xe6};
inline const QColor Paper{0xfb, 0xf3, 0xe4};
inline const QColor Mist{0xc9, 0xd3, 0xf2};
inline const QColor Periwinkle{0x5a, 0x74, 0xd8};  // cool buttons and accents
inline const QColor NightDeep{0x23, 0x2a, 0x52};
inline const QColor AmberLight{0xff, 0xd2, 0x8a};
inline const QColor Lemon{0xff, 0xe0, 0x3f};  // the mini-game's yellow: list text, octave marker

// A palette colour at another opacity (glows, sheens, fades).
inline QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// WCAG's contrast ratio of two colours (1 to 21; text wants 4.5 or more).
double contrast(const QColor &a, const QColor &b);
// The ink in its own hue, lightened (on a dark ground) or darkened (on a
// light one) until it reads at the given contrast on that ground.
QColor legible(const QColor &ink, const QColor &ground, double least = 4.7);

// The one type family of the suite (Noto Sans CJK SC, with fallbacks).
QFont font(double pointSize, int weight = QFont::Normal);
QString fontFamily();

QCursor handCursor();

// A rounded plate: a soft shadow below it, a vertical gradient and a hairline
// rim. Buttons, panels, tiles and badges across the suite are this plate in
// different colours.
struct Plate {
    double radius = 12;
    QColor top;
    QColor bottom;
    QColor rim = QColor(255, 255, 255, 40);
    double rimWidth = 1;
    QPointF shadowOffset{0, 3};  // (0, 0): no shadow
    QColor shadow = QColor(0, 0, 0, 60);
};
// Paints the plate and returns its outline, for gloss or clipping on top.
QPainterPath paintPlate(QPainter &p, const QRectF &r, const Plate &plate);

enum class ButtonStyle { Warm, Cool, Quiet, Danger };
// A rounded, gradient, softly shadowed button with a caption; state is
// PictureButton::State (0 normal, 1 hover, 2 pressed).
void paintButton(QPainter &p, const QRectF &r, const QString &caption, int state,
                 ButtonStyle style = ButtonStyle::Warm, double pointSize = 0);
// The keyboard focus ring of a pictured button painted by paintButton (or
// with its proportions): a light line on a dark band just inside the button's
// edge, so it shows on warm and on night-blue buttons alike.
void paintFocusRing(QPainter &p, const QRectF &r);
// A rounded translucent panel with a soft shadow and an optional title.
void paintPanel(QPainter &p, const QRectF &r, const QString &title = QString());
// Night-sky background with a glow, shared by the full-window pictures.
void paintBackdrop(QPainter &p, const QRectF &r);
// A tool window's ground: night, its button row on a band that darkens
// towards the top.
void paintToolWindow(QPainter &p, const QRect &r, int barHeight);

// An SVG from the compiled-in assets rendered at the given logical size and
// device pixel ratio.
QPixmap svg(const QString &name, const QSize &size, double dpr = 1.0);

}  // namespace Art

}  // namespace velorin
