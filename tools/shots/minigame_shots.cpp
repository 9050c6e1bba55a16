// Draws the mini-game as a player sees it into PNG files in the folder
// given: at the start (hint shown), playing with a long tail, and at a crash
// with the game-over box. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; QT_SCALE_FACTOR=2 gives the 2x art.

#include "ShotSupport.h"
#include "core/AppPaths.h"
#include "core/ManualTickSource.h"
#include "minigame/window/sztcs.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <deque>

using namespace velorin;

namespace {

// Lays the food along the snake's path, then scatters it.
class PathCells final : public RandomSource {
public:
    std::deque<int> values;
    void cell(int column, int row)
    {
        values.push_back(column);
        values.push_back(row);
    }
    int below(int count) override
    {
        if (values.empty())
            return count / 2;
        const int v = values.front();
        values.pop_front();
        return v;
    }
};

// At the crash: the window as it stands, and the box the player is asked in.
class ShotPrompts final : public Prompts {
public:
    QWidget *window = nullptr;
    QString folder;
    bool ok = true;
    Button message(Icon icon, const QString &caption, const QString &text, Buttons buttons, Button) override
    {
        if (window) {
            QCoreApplication::processEvents();
            ok = window->grab().save(folder + QStringLiteral("/game-over.png")) && ok;
            QMessageBox box(QMessageBox::Icon(int(icon)), caption, text, QMessageBox::StandardButtons(int(buttons)));
            box.show();
            QCoreApplication::processEvents();
            ok = box.grab().save(folder + QStringLiteral("/game-over-box.png")) && ok;
        }
        return No;
    }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
};

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;

    shots::SilentMidi midi;
    MidiOut out(&midi);
    ShotPrompts prompts;
    prompts.folder = folder;
    ManualTickSource ticks;
    PathCells cells;

    // The path: right 12, down 5, left 8; twenty tiles along it, then the
    // rest scattered over the board.
    std::vector<std::pair<int, int>> path;
    for (int x = 11; x <= 22; ++x)
        path.push_back({x, 14});
    for (int y = 15; y <= 19; ++y)
        path.push_back({22, y});
    for (int x = 21; x >= 14; --x)
        path.push_back({x, 19});
    for (int i = 0; i < 20; ++i)
        cells.cell(path[i].first, path[i].second);
    const std::pair<int, int> scattered[] = {{4, 3}, {31, 6}, {38, 18}, {27, 22}, {6, 20}, {17, 4}, {41, 11}};
    for (auto [x, y] : scattered)
        cells.cell(x, y);

    auto *window = new sztcs(prompts, out, ticks, cells);
    window->show();
    QCoreApplication::processEvents();
    bool ok = window->grab().save(folder + QStringLiteral("/game-start.png"));

    auto press = [&](Qt::Key key) { QTest::keyClick(window, key); };
    press(Qt::Key_Right);
    for (int i = 0; i < 12; ++i) {
        if (i == 6)
            window->game().chooseColourSet(6);  // the tail shows both sets
        ticks.advance(200);
    }
    press(Qt::Key_Down);
    ticks.advance(200 * 5);
    window->game().chooseColourSet(2);
    press(Qt::Key_Left);
    ticks.advance(200 * 8);
    window->game().chooseOctave(36);
    QCoreApplication::processEvents();
    ok = window->grab().save(folder + QStringLiteral("/game-playing.png")) && ok;

    // Up into the top wall.
    prompts.window = window;
    press(Qt::Key_Up);
    ticks.advance(200 * 20);
    ok = ok && prompts.ok;
    window->close();
    delete window;
    return ok ? 0 : 1;
}
