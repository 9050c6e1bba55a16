#pragma once
// The drum machine's pictures, drawn by code so they stay crisp at any pixel
// ratio: the drum window's background with its title and column headings,
// the six picture buttons, the grid cells with their beat colours, and the
// song window's background.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include "ui/Skin.h"

class QPainter;

namespace velorin::DrumArt {

// Colours the drum windows share beyond the suite's palette.
inline const QColor DisplayRim{0x3a, 0x46, 0x80};  // rim of the digit displays and the song list
inline const QColor DisplayInk{0x00, 0xff, 0xff};  // their digits
inline const QColor MenuRule{0x4a, 0x56, 0x94};    // menu rims, the separator under the title
inline const QColor DisabledInk{0x6c, 0x75, 0xa3};
inline const QColor ControlTop{0x4a, 0x58, 0xa0};  // gradient of the arrows and the cool buttons
inline const QColor ControlBottom{0x2a, 0x33, 0x6b};
inline const QColor Umber{0x3a, 0x2a, 0x1a};  // an unlit lamp; a disabled warm button's rim

// A style sheet with colour names put in: $ink, $ivory, $amber, $amberDeep,
// $amberLight, $nightDeep and the colours above ($displayRim, $menuRule,
// $displayInk, $disabledInk, $controlTop, $controlBottom, $umber) and $black.
QString styleSheet(const QString &text);
// The drum windows' menus and scroll bars: ivory on deep night, amber choice.
Skin::Scheme scheme();

// The beat colour under pixel column x (0..271) of a grid row: red, orange,
// yellow and white bands over x = 0..69, 70..137, 138..205 and 206 on.
QColor beatColour(int x);
// Fills a grid row's picture (or the part of it inside clip) with the bands.
void paintBeatBands(QPainter &p, const QRect &clip);
// One 17 x 17 cell at its place in the row inside a two-pixel edge: a
// silent step raised, its beat colour dimmed; a hit sunken, its beat colour
// at full strength with a dark mark in the middle.
void paintCell(QPainter &p, const QRect &cell, bool sunken);

// The lamp beside a track row that lights when the track sounded on the
// playing step. Draws with the painter's render hints and leaves its pen and
// brush set.
void paintHitLamp(QPainter &p, const QPointF &centre, bool lit);

enum class Glyph { Play, Stop, Open, New, Save, SaveAs };
// The picture buttons of the drum window; state is PictureButton::State.
// `lit` marks a running Play button.
void paintPictureButton(QPainter &p, const QRectF &r, const QString &caption, Glyph glyph, int state,
                        bool lit = false);
// A small round-cornered button of the title bar (menu, song mode,
// minimise, close); glyph is drawn when caption is empty: '-' or 'x'.
void paintTitleButton(QPainter &p, const QRectF &r, const QString &caption, char glyph, int state);

// Geometry the background is drawn around, shared with the window.
struct WindowLayout {
    QRect header;        // title band
    QRect toolbar;       // the row of the six picture buttons and the choosers
    QRect tracksPanel;   // panel behind the 16 track rows and the headings
    int headingY;        // baseline area of the column headings
    int trackLabelX, instX, volX, lampX, gridX;
    QRect status;        // the hint line at the bottom
};

// The whole drum window background (707 x 567): night backdrop, title art
// with the emblem, the toolbar plate, the track panel with the column
// headings and the beat numbers over the grid, and the sunken two-pixel
// separator across the top.
void paintWindow(QPainter &p, const QRectF &r, const WindowLayout &layout);
// The lamps over the grid: one per step, `current` lit (-1: none).
void paintStepLamps(QPainter &p, int gridX, int y, int current);

// The song window background with its title.
void paintSongWindow(QPainter &p, const QRectF &r, const QRect &listFrame);

}  // namespace velorin::DrumArt
