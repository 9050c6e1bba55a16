// The mini-game window: what it shows, the keys and clicks it turns into
// game calls, and how it ends. Steps come from a manual clock and the food
// from a scripted source, so every run is the same.

#include "../ScriptedCells.h"
#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"
#include "core/ManualTickSource.h"
#include "minigame/window/sztcs.h"
#include "sound/InstrumentCatalogue.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;

namespace {

namespace Names {
// Object names that child() searches for at run time, so a widget renamed in the window shows up
// as a failed lookup, not a build error.
constexpr char Hint[] = "Image3";
constexpr char Score1[] = "Label1";
constexpr char Score2[] = "Label2";
constexpr char Status[] = "Label8";
constexpr char Quit[] = "Picture1";
constexpr char Instruments[] = "List1";
}  // namespace Names

// One game step in milliseconds of the manual clock. The step counts in these tests hold only
// while this equals the interval at which the game moves.
constexpr int StepMs = 200;

// Members are destroyed in reverse order after TearDown, and the window works with prompts, out,
// ticks and cells_ by then only if it still exists, which is why TearDown deletes it first.
class GameWindow : public testing::Test {
protected:
    void open(std::initializer_list<std::pair<int, int>> cells = {})
    {
        // Queued before the window is built, so a game started during construction already takes
        // its food from the script.
        cells_.queueGame(cells);
        window = new sztcs(prompts, out, ticks, cells_);
        // The window is allocated with new and no test deletes it; closing schedules its deletion,
        // and the QPointer turns null once that has run.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // Whatever the device received while opening is dropped, because the tests compare
        // complete message lists.
        capture.clear();
    }
    void TearDown() override
    {
        // Still non-null after a test has closed the window itself, since deletion is only pending
        // then; close() is simply called again.
        if (window)
            window->close();
        // No event loop runs between tests, so the pending deletion is delivered by hand while the
        // objects the window was given are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T = QWidget> T *child(const char *name)
    {
        // A returning function cannot use ASSERT, so a missing child is recorded by name and null
        // goes back to the caller.
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char *label) { return child<QLabel>(label)->text(); }
    // The point is counted from the child's own top left corner; without it Qt would click the
    // centre.
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton, {}, QPoint(4, 4)); }
    // Moves the clock in one call: step(34) passes 34 * 200 = 6800 ms.
    void step(int n = 1) { ticks.advance(StepMs * n); }

    CaptureMidi capture;
    // Holds a pointer to capture, which is therefore declared first and outlives it.
    MidiOut out{&capture};
    test::RecordingPrompts prompts;
    ManualTickSource ticks;
    test::ScriptedCells cells_;
    QPointer<sztcs> window;
};

}  // namespace

TEST_F(GameWindow, OpensCentredWithTheHintTheCountersAndTheInstrumentList)
{
    open();
    EXPECT_EQ(window->size(), QSize(748, 539));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry().center(), window->screen()->geometry().center());
    EXPECT_TRUE(child(Names::Hint)->isVisible());
    EXPECT_EQ(text(Names::Score1), QStringLiteral("0"));
    EXPECT_EQ(text(Names::Score2), QStringLiteral("0"));
    EXPECT_EQ(text(Names::Status), QStringLiteral("钢琴"));
    auto *list = child<QListWidget>(Names::Instruments);
    ASSERT_EQ(list->count(), 128);
    EXPECT_EQ(list->item(0)->text(), InstrumentCatalogue::melodicName(0));
    EXPECT_EQ(list->toolTip(), QStringLiteral("点击后可锁定"));
    EXPECT_TRUE(list->isEnabled());
    // Quit and the five octave labels all act on clicks, and the hand cursor tells the player so.
    for (const char *name : {Names::Quit, "Label3", "Label4", "Label5", "Label6", "Label7"})
        EXPECT_EQ(child(name)->cursor().shape(), Art::handCursor().shape()) << name;
}

TEST_F(GameWindow, ArrowKeysSteerAndEatenTilesCountAndSound)
{
    // The food lies on the cell the head reaches with its first step to the right, so a single
    // step is enough to eat it.
    open({{11, 14}});
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_FALSE(child(Names::Hint)->isVisible());
    EXPECT_FALSE(child(Names::Instruments)->isEnabled()) << "the first key locks the instrument";
    step();
    EXPECT_EQ(text(Names::Score1), QStringLiteral("1"));
    EXPECT_EQ(text(Names::Score2), QStringLiteral("1"));
    // Release comes before the new note, and before anything has sounded it names key 0. Comparing
    // the whole list also shows that the arrow key alone sends nothing.
    EXPECT_EQ(capture.messages(), (std::vector<std::uint32_t>{test::noteOff(0, 0), test::noteOn(0, 12, 127)}));
    EXPECT_EQ(window->game().snake()[0].cell, SnakeGame::cellAt(11, 14));
}

