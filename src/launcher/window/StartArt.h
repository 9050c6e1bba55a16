#pragma once
// The launcher's pictures, drawn by code so that they stay crisp at any
// pixel ratio: the title picture, the start button, the menu panel, its
// entries and the two bottom buttons.

#include <QRectF>
#include <QString>

class QPainter;

namespace velorin::StartArt {

// Full-window title picture without the centre motif.
void paintTitle(QPainter &p, const QRectF &r);
// The scale-degree arc and tag line that sit above the start button while
// the menu is collapsed (the panel covers that place when it is open).
void paintCentreMotif(QPainter &p, const QRectF &window);
// state: PictureButton::State (0 normal, 1 hover, 2 pressed).
void paintStartButton(QPainter &p, const QRectF &r, int state);
// The panel picture; badgeIcons are the SVG names beside the entries, whose
// top edges are at entryTops; dim[i] greys out a badge.
void paintMenuPanel(QPainter &p, const QRectF &r, const char *const *badgeIcons, const int *entryTops,
                    const bool *dim, int count);
void paintEntry(QPainter &p, const QRectF &r, const QString &caption, int state);
enum class Glyph { Help, Power, Jianpu };
void paintSmallButton(QPainter &p, const QRectF &r, const QString &caption, Glyph glyph, int state);
// The round sound-settings button: a gear on the bottom buttons' plate.
void paintGearButton(QPainter &p, const QRectF &r, int state);

}  // namespace velorin::StartArt
