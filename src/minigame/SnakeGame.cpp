#include "minigame/SnakeGame.h"

#include "sound/InstrumentCatalogue.h"
#include "sound/StepTimer.h"

namespace velorin {

namespace {

constexpr int Scale[SnakeGame::TileCount] = {0, 2, 4, 5, 7, 9, 11};  // tile 1..7 -> semitones

QString gameOverCaption()
{
    return SnakeGame::tr("游戏结束");
}

QString gameOverText()
{
    return SnakeGame::tr("是否继续玩?");
}

}  // namespace

SnakeGame::SnakeGame(MidiOut &out, Prompts &prompts, TickSource &ticks, RandomSource &random)
    : m_out(out), m_prompts(prompts), m_random(random), m_status(tr("钢琴"))
{
    m_tick = ticks.makeTick(QStringLiteral("Timer1"), stepPeriod(), TickSource::Precision::Precise, [this] { step(); });
    m_snake.push_back({StartCell, 0, 0});
}

SnakeGame::~SnakeGame() = default;

int SnakeGame::periodFor(const QString &speedText)
{
    // The whole part of the leading number, as the text box's number was read.
    const QString text = speedText.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long whole = 0;
    // Capping after each digit keeps a long row of digits from overflowing. Reading stops at the
    // first other character, so "250.9" gives 250. The test against 128 rejects digits of other
    // scripts, which isDigit() accepts.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        whole = std::min<long long>(whole * 10 + (text[i].unicode() - u'0'), StepTimerService::GreatestPeriodMs);
    // Empty, non-numeric, zero and negative text all give 1, so the timer never gets a period of
    // 0.
    if (negative || whole <= 0)
        return 1;
    return int(whole);
}

int SnakeGame::stepPeriod() const
{
    return periodFor(m_speedText);
}

int SnakeGame::noteFor(int tile, int octaveOffset)
{
    // tile must be 1 to 7, as it is not checked here. Tile 3 with an offset of 48 gives 4 + 48 =
    // 52.
    return Scale[tile - 1] + octaveOffset;
}

bool SnakeGame::onBoard(Cell c)
{
    return c.x >= BoardLeft && c.x < BoardLeft + BoardWidth && c.y >= BoardTop && c.y < BoardTop + BoardHeight;
}

void SnakeGame::open()
{
    if (m_open)
        return;
    m_open = true;
    m_tick->start();

    // Entry 0 of the device list: the default device when it is listed.
    // Without any device the game still plays, silently, after one notice.
    std::vector<DeviceEntry> devices;
    // front() needs an entry, so a true result has to mean that the list is not empty.
    if (m_out.FillDeviceList(devices))
        m_out.OpenDevice(devices.front().id);
    else
        m_out.ShowDeviceError(MidiErrNoDevice);
    m_out.ProgramChange(Channel, 0, OpeningProgram);

    newGame();
    m_colourSet = OpeningColourSet;
    m_octave = OpeningOctave;
    changed();
}

void SnakeGame::close()
{
    if (!m_open)
        return;
    // Cleared first, because playAgain() reads it after its prompt to learn whether the game was
    // closed meanwhile.
    m_open = false;
    m_tick->stop();
    // Nothing may keep sounding once the window is gone.
    if (m_noteSounding)
        m_out.NoteOff(Channel, std::int16_t(m_lastNote));
    m_noteSounding = false;
    // Comes after the note-off, which still needs the open device.
    m_out.CloseDevice();
}

Cell SnakeGame::freshCell()
{
    // The column is drawn before the row, and a scripted source has to supply its numbers in that
    // order. The cell may coincide with the snake or another tile.
    const int column = m_random.below(Columns);
    const int row = m_random.below(Rows);
    return cellAt(column, row);
}

void SnakeGame::newGame()
{
    m_snake.resize(1);
    m_snake[0] = {StartCell, 0, 0};
    m_direction = Direction::None;
    for (Cell &tile : m_food)
        tile = freshCell();
    changed();
}

bool SnakeGame::keyPress(int keyCode)
{
    // Any key locks the instrument, even one that steers nothing.
    m_instrumentLocked = true;
    const Direction before = m_direction;
    // Against the stored direction, not the last step taken: two quick
    // turns within one step can still turn the head back into the body.
    switch (keyCode) {
    case int(Direction::Right):
        if (m_direction != Direction::Left)
            m_direction = Direction::Right;
        break;
    case int(Direction::Left):
        if (m_direction != Direction::Right)
            m_direction = Direction::Left;
        break;
    case int(Direction::Up):
        if (m_direction != Direction::Down)
            m_direction = Direction::Up;
        break;
    case int(Direction::Down):
        if (m_direction != Direction::Up)
            m_direction = Direction::Down;
        break;
    default:
        changed();
        return false;
    }
    if (m_direction != before)
        m_hintVisible = false;
    changed();
    return true;
}

void SnakeGame::chooseInstrument(int program)
{
    if (m_instrumentLocked || program < 0 || program >= InstrumentCatalogue::ProgramCount)
        return;
    m_program = program;
    m_status = InstrumentCatalogue::melodicName(program);
    m_out.ProgramChange(Channel, 0, std::int16_t(program));
    m_instrumentLocked = true;
    changed();
}

void SnakeGame::chooseOctave(int offset)
{
    // Whole octaves only: 0, 12, 24, 36 or 48.
    if (offset < 0 || offset > 48 || offset % 12 != 0)
        return;
    m_octave = offset;
    changed();
}

void SnakeGame::chooseColourSet(int set)
{
    if (set < 1 || set > ColourSets)
        return;
    m_colourSet = set;
    m_status = tr("已重新选取方块色彩");
    changed();
}

bool SnakeGame::foodAt(Cell at) const
{
    for (const Cell &tile : m_food)
        if (at.x >= tile.x && at.x < tile.x + CellTwips && at.y >= tile.y && at.y < tile.y + CellTwips)
            return true;
    return false;
}

bool SnakeGame::clickBoard(Cell at)
{
    if (!foodAt(at))
        return false;
    chooseColourSet(5);
    return true;
}

void SnakeGame::move()
{
    int dx = 0;
    int dy = 0;
    switch (m_direction) {
    case Direction::None:
        return;
    case Direction::Left:
        dx = -CellTwips;
        break;
    case Direction::Right:
        dx = CellTwips;
        break;
    case Direction::Up:
        dy = -CellTwips;
        break;
    case Direction::Down:
        dy = CellTwips;
        break;
    }
    // Runs from the tail forwards so that each segment takes the old place of the one ahead; the
    // other way round, the whole body would collapse onto the head. With a lone head the loop is
    // skipped.
    for (std::size_t k = m_snake.size() - 1; k >= 1; --k)
        m_snake[k].cell.x = m_snake[k - 1].cell.x;
    m_snake[0].cell.x += dx;
    for (std::size_t k = m_snake.size() - 1; k >= 1; --k)
        m_snake[k].cell.y = m_snake[k - 1].cell.y;
    m_snake[0].cell.y += dy;
}

bool SnakeGame::hitsWall() const
{
    return !onBoard(m_snake[0].cell);
}

bool SnakeGame::hitsItself() const
{
    // A snake that has not set off cannot run into itself: a tile eaten on
    // the start cell leaves its segment under the still head.
    if (m_direction == Direction::None)
        return false;
    for (std::size_t k = 1; k < m_snake.size(); ++k)
        if (m_snake[k].cell == m_snake[0].cell)
            return true;
    return false;
}

bool SnakeGame::playAgain()
{
    // No step runs while the question is open.
    m_tick->stop();
    changed();
    const Prompts::Button answer = m_prompts.message(Prompts::Icon::Question, gameOverCaption(), gameOverText(),
                                                     Prompts::Yes | Prompts::No, Prompts::Yes);
    if (!m_open)
        return false;
    if (answer == Prompts::Yes) {
        newGame();
        m_tick->start();
        return true;
    }
    close();
    if (m_listener)
        m_listener->gameLeft();
    return false;
}

void SnakeGame::eatFood()
{
    for (int i = 0; i < TileCount; ++i) {
        // The loop goes on after a match, so several tiles on one cell are all eaten in the same
        // step.
        if (m_food[i] != m_snake[0].cell)
            continue;
        ++m_score;
        // It stays on the head's cell and takes the old tail's cell at the next step.
        m_snake.push_back({m_snake[0].cell, i + 1, m_colourSet});
        m_food[i] = freshCell();
        // The previous note ends before the next begins, so the notes do not pile up.
        m_out.NoteOff(Channel, std::int16_t(m_lastNote));
        const int note = noteFor(i + 1, m_octave);
        m_out.NoteOn(Channel, std::int16_t(note), Velocity);
        m_lastNote = note;
        m_noteSounding = true;
    }
}

void SnakeGame::step()
{
    if (!m_open)
        return;
    // Read again at each step, so a new speed takes effect without a restart.
    const int period = stepPeriod();
    if (m_tick->interval() != period)
        m_tick->setInterval(period);
    move();
    // After a yes the step carries on with the reset snake, which has no direction and so cannot
    // hit itself below.
    if (hitsWall() && !playAgain())
        return;
    if (hitsItself() && !playAgain())
        return;
    eatFood();
    changed();
}

void SnakeGame::changed()
{
    if (m_listener)
        m_listener->gameChanged();
}

}  // namespace velorin