TEST_F(GameWindow, ChoosingAnInstrumentOctaveAndColourSet)
{
    open();
    auto *list = child<QListWidget>(Names::Instruments);
    // An item outside the visible part of the list has no place to click, so row 24 is scrolled in
    // before its rectangle is read.
    list->scrollToItem(list->item(24));
    // Item views take mouse input on their viewport, and visualItemRect uses the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(24)).center());
    EXPECT_EQ(text(Names::Status), InstrumentCatalogue::melodicName(24));
    EXPECT_EQ(capture.messages(), test::programChange(0, 24));
    // Picking an instrument locks the list just as the first arrow key does, yet the octave and
    // colour clicks below still work.
    EXPECT_FALSE(list->isEnabled());

    // Offsets are in semitones, 12 to the octave, so Label7 raises notes by four octaves.
    const std::pair<const char *, int> octaves[] = {{"Label3", 0}, {"Label4", 12}, {"Label5", 24}, {"Label6", 36}, {"Label7", 48}};
    for (auto [name, offset] : octaves) {
        click(name);
        EXPECT_EQ(window->game().octaveOffset(), offset) << name;
    }
    // Picture numbers do not follow the set numbers: Picture11 is set 1 and Picture2 is set 5.
    const std::pair<const char *, int> sets[] = {{"Picture11", 1}, {"Picture8", 2}, {"Picture9", 3}, {"Picture10", 4},
                                                 {"Picture2", 5},  {"Picture3", 6}, {"Picture5", 7}, {"Picture6", 8}};
    for (auto [name, set] : sets) {
        click(name);
        EXPECT_EQ(window->game().colourSet(), set) << name;
    }
    EXPECT_EQ(text(Names::Status), QStringLiteral("已重新选取方块色彩"));
}

TEST_F(GameWindow, AClickOnAFoodTileChoosesColourSetFive)
{
    open({{20, 5}});
    // cellRect gives window coordinates, so the click is sent to the window itself and not to a
    // child.
    const QPoint tile = sztcs::cellRect(SnakeGame::cellAt(20, 5)).center().toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, tile);
    EXPECT_EQ(window->game().colourSet(), 5);
    EXPECT_EQ(text(Names::Status), QStringLiteral("已重新选取方块色彩"));
}

TEST_F(GameWindow, NoAtGameOverClosesTheWindowWithNothingSounding)
{
    // One tile is eaten first so that a note is still sounding when the game ends.
    open({{11, 14}});
    QSignalSpy closed(window.data(), &sztcs::closed);
    QTest::keyClick(window, Qt::Key_Right);
    step();
    capture.clear();
    // The answer must be waiting before the clock moves, because the question is asked from inside
    // step().
    prompts.answers.push_back(Prompts::No);
    // With no further key the snake keeps its heading until the game ends within these 34 steps. A
    // single prompt and a single closed signal show that the steps left over do nothing more.
    step(34);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("游戏结束"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("是否继续玩?"));
    EXPECT_EQ(closed.count(), 1);
    // Closing only hides the window for now, as its deletion waits for the event loop; the check
    // guards the dereference that follows.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    const std::vector<MidiEvent> events = capture.events();
    ASSERT_EQ(events.size(), 2u);
    // Key 12 is the note of the eaten tile. Its release has to come before Close, after which the
    // device takes no more messages.
    EXPECT_EQ(events[0].message, test::noteOff(0, 12));
    EXPECT_EQ(events[1].kind, MidiEvent::Close);
}

TEST_F(GameWindow, QuitShowsItsPressedPictureAndCloses)
{
    open();
    QSignalSpy closed(window.data(), &sztcs::closed);
    auto *quit = child<PictureButton>(Names::Quit);
    // Press and release are sent separately because the pressed picture can only be seen between
    // them.
    QTest::mousePress(quit, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(quit->state(), PictureButton::Pressed);
    QTest::mouseRelease(quit, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(closed.count(), 1);
    // Nothing was played, so closing the device is the only event and no release precedes it.
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0].kind, MidiEvent::Close);
}

TEST_F(GameWindow, PicturesFollowTheGame)
{
    open({{11, 14}});
    const QRect board(16, 16, 720, 400);
    // grab() paints the window afresh on each call, so each image shows the game as it is at that
    // moment.
    auto boardImage = [&] { return window->grab(board).toImage(); };
    const QImage still = boardImage();
    QTest::keyClick(window, Qt::Key_Right);
    step();
    const QImage moved = boardImage();
    EXPECT_NE(still, moved);
    // Set through the game and not by a click, so the picture can change only if the window draws
    // from the game's own state.
    window->game().chooseColourSet(7);
    EXPECT_NE(moved, boardImage()) << "the food shows the new colour set";
}
