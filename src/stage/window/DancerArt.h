#pragma once
// The dancer of the stage, drawn by code: one jointed figure whose pose
// follows the key (low keys crouch, high keys reach up, sharps turn and step
// aside, the degree within the octave swings arms and legs so that a scale
// dances), dressed as ten characters. Also the stage behind it, the ten
// character thumbnails and the picture shown before the first key. The pose
// of a key is DancerPose's, the characters are DancerLook's table; this file
// paints them.
//
// Frames are designed for the 175 x 111 dancer picture and scale to any
// rectangle; everything stays crisp at any device pixel ratio.

#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace velorin::DancerArt {

inline constexpr int SetCount = 10;    // sets are numbered 1..SetCount
inline constexpr int FrameCount = 65;  // one frame per key index 0..64

// True for a set 1..10 and a key index 0..64.
bool isValidFrame(int set, int index);

// A frame the art leaves blank: the dancer is off stage and the light is
// out. Invalid sets or indices count as empty.
bool isEmptyFrame(int set, int index);

// The stage without a dancer: night-blue wall, boards and a dim light.
// Frames are meant to be drawn over it.
void paintStage(QPainter &p, const QRectF &r);

// The dancer of frame index of the set on a transparent ground: the
// spotlight in the set's colour, the floor shadow and the figure. Draws
// nothing for an empty frame or an invalid set or index.
void paintFrame(QPainter &p, const QRectF &r, int set, int index);

// The whole picture of a frame as the dancer picture shows it: the stage,
// then the frame (so an empty frame is the bare, darkened stage). Invalid
// set or index give the bare stage too. Cached per set, index, size and
// pixel ratio; call from the window thread only.
QPixmap frame(int set, int index, QSize size, qreal dpr = 1.0);

// The character button of a set (1..10): a round portrait medallion,
// raised when released and sunk with an amber rim when pressed. Draws
// nothing for an invalid set.
void paintThumbnail(QPainter &p, const QRectF &r, int set, bool pressed);

// The picture the dancer window shows before any key: the stage with its
// curtains drawn open, the show's name and the stage's own dancer greeting the audience.
void paintStartPicture(QPainter &p, const QRectF &r);

// Drops every cached frame (e.g. after the screen's pixel ratio changed).
void clearCache();

}  // namespace velorin::DancerArt
