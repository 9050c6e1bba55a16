// The mini-game's rules: steering, the step, walls and self, eating and its
// notes, game over and the end of the window, with a scripted random source
// placing the food and a manual clock driving the steps.

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"
#include "ScriptedCells.h"
#include "core/ManualTickSource.h"
#include "minigame/SnakeGame.h"
#include "sound/InstrumentCatalogue.h"

#include <deque>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::RecordingPrompts;
using velorin::test::ScriptedCells;
using Messages = std::vector<std::uint32_t>;

namespace {

// Plays the game without a window: key codes go in through keyPress, a manual clock fires the
// steps, and queued cells decide where the food lies. The results are read from the snake, the
// recorded MIDI messages and the recorded questions. Cells must be queued before the call that
// draws them, that is, before opening, before a tile is eaten or before a new board starts; once
// the queue is empty, tiles go to the parking cell.
constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_A = 65;
// Equals the timer interval the game opens with, so advancing by this much gives one step as long
// as the speed is unchanged.
constexpr int StepMs = 200;

// Messages are built for channel 0, with full velocity on the note-on; the tests compare them
// whole.
constexpr std::uint32_t on(int note) { return velorin::test::noteOn(0, note, 127); }
constexpr std::uint32_t off(int note) { return velorin::test::noteOff(0, note); }

struct Shown : SnakeGameListener {
    int changes = 0, left = 0;
    void gameChanged() override { ++changes; }
    void gameLeft() override { ++left; }
};

class Game : public testing::Test {
protected:
    // Opens the game with tiles 1.. at the given cells, the rest parked.
    void open(std::initializer_list<std::pair<int, int>> cells = {})
    {
        // Opening draws the seven cells, so they are queued first. Clearing afterwards drops the
        // device opening and the first program change, and a test then sees just what its own
        // actions send.
        cells_.queueGame(cells);
        game.open();
        capture.clear();
    }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            ticks.advance(StepMs);
    }
    Cell head() const { return game.snake().front().cell; }

    // The order of these members matters: the game holds on to the output, prompts, clock and
    // cells, so they are built before it and destroyed after it.
    CaptureMidi capture;
    MidiOut out{&capture};
    RecordingPrompts prompts;
    ManualTickSource ticks;
    ScriptedCells cells_;
    SnakeGame game{out, prompts, ticks, cells_};
    Shown shown;
    void SetUp() override { game.setListener(&shown); }
};

}  // namespace

TEST_F(Game, OpensWithTheDeviceTheOpeningInstrumentAndAStillSnake)
{
    // The two cells are opposite corners of a board of 45 columns by 25 rows.
    cells_.queueGame({{0, 0}, {44, 24}});
    game.open();
    ASSERT_FALSE(capture.events().empty());
    EXPECT_EQ(capture.events().front().kind, MidiEvent::Open);
    EXPECT_EQ(capture.events().front().device, MidiDefaultDevice);
    EXPECT_EQ(capture.messages(), velorin::test::programChange(0, 2));
    EXPECT_EQ(game.snake().size(), 1u);
    // Cells are held as positions: 240 + 240 * index. Column 10 and row 14 give 2640 and 3600, and
    // the corner at column 44, row 24 gives 10800 and 6000.
    EXPECT_EQ(head(), (Cell{2640, 3600}));
    EXPECT_EQ(game.food()[0], (Cell{240, 240}));
    EXPECT_EQ(game.food()[1], (Cell{10800, 6000}));
    EXPECT_EQ(game.direction(), Direction::None);
    EXPECT_TRUE(game.hintVisible());
    EXPECT_EQ(game.colourSet(), 2);
    EXPECT_EQ(game.octaveOffset(), 12);
    EXPECT_EQ(game.statusText(), QStringLiteral("钢琴"));
    EXPECT_EQ(game.score(), 0);
    EXPECT_FALSE(game.instrumentLocked());
    // The clock runs from the opening on, even though the snake stands still; this is why food on
    // the start cell can be eaten before any key.
    EXPECT_TRUE(ticks.isActive(QStringLiteral("Timer1")));
    EXPECT_EQ(ticks.interval(QStringLiteral("Timer1")), 200);
    EXPECT_EQ(ticks.precision(QStringLiteral("Timer1")), TickSource::Precision::Precise);
}

