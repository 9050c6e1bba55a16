#pragma once
// The music mini-game window: the board with the snake and the seven note
// tiles, the score counters, the octave, colour-set and instrument choices
// and QUIT. Made by the launcher with its prompts and the MIDI output the
// game plays through; the rules live in SnakeGame.

#include "core/Prompts.h"
#include "core/QTimerTickSource.h"
#include "minigame/RandomSource.h"
#include "minigame/SnakeGame.h"
#include "sound/MidiOut.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QListWidget;

namespace velorin {

class PictureButton;

class sztcs : public QWidget, private SnakeGameListener {
    Q_OBJECT
public:
    // The game steps on the window's own timer and draws fresh cells from a
    // seeded generator. prompts and out must outlive the window; out's error
    // sink is the game's until the window closes.
    sztcs(Prompts &prompts, MidiOut &out, QWidget *parent = nullptr);
    // The same with the step clock and the random cells given (tests, shots).
    sztcs(Prompts &prompts, MidiOut &out, TickSource &ticks, RandomSource &random, QWidget *parent = nullptr);
    ~sztcs() override;

    SnakeGame &game() { return m_game; }

    // Twips to the window's pixels, as every place of the window is given.
    static QRect twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }
    // A board cell's rectangle in the window.
    static QRectF cellRect(Cell c);

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    sztcs(Prompts &prompts, MidiOut &out, TickSource *ticks, RandomSource *random, QWidget *parent);
    void build();
    void gameChanged() override;
    void gameLeft() override;

    // The window's own clock and generator, unless given (before the game).
    std::unique_ptr<TickSource> m_ownTicks;
    std::unique_ptr<RandomSource> m_ownRandom;
    Prompts &m_prompts;
    MidiOut &m_out;
    SnakeGame m_game;

    QWidget *Image3 = nullptr;   // start hint
    QLabel *Label1 = nullptr;    // score counters
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;    // instrument name or colour-set notice
    PictureButton *Picture1 = nullptr;  // QUIT
    QListWidget *List1 = nullptr;       // instruments
    std::array<PictureButton *, 5> m_octaves{};     // Label3..Label7
    std::array<PictureButton *, 8> m_colourSets{};  // by set 1..8
    bool m_closed = false;
};

}  // namespace velorin
