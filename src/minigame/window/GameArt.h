#pragma once
// The mini-game's pictures, drawn by code so they stay crisp at any pixel
// ratio: the eight colour sets of digit tiles, the snake's head, the board,
// the start hint, the QUIT button, the octave captions and marker.

#include "minigame/SnakeGame.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace velorin::GameArt {

// Tile digit 1..7 of colour set 1..8.
void paintTile(QPainter &p, const QRectF &r, int digit, int colourSet);
// The head, its eyes looking the way it goes.
void paintHead(QPainter &p, const QRectF &r, Direction direction);
// A burst behind a head that ran into the wall.
void paintCrash(QPainter &p, const QRectF &r);
// The window's background with the board and the bottom panel.
void paintBackground(QPainter &p, const QRectF &window, const QRectF &board, const QRectF &panel);
// Captions of the two score counters, left of each.
void paintCounterCaption(QPainter &p, const QRectF &r, const QString &caption);
void paintHint(QPainter &p, const QRectF &r);
void paintQuitButton(QPainter &p, const QRectF &r, bool pressed);
void paintOctaveCaption(QPainter &p, const QRectF &r, const QString &caption, bool chosen);
void paintMarker(QPainter &p, const QRectF &r);
// A colour-set button: tiles 1, 2 and 3 of the set side by side.
void paintColourSetButton(QPainter &p, const QRectF &r, int colourSet, bool chosen, bool pressed);

}  // namespace velorin::GameArt