TEST_F(Game, BeforeTheFirstArrowNothingMovesButATileOnTheStartCellIsEaten)
{
    open({{10, 14}});
    step();
    EXPECT_EQ(head(), SnakeGame::StartCell);
    EXPECT_EQ(game.score(), 1);
    // The first note-off addresses note 0; tile 1 at the opening offset is note 12.
    EXPECT_EQ(capture.messages(), (Messages{off(0), on(12)}));
    ASSERT_EQ(game.snake().size(), 2u);
    // The new segment starts on the head's own cell and falls behind once the head moves.
    EXPECT_EQ(game.snake()[1].cell, SnakeGame::StartCell);

    // The new segment lies under the still head: that is no collision.
    step(3);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(head(), SnakeGame::StartCell);
    EXPECT_TRUE(game.hintVisible());

    // Setting off, the segment follows.
    game.keyPress(VK_RIGHT);
    EXPECT_FALSE(game.hintVisible());
    step();
    EXPECT_EQ(head(), SnakeGame::cellAt(11, 14));
    EXPECT_EQ(game.snake()[1].cell, SnakeGame::StartCell);
    EXPECT_TRUE(prompts.messages.empty());
}

// The note is the octave offset plus the tile's degree in the major scale, 0, 2, 4, 5, 7, 9 or 11
// semitones for tiles 1 to 7. Tile 5 with offset 48 gives 48 + 7 = 55.
struct NoteCase {
    int tile, octave, note;
};
class EatenNote : public Game, public testing::WithParamInterface<NoteCase> {};

TEST_P(EatenNote, SoundsTheScaleDegreeInTheOctave)
{
    const NoteCase c = GetParam();
    // Tile c.tile one cell right of the head, the others parked.
    std::vector<std::pair<int, int>> cells(7, {ScriptedCells::ParkColumn, ScriptedCells::ParkRow});
    // Tiles count from 1 and the list from 0.
    cells[c.tile - 1] = {11, 14};
    for (auto [column, row] : cells)
        cells_.queue(column, row);
    game.open();
    game.chooseOctave(c.octave);
    // Cleared after the octave is chosen, so the list holds just the messages of the step that
    // eats.
    capture.clear();
    game.keyPress(VK_RIGHT);
    step();
    EXPECT_EQ(capture.messages(), (Messages{off(0), on(c.note)}));
    EXPECT_EQ(game.lastNote(), c.note);
    ASSERT_EQ(game.snake().size(), 2u);
    EXPECT_EQ(game.snake()[1].tile, c.tile);
}

INSTANTIATE_TEST_SUITE_P(Tiles, EatenNote,
                         testing::Values(NoteCase{5, 48, 55}, NoteCase{1, 12, 12}, NoteCase{7, 0, 11},
                                         NoteCase{3, 24, 28}, NoteCase{6, 36, 45}));

