// The note editor window: geometry and controls, a note drawn with the mouse
// played on its channel, the scroll bars and ruler, closing with unsaved
// changes, and the edit history's shortcuts.

#include "noteeditor/window/mu1.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteEditorNames.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;
namespace names = velorin::test::noteeditor;

namespace {

class Window : public ::testing::Test {
protected:
    template <class T = QWidget>
    T *control(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Shortcuts and focus need the window active.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QWidget *grid() const { return control(names::MusicBox); }
    static QPoint cell(int column, int row) { return QPoint(column * 16 + 8, row * 16 + 8); }

    CaptureMidi midi;
    ManualStepTimer timer;
    RecordingPrompts prompts;
    std::unique_ptr<mu1> window = std::make_unique<mu1>(midi, timer, prompts);
};

}  // namespace

TEST_F(Window, OpensWithTheGridTheListsAndTheDevice)
{
    window->show();
    EXPECT_EQ(grid()->size(), QSize(644, 404));
    EXPECT_EQ(grid()->mapTo(window.get(), QPoint(0, 0)).x(), 40);
    EXPECT_EQ(control<QComboBox>(names::Combo1)->count(), 128);
    EXPECT_EQ(control<QScrollBar>(names::VScroll1)->minimum(), 12);
    EXPECT_EQ(control<QScrollBar>(names::VScroll1)->maximum(), 115);
    EXPECT_EQ(control<QScrollBar>(names::HScroll1)->maximum(), 980);
    EXPECT_EQ(control<QLabel>(names::TempoLabel)->text(), QStringLiteral("120"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velorin多声道乐曲编辑器"));
    const auto events = midi.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], (MidiEvent{MidiEvent::Open, -1, 0}));
    // Program 0 on channel 0 as the first instrument is chosen.
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{0xB0, 0x20B0, 0xC0}));
}

TEST_F(Window, DrawnNotePlaysOnItsChannelAndStopReleasesIt)
{
    showActive();
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("TrackSel2")), Qt::LeftButton);
    QTest::mousePress(grid(), Qt::LeftButton, {}, cell(1, 12));
    QTest::mouseMove(grid(), cell(3, 12));
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, cell(3, 12));
    EXPECT_EQ(window->editor().song().note(1, 2), 55 + 12);
    EXPECT_EQ(window->editor().song().note(3, 2), 1000 + 55 + 12);
    EXPECT_TRUE(grid()->hasFocus());

    midi.clear();
    QTest::mouseClick(control<QPushButton>(names::PlayBut), Qt::LeftButton);
    EXPECT_FALSE(control<QComboBox>(names::Combo1)->isEnabled());
    timer.advance(125 * 2);
    const int note = 127 - 67;
    auto messages = midi.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[3], noteOn(2, note, 127));
    QTest::mouseClick(control<QPushButton>(names::StopBut), Qt::LeftButton);
    EXPECT_EQ(midi.messages().back(), noteOff(2, note));
    EXPECT_TRUE(control<QComboBox>(names::Combo1)->isEnabled());
}

TEST_F(Window, ScrollBarsAndRulerMoveTheView)
{
    window->show();
    control<QScrollBar>(names::HScroll1)->setValue(980);
    EXPECT_EQ(window->editor().firstColumn(), 960);
    control<QScrollBar>(names::VScroll1)->setValue(115);
    EXPECT_EQ(window->editor().topRow(), 103);
    QTest::mouseClick(control(names::Ruler), Qt::LeftButton, {}, QPoint(5 * 16 + 2, 5));
    EXPECT_EQ(window->editor().curColumn(), 965);
    control<QScrollBar>(names::HScroll2)->setValue(23);
    EXPECT_EQ(window->editor().playback().columnMs(), 500);
    EXPECT_EQ(control<QLabel>(names::TempoLabel)->text(), QStringLiteral("23"));
}

TEST_F(Window, UndoRedoShortcutsAndCloseAsksAboutChanges)
{
    showActive();
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cell(4, 4));
    ASSERT_EQ(window->editor().song().note(4, 0), 59);
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->editor().song().note(4, 0), NoteEmpty);
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->editor().song().note(4, 0), 59);

    QSignalSpy closed(window.get(), &mu1::closed);
    prompts.answers.push_back(Prompts::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("是否保存对当前乐曲的修改？"));
    prompts.answers.push_back(Prompts::Discard);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(midi.events().back().kind, MidiEvent::Close);
}

// The device menu stays live while playing: the choice takes effect at
// once and playback goes on, on the new device.
TEST_F(Window, ChoosingADeviceWhilePlayingGoesOnOnIt)
{
    showActive();
    window->editor().song().drawNote(0, 67, 1, 1, 0);
    window->editor().song().drawNote(0, 67, 4, 4, 0);
    QTest::mouseClick(control<QPushButton>(names::PlayBut), Qt::LeftButton);
    timer.advance(125 * 2);
    EXPECT_EQ(midi.events().back(), (MidiEvent{MidiEvent::Short, -1, noteOn(0, 60, 127)}));

    auto *menu = control<QMenu>("DeviceMenu");
    ASSERT_GE(menu->actions().size(), 2);
    midi.clear();
    menu->actions()[1]->trigger();  // "Test Synth", device 0
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->editor().isPlaying());
    EXPECT_FALSE(control<QComboBox>(names::Combo1)->isEnabled()) << "still in the playing state";
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_TRUE(prompts.messages.empty());

    timer.advance(125 * 3);
    QCoreApplication::processEvents();
    const auto events = midi.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (MidiEvent{MidiEvent::Short, 0, noteOn(0, 60, 127)})) << "column 4, on the new device";
    for (const MidiEvent &e : events) {
        if (e.kind == MidiEvent::Short && e.device == -1) {
            EXPECT_NE(e.message & 0xF0, 0x90u) << "no note starts on the old device";
        }
    }
    QTest::mouseClick(control<QPushButton>(names::StopBut), Qt::LeftButton);
    EXPECT_EQ(midi.events().back(), (MidiEvent{MidiEvent::Short, 0, noteOff(0, 60)}));
}
