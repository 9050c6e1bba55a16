#pragma once
// The music mini-game's rules: a snake on a board of 45 x 25 cells eats seven
// numbered note tiles, and each tile eaten sounds its scale degree on channel
// 0 and joins the tail. Positions are twips (a cell is 240 twips square, its
// top-left corner addresses it). The game steps on a window-thread tick: a
// step may stop for the game-over question, and no step may run while that
// question is open. The window draws the state and turns keys and clicks
// into calls here.

#include "core/Prompts.h"
#include "core/TickSource.h"
#include "minigame/RandomSource.h"
#include "sound/MidiOut.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace velorin {

struct Cell {
    int x = 0;  // twips
    int y = 0;
    bool operator==(const Cell &) const = default;
};

// The stored direction is the Windows key code of its arrow.
enum class Direction { None = 0, Left = 37, Up = 38, Right = 39, Down = 40 };

struct Segment {
    Cell cell;
    int tile = 0;       // 0: the head; 1..7: the tile eaten to make it
    int colourSet = 0;  // the set that tile showed when it was eaten
};

// What the window shows; every call is a request to draw.
class SnakeGameListener {
public:
    virtual ~SnakeGameListener() = default;
    virtual void gameChanged() = 0;
    // The player declined another game: the window closes.
    virtual void gameLeft() = 0;
};

class SnakeGame {
    Q_DECLARE_TR_FUNCTIONS(SnakeGame)
public:
    static constexpr int CellTwips = 240;
    static constexpr int BoardLeft = 240;     // shprect
    static constexpr int BoardTop = 240;
    static constexpr int BoardWidth = 10800;
    static constexpr int BoardHeight = 6000;
    static constexpr int Columns = 45;
    static constexpr int Rows = 25;
    static constexpr Cell StartCell{2640, 3600};  // column 10, row 14
    static constexpr int TileCount = 7;
    static constexpr int ColourSets = 8;
    static constexpr int Velocity = 127;
    static constexpr int Channel = 0;
    static constexpr int OpeningProgram = 2;
    static constexpr int OpeningOctave = 12;
    static constexpr int OpeningColourSet = 2;

    SnakeGame(MidiOut &out, Prompts &prompts, TickSource &ticks, RandomSource &random);
    ~SnakeGame();

    void setListener(SnakeGameListener *listener) { m_listener = listener; }

    // The window opened: output device, opening instrument, a new game,
    // colour set 2, the step tick armed.
    void open();
    // The window is closing: no further step, the note still sounding is
    // released and the device closed. Safe to call twice.
    void close();
    bool isOpen() const { return m_open; }

    // A key reached the window (Windows key code). Any key locks the
    // instrument; the arrows steer. True for an arrow.
    bool keyPress(int keyCode);
    // Entry program of the instrument list, while it is not locked.
    void chooseInstrument(int program);
    void chooseOctave(int offset);  // 0, 12, 24, 36 or 48
    void chooseColourSet(int set);  // 1..8
    // A click on the board at a twip position: a food tile there belongs to
    // the colour-set 5 button group. True when it hit a tile.
    bool clickBoard(Cell at);
    // Whether a food tile lies under `at` (what a click there would choose).
    bool foodAt(Cell at) const;

    // One tick of Timer1.
    void step();
    void newGame();

    const std::vector<Segment> &snake() const { return m_snake; }  // [0] is the head
    const std::array<Cell, TileCount> &food() const { return m_food; }  // [0] is tile 1
    Direction direction() const { return m_direction; }
    int octaveOffset() const { return m_octave; }
    int colourSet() const { return m_colourSet; }
    int score() const { return m_score; }  // Label1 and Label2
    int lastNote() const { return m_lastNote; }
    bool hintVisible() const { return m_hintVisible; }  // Image3
    bool instrumentLocked() const { return m_instrumentLocked; }  // List1 disabled
    int instrument() const { return m_program; }
    QString statusText() const { return m_status; }  // Label8

    // The step period for a speed text: its whole number when above 0, else 1 ms.
    static int periodFor(const QString &speedText);
    void setSpeedText(const QString &text) { m_speedText = text; }  // txtdelay
    int stepPeriod() const;
    // scale[tile] + octave offset.
    static int noteFor(int tile, int octaveOffset);
    static bool onBoard(Cell c);
    static Cell cellAt(int column, int row) { return {BoardLeft + CellTwips * column, BoardTop + CellTwips * row}; }

private:
    Cell freshCell();
    void move();
    bool hitsWall() const;
    bool hitsItself() const;
    // Asks whether to play again; false when the player leaves.
    bool playAgain();
    void eatFood();
    void changed();

    MidiOut &m_out;
    Prompts &m_prompts;
    RandomSource &m_random;
    std::unique_ptr<Tick> m_tick;
    SnakeGameListener *m_listener = nullptr;

    std::vector<Segment> m_snake;
    std::array<Cell, TileCount> m_food{};
    Direction m_direction = Direction::None;
    int m_octave = OpeningOctave;
    int m_colourSet = OpeningColourSet;
    int m_score = 0;
    int m_lastNote = 0;
    bool m_noteSounding = false;
    bool m_hintVisible = true;
    bool m_instrumentLocked = false;
    int m_program = OpeningProgram;
    QString m_status;
    QString m_speedText = QStringLiteral("200");
    bool m_open = false;
};

}  // namespace velorin
