#pragma once
// The note editor's pictures: the grid (RedrawGrid) with its black-key
// bands, beat lines, selection, start column, notes of every track, play
// cursor and rubber bands; the side bar's row names; the ruler; the window
// background; and the glyphs of its buttons. Drawn by code, crisp at any
// pixel ratio.

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace velorin {

class NoteSong;

namespace NoteArt {

inline constexpr int Cell = 16;
inline constexpr int GridWidth = 644;   // MusicBox
inline constexpr int GridHeight = 404;

QColor trackColour(int track);
QColor trackTint(int track);

// What RedrawGrid draws, with the marks laid over it while the mouse is down
// and while playing.
struct GridView {
    const NoteSong *song = nullptr;
    int firstColumn = 0;
    int topRow = 0;
    int curTrack = 0;
    int curColumn = 0;
    int selStart = -1;
    int selEnd = -1;
    int cursorColumn = -1;   // view column of the play cursor, -1: none
    // A note being drawn: view row and columns; -1: none.
    int bandRow = -1;
    int bandStart = -1;
    int bandEnd = -1;
    // A selection being dragged: view columns; -1: none.
    int selectStart = -1;
    int selectEnd = -1;
};

// The whole 644 x 404 grid picture in its own coordinates.  // RedrawGrid
void paintGrid(QPainter &p, const GridView &view);

// The row names beside the grid: 25 lines 16 pixels apart.  // SideBar
void paintSideBar(QPainter &p, const QRectF &r, int topRow);
// The ruler over the grid: a label every 4 columns with the beat number.  // TopBar
void paintRuler(QPainter &p, const QRectF &r, int firstColumn);

// The window background: night backdrop, title band with caption, and the
// plates behind the tool rows and the grid.
struct WindowLayout {
    QRectF header;
    QRectF tools;
    QRectF tracks;
    QRectF gridFrame;
};
void paintWindow(QPainter &p, const QRectF &r, const WindowLayout &layout, const QString &caption);

enum class Glyph {
    Pencil, StartPoint, Select, Copy, Cut, Paste, PasteInsert, InsertColumn, Up, Down, Play, Stop, Rewind, Close
};
// A button glyph in the given ink, crisp at 1x and 2x.
QIcon icon(Glyph glyph, const QColor &ink);
// The style sheet of the buttons and lists of an editor window (by its object name).
QString styleSheet(const QString &window = QStringLiteral("mu1"));
// The style of one track button (selector or mute box) in its colour.
QString trackButtonStyle(int track, bool mute);

}  // namespace NoteArt

}  // namespace velorin