TEST_F(Game, SeveralTilesOnTheHeadsCellAreEatenInTileOrderAndTheTailFollows)
{
    // Tiles 1 and 3 share the cell that the first step reaches; tile 2 lies one further on.
    open({{11, 14}, {12, 14}, {11, 14}});
    game.keyPress(VK_RIGHT);
    // Opening used up the seven queued cells, so these pairs go to the eaten tiles in the order
    // they are eaten.
    cells_.queue(0, 0);  // tile 1's next cell
    cells_.queue(0, 1);  // tile 3's
    step();
    // Each new note first releases the one before it, even within one step: 12 is let go before
    // 16, which is 12 + 4 for tile 3.
    EXPECT_EQ(capture.messages(), (Messages{off(0), on(12), off(12), on(16)}));
    EXPECT_EQ(game.score(), 2);
    EXPECT_EQ(game.food()[0], SnakeGame::cellAt(0, 0));
    EXPECT_EQ(game.food()[2], SnakeGame::cellAt(0, 1));
    ASSERT_EQ(game.snake().size(), 3u);
    EXPECT_EQ(game.snake()[1].tile, 1);
    EXPECT_EQ(game.snake()[2].tile, 3);

    capture.clear();
    step();  // tile 2 at column 12: the last note is released first
    EXPECT_EQ(capture.messages(), (Messages{off(16), on(14)}));
    ASSERT_EQ(game.snake().size(), 4u);
    EXPECT_EQ(game.snake()[1].cell, SnakeGame::cellAt(11, 14));
    step();
    const std::vector<Cell> body{game.snake()[1].cell, game.snake()[2].cell, game.snake()[3].cell};
    EXPECT_EQ(head(), SnakeGame::cellAt(13, 14));
    // Each segment takes the cell that the one ahead of it held before the step. Both tiles from
    // the first step began on column 11, so two segments still lie there when the head is on
    // column 13.
    EXPECT_EQ(body, (std::vector<Cell>{SnakeGame::cellAt(12, 14), SnakeGame::cellAt(11, 14), SnakeGame::cellAt(11, 14)}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Game, ATileUnderTheBodyWaitsForTheHead)
{
    open({{11, 14}, {12, 14}});
    game.keyPress(VK_RIGHT);
    cells_.queue(11, 14);  // tile 1 comes back on its own cell, under the new segment
    step(3);
    ASSERT_EQ(game.score(), 2);
    ASSERT_EQ(game.snake()[2].cell, SnakeGame::cellAt(11, 14));
    // From column 13, row 14 the head goes to row 15, left to columns 12 and 11, then up onto the
    // waiting tile. The second Left changes nothing, since the snake already heads that way.
    for (int key : {VK_DOWN, VK_LEFT, VK_LEFT, VK_UP}) {
        // Until a third segment is added, the score must stay at 2, even though the body passes
        // over the tile.
        if (game.snake().size() == 3u) {
            EXPECT_EQ(game.score(), 2);
        }
        game.keyPress(key);
        step();
    }
    EXPECT_EQ(head(), SnakeGame::cellAt(11, 14));
    EXPECT_EQ(game.score(), 3);
    EXPECT_TRUE(prompts.messages.empty());
}

// The safe steps are the distance from the start cell, column 10 and row 14, to the edge: 44 - 10
// = 34 to the right, 24 - 14 = 10 down, 10 to the left and 14 up.
struct WallCase {
    int key;
    int safeSteps;
    Cell edge;
};
class Wall : public Game, public testing::WithParamInterface<WallCase> {};

TEST_P(Wall, TheEdgeCellIsOnTheBoardAndOneMoreStepEndsTheGame)
{
    const WallCase c = GetParam();
    // All tiles are parked at column 40, row 2, off these four paths, so the snake stays one cell
    // long and can end the game only at a wall.
    open();
    game.keyPress(c.key);
    step(c.safeSteps);
    EXPECT_EQ(head(), c.edge);
    EXPECT_TRUE(prompts.messages.empty());
    step();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("游戏结束"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("是否继续玩?"));
    EXPECT_EQ(prompts.messages[0].buttons, Prompts::Yes | Prompts::No);
}

INSTANTIATE_TEST_SUITE_P(Edges, Wall,
                         testing::Values(WallCase{VK_RIGHT, 34, {10800, 3600}}, WallCase{VK_DOWN, 10, {2640, 6000}},
                                         WallCase{VK_LEFT, 10, {240, 3600}}, WallCase{VK_UP, 14, {2640, 240}}));

TEST_F(Game, TheStoredDirectionDecidesATurnSoTwoQuickTurnsCanReverse)
{
    // Two segments: up then left within one step runs into the body.
    open({{11, 14}, {12, 14}});
    game.keyPress(VK_RIGHT);
    step(2);
    ASSERT_EQ(game.snake().size(), 3u);
    game.keyPress(VK_LEFT);  // straight back is refused
    EXPECT_EQ(game.direction(), Direction::Right);
    game.keyPress(VK_UP);
    // A press is compared with the direction stored last, not with the last move made. Up is
    // stored by now, so Left no longer counts as straight back, and the next step takes the head
    // from column 12 to 11, where the body lies.
    game.keyPress(VK_LEFT);
    EXPECT_EQ(game.direction(), Direction::Left);
    step();
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(Game, WithOneSegmentTheSnakeSimplyTurnsBack)
{
    open({{11, 14}});
    game.keyPress(VK_RIGHT);
    step();
    ASSERT_EQ(game.snake().size(), 2u);
    game.keyPress(VK_UP);
    game.keyPress(VK_LEFT);
    // The single segment still lies under the head on column 11, so column 10 is free; the head
    // moves there and the segment stays behind.
    step();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(head(), SnakeGame::cellAt(10, 14));
    EXPECT_EQ(game.snake()[1].cell, SnakeGame::cellAt(11, 14));
}

// Answers the game-over question while looking at the step clock.
class ClockWatchingPrompts final : public Prompts {
public:
    explicit ClockWatchingPrompts(ManualTickSource &ticks) : m_ticks(ticks) {}
    Button answer = Yes;
    std::vector<bool> stepsRunning;
    Button message(Icon, const QString &, const QString &, Buttons, Button) override
    {
        // Notes whether the step timer runs at the moment of the question, which the test reads
        // afterwards.
        stepsRunning.push_back(m_ticks.isActive(QStringLiteral("Timer1")));
        // With the timer still running, these five periods would start new steps in the middle of
        // the one that is asking.
        m_ticks.advance(5 * StepMs);  // time passes while the box is up
        return answer;
    }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return false; }

private:
    ManualTickSource &m_ticks;
};

TEST_F(Game, YesStartsAFreshBoardKeepingTheChoicesAndCountersAndFinishesTheStepOnIt)
{
    ClockWatchingPrompts asking(ticks);
    SnakeGame g(out, asking, ticks, cells_);
    cells_.queueGame({{11, 14}});
    g.open();
    g.chooseInstrument(40);
    g.chooseOctave(36);
    g.chooseColourSet(7);
    g.keyPress(VK_RIGHT);
    ticks.advance(StepMs);
    // The second board may be queued only after this point. Eating tile 1 draws its next cell from
    // the same queue, and would otherwise take the first cell meant for the new board.
    ASSERT_EQ(g.score(), 1);
    g.keyPress(VK_UP);
    // The next board has tile 4 on the start cell.
    cells_.queueGame({{0, 0}, {0, 0}, {0, 0}, {10, 14}});
    // Fourteen steps bring the head from row 14 to row 0, and the fifteenth meets the wall.
    // Answering Yes sets up the new board, and that same step goes on to eat there.
    ticks.advance(StepMs * 15);  // up into the top wall
    ASSERT_EQ(asking.stepsRunning, std::vector<bool>{false});
    EXPECT_EQ(g.snake().size(), 2u) << "tile 4 eaten at once on the fresh board";
    EXPECT_EQ(g.snake()[0].cell, SnakeGame::StartCell);
    EXPECT_EQ(g.direction(), Direction::None);
    // The score runs on across boards: one tile on the first and one on the second.
    EXPECT_EQ(g.score(), 2);
    // Tile 4 is 5 semitones up the scale, added to the chosen offset of 36.
    EXPECT_EQ(g.lastNote(), 5 + 36);
    EXPECT_EQ(g.colourSet(), 7);
    EXPECT_EQ(g.octaveOffset(), 36);
    EXPECT_EQ(g.instrument(), 40);
    // A new board is not a new opening, so the one choice of instrument stays spent.
    EXPECT_TRUE(g.instrumentLocked());
    EXPECT_FALSE(g.hintVisible());
    EXPECT_TRUE(ticks.isActive(QStringLiteral("Timer1")));
}

TEST_F(Game, NoLeavesWithNothingSoundingAndTheDeviceClosed)
{
    open({{11, 14}});
    game.keyPress(VK_RIGHT);
    step();
    capture.clear();
    prompts.answers.push_back(Prompts::No);
    // The head is already on column 11: 33 steps reach the edge at column 44 and the last one goes
    // over it.
    step(34);  // into the right wall
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(shown.left, 1);
    EXPECT_FALSE(game.isOpen());
    EXPECT_FALSE(ticks.isActive(QStringLiteral("Timer1")));
    const std::vector<MidiEvent> events = capture.events();
    ASSERT_EQ(events.size(), 2u);
    // Note 12 from the eaten tile is still sounding, and it must be released before the device
    // closes.
    EXPECT_EQ(events[0].message, off(12));
    EXPECT_EQ(events[1].kind, MidiEvent::Close);

    game.close();  // the window's close after it: nothing more
    step(3);
    EXPECT_EQ(capture.events().size(), 2u);
}

TEST_F(Game, ClosingBeforeAnyNoteOnlyClosesTheDevice)
{
    open();
    game.close();
    const std::vector<MidiEvent> events = capture.events();
    // With no note played there is none to release, so no note-off comes before the close.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, MidiEvent::Close);
}

TEST_F(Game, OneInstrumentPerOpeningChosenFromTheListOrLockedByAnyKey)
{
    open();
    game.chooseInstrument(24);
    EXPECT_EQ(capture.messages(), velorin::test::programChange(0, 24));
    EXPECT_EQ(game.statusText(), InstrumentCatalogue::melodicName(24));
    EXPECT_TRUE(game.instrumentLocked());
    // The first choice has locked the instrument, so this one is ignored and nothing changes.
    game.chooseInstrument(30);
    EXPECT_EQ(game.instrument(), 24);

    SnakeGame other(out, prompts, ticks, cells_);
    other.open();
    capture.clear();
    // The key is reported as not handled, yet it still locks the instrument on the opening one.
    EXPECT_FALSE(other.keyPress(VK_A));
    EXPECT_TRUE(other.instrumentLocked());
    other.chooseInstrument(30);
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(other.instrument(), SnakeGame::OpeningProgram);
}

TEST_F(Game, ColourSetsAndAClickOnAFoodTile)
{
    open({{11, 14}, {20, 5}});
    game.keyPress(VK_RIGHT);
    step();
    game.chooseColourSet(6);
    EXPECT_EQ(game.colourSet(), 6);
    EXPECT_EQ(game.statusText(), QStringLiteral("已重新选取方块色彩"));
    EXPECT_EQ(game.snake()[1].colourSet, 2) << "an eaten tile keeps its picture";

    // Column 19 is the neighbour of tile 2 on column 20, so the click hits no food and the colours
    // stay.
    EXPECT_FALSE(game.clickBoard(SnakeGame::cellAt(19, 5)));
    EXPECT_EQ(game.colourSet(), 6);
    const Cell tile2 = game.food()[1];
    // A cell is 240 units wide, so an offset of 239 is the last one still inside the tile; this
    // checks that the whole cell takes the click, not just its corner.
    EXPECT_TRUE(game.clickBoard({tile2.x + 239, tile2.y + 120}));
    EXPECT_EQ(game.colourSet(), 5);

    // Values outside the choices on offer are ignored: neither 9 nor 13 changes what was set
    // before.
    game.chooseColourSet(9);
    game.chooseOctave(13);
    EXPECT_EQ(game.colourSet(), 5);
    EXPECT_EQ(game.octaveOffset(), 12);
}

TEST_F(Game, WithoutAnyDeviceTheGamePlaysSilentlyAfterOneNotice)
{
    CaptureMidi none(QStringList{});
    // An empty device list is not enough, since the default device could still open.
    none.noDefault = true;
    MidiOut quiet(&none);
    QStringList notices;
    quiet.setErrorSink([&](const QString &text) { notices << text; });
    SnakeGame g(quiet, prompts, ticks, cells_);
    cells_.queueGame({{11, 14}});
    g.open();
    g.keyPress(VK_RIGHT);
    ticks.advance(StepMs * 2);
    EXPECT_EQ(g.score(), 1);
    // Two steps and one eaten tile have passed by now, so a failed opening must be reported once
    // and not again for each note.
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(none.messages().empty());
    g.close();
    EXPECT_EQ(notices.size(), 1);
}

TEST(GameSpeed, PeriodFromTheSpeedText)
{
    // The number at the start of the text counts, with spaces around it allowed and the fraction
    // dropped: "30ms" gives 30 and "12.7" gives 12. Text without a number and values below 1 give
    // 1, so the period is never zero or negative.
    const std::pair<const char *, int> cases[] = {{"200", 200}, {"", 1}, {"0", 1}, {"-5", 1}, {"12.7", 12},
                                                  {" 50 ", 50}, {"abc", 1}, {"30ms", 30}};
    for (auto [text, period] : cases)
        EXPECT_EQ(SnakeGame::periodFor(QString::fromLatin1(text)), period) << text;
}

TEST_F(Game, TheStepFollowsTheSpeedText)
{
    open();
    game.setSpeedText(QStringLiteral("50"));
    // The interval is read after time has passed, so the test leaves open whether the new period
    // applies at once or from the next step.
    step();
    EXPECT_EQ(ticks.interval(QStringLiteral("Timer1")), 50);
}
