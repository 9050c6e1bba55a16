#pragma once
// The stage's pictures apart from the dancers: the stage behind the controls
// (title strip, panels, captions, the key rail), the pictured buttons and
// chips, the keys, lamps, frames and silencing areas, the quick-instrument
// pictures (drawn by InstrumentArt), and the style sheets of its lists and
// text boxes.

#include "ui/Art.h"
#include "ui/PictureButton.h"

#include "practice/KeyLight.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace velorin::StageArt {

using State = PictureButton::State;

// Key legends: dark, and lit while their key sounds.
inline const QColor LegendDark{0, 0, 0};
inline const QColor LegendLit{255, 250, 250};
// The recorder's five lamps, left to right (Shape3..Shape7).
inline const QColor LampColours[5] = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(64, 64, 0), QColor(0, 0, 255),
                                      QColor(255, 0, 255)};

// Everything behind the controls of the whole stage, sized r.
void paintStage(QPainter &p, const QRectF &r);

// The close button of the title strip.
void paintCloseButton(QPainter &p, const QRectF &r, State s);
// A pictured button with its word; active rings it as the running choice.
void paintWordButton(QPainter &p, const QRectF &r, const QString &word, State s, Art::ButtonStyle style,
                     double pointSize, bool active);
// Quick instrument choice 0..13 with its name under the picture.
void paintQuickInstrument(QPainter &p, const QRectF &r, State s, int choice, const QString &name);
// One little key of the key selector; sharps are dark.
void paintKeyChoice(QPainter &p, const QRectF &r, State s, const QString &name);
// A volume or device chip with its caption.
void paintChip(QPainter &p, const QRectF &r, State s, const QString &caption);
enum class RecorderSymbol { Record, Play, Pause, Stop, Save };
// A recorder button: its symbol over its word.
void paintRecorderButton(QPainter &p, const QRectF &r, State s, const QString &word, RecorderSymbol symbol);

// An on-screen key filling r (the widget's rect).
void paintKeyCap(QPainter &p, const QRectF &r, bool white, bool lit);
// Over a key while a song is practised: the key to press now (blue), the one
// after it (fainter), a right (green) or wrong (red) key; above its legend.
void paintPracticeLight(QPainter &p, const QRectF &r, bool white, KeyLight light);
// The legend's colour over that light; otherwise where the light leaves it.
QColor practiceLegendColour(bool white, KeyLight light, const QColor &otherwise);
// The gold frame around the dancer.
void paintDancerFrame(QPainter &p, const QRectF &r);
// The silencing panel, brighter while the pointer is over it.
void paintSilencePanel(QPainter &p, const QRectF &r, bool hot);
// The instrument strip's panel with a second heading at x, if any.
void paintInstrumentStrip(QPainter &p, const QRectF &r, const QString &sideTitle, int sideTitleX);
void paintLamp(QPainter &p, const QRectF &r, const QColor &colour, bool lit);
// The amber frame around the chosen quick instrument.
void paintChoiceFrame(QPainter &p, const QRectF &r);

// Style sheets.
QString listStyle();           // List1, MidList
QString recordingStyle();      // RecoMid
QString logStyle();            // Text1
QString gridCellStyle(bool natural);
QString keyMarkerStyle();      // Label9
QString choiceMarkerStyle();   // Label37, Label4
QString nameBoxStyle();        // MidName
QString emptyLibraryStyle();   // the hint over the empty library

}  // namespace velorin::StageArt
