/*
 * Drives a real Form1 with synthetic key and mouse events and compares what comes out: the MIDI
 * messages caught by a capture device, the note log, the legend colours and the timers. The
 * fixture puts the capture in place before open() builds the window, so the opening messages are
 * recorded too; tests about later playing clear them first. Stage key n sounds as note n plus the
 * base note, 36 at the start, and a new note is preceded by the release of the last one. Closing
 * the window queues its deletion, which TearDown carries out and checks.
 */
#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"
#include "stage/window/Form1.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "stage_names.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::ScopedCapture;
using Messages = std::vector<std::uint32_t>;
namespace StageNames = velorin::test::StageNames;

namespace {


// Channel 0 at full volume, where the stage's keys play.
constexpr std::uint32_t on(int note) { return velorin::test::noteOn(0, note, 127); }
// Takes the note, not the stage key: under the starting base note, key 12 is released by off(48).
constexpr std::uint32_t off(int note) { return velorin::test::noteOff(0, note); }

// The window is built by open() and not by the constructor, so a derived fixture can still change
// the capture before Form1 looks for devices.
class Stage : public testing::Test {
protected:
    explicit Stage(QStringList devices = {QStringLiteral("Test Synth")}) : capture(std::move(devices)) {}

    void open()
    {
        // Nothing here owns the form: the QPointer just watches it, and closing the window is what
        // gets it deleted.
        form = new Form1(prompts, sharedMidiOut());
        form->show();
        // Repeat ticks would make presses in these tests depend on timing.
        timer(StageNames::RepeatTimer)->stop();
    }
    void TearDown() override
    {
        // A test may have closed and deleted the window already; the pointer is null then.
        if (form)
            form->close();
        // No event loop runs here, so the deletion queued by close() would stay pending. Sending
        // the posted DeferredDelete events carries it out before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
    }
    // Searches the whole window and gives null when no child has both this object name and type T.
    template <class T = QWidget> T *child(const QString &name) { return form->findChild<T *>(name); }
    QTimer *timer(const char *name) { return form->findChild<QTimer *>(QString::fromLatin1(name)); }
    // Skipping empty parts keeps a trailing line break from counting as an entry, and an empty log
    // gives an empty list.
    QStringList logLines() { return child<QPlainTextEdit>(StageNames::NoteLog)->toPlainText().split('\n', Qt::SkipEmptyParts); }
    QColor legendColour(int i) { return child<QLabel>(StageNames::indexed(StageNames::KeyLegend, i))->palette().color(QPalette::WindowText); }

    // Must be declared before scoped, which is built from it and has to be destroyed first.
    CaptureMidi capture;
    ScopedCapture scoped{capture};
    QStringList errors() const { return prompts.texts(); }

    velorin::test::RecordingPrompts prompts;
    QPointer<Form1> form;
};

class StageWithoutDevices : public Stage {
protected:
    StageWithoutDevices() : Stage(QStringList())
    {
        // An empty device list alone still leaves the default device as an entry; this takes that
        // away too, so the window finds nothing to open.
        capture.noDefault = true;
    }
};

}  // namespace

TEST_F(Stage, LoadOpensTheFirstListedDeviceAndChoosesThePiano)
{
    open();
    // The default device, number -1, and the one listed synth.
    ASSERT_EQ(form->deviceList().size(), 2u);
    // Messages are packed with the status in the lowest byte: 0xb0 with two zero bytes selects
    // bank 0 on channel 0, then 0xc0 with 0x02 chooses program 2.
    EXPECT_EQ(capture.events(), (std::vector<MidiEvent>{{MidiEvent::Open, -1, 0},
                                                        {MidiEvent::Short, -1, 0x000000b0},
                                                        {MidiEvent::Short, -1, 0x000002c0}}));
    // the default device plays through the built-in synth: the status names it
    EXPECT_EQ(child<QLabel>(StageNames::DeviceText)->text(), QStringLiteral("Test Synth"));
    EXPECT_EQ(child<QLabel>(StageNames::LastKey)->text(), QStringLiteral("0"));
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(form->size(), StageLayout::StageSize);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velorin"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(child(StageNames::Dancer)->size(), StageLayout::DancerSize);
    EXPECT_EQ(child(StageNames::PerformanceName)->toolTip(), QStringLiteral(" 双击可进行编辑，回车后可继续键盘弹奏"));
    EXPECT_TRUE(timer(StageNames::FocusTimer)->isActive());
    EXPECT_EQ(timer(StageNames::FocusTimer)->interval(), 500);
    // open() has stopped this timer, so its interval is all that can be checked here.
    EXPECT_EQ(timer(StageNames::RepeatTimer)->interval(), 100);
    // Keys run from 0 to 64. The assertions stop the test at a null child, before the heights are
    // read through the pointers.
    for (int i = 0; i < 65; ++i) {
        ASSERT_NE(child(StageNames::indexed(StageNames::Key, i)), nullptr) << i;
        ASSERT_NE(child(StageNames::indexed(StageNames::GridLabel, i)), nullptr) << i;
    }
    // black keys are shorter than white ones
    EXPECT_LT(child(StageNames::indexed(StageNames::Key, 1))->height(), child(StageNames::indexed(StageNames::Key, 0))->height());
}

TEST_F(Stage, KeysAndDragsPlayLightAndLog)
{
    open();
    capture.clear();
    QWidget *pic1 = child(StageNames::Dancer);
    QTest::keyClick(pic1, Qt::Key_Q);
    QTest::keyClick(pic1, Qt::Key_Exclam, Qt::ShiftModifier);  // Shift+1 is key 1
    // Key 0 counts as the last key at the start, so the first press releases note 0x24 (36) before
    // it sounds 12 + 36 = 48, or 0x30, at velocity 0x7f. The second press releases 48 in turn and
    // sounds key 0.
    EXPECT_EQ(capture.messages(), (Messages{0x00002480, 0x007f3090, off(48), on(36)}));
    EXPECT_EQ(legendColour(0), QColor(255, 250, 250));
    EXPECT_EQ(legendColour(12), QColor(Qt::black));
    EXPECT_TRUE(form->findChild<KeyCap *>(StageNames::indexed(StageNames::Key, 0))->isLit());
    EXPECT_FALSE(form->findChild<KeyCap *>(StageNames::indexed(StageNames::Key, 12))->isLit());

    // Press on one key and drag across two more and onto a grid label. While
    // the button is held the pressed key keeps the mouse, so every move is
    // given to it in its own coordinates.
    capture.clear();
    QWidget *pressed = child(StageNames::indexed(StageNames::Key, 24));
    // Aims at the middle of a widget, 8 pixels above its lower edge. Black keys are shorter than
    // white ones, so down there a white key is not covered by its neighbours.
    auto at = [&](const QString &name) {
        QWidget *w = child(name);
        return pressed->mapFrom(form, w->mapTo(form, QPoint(w->width() / 2, w->height() - 8)));
    };
    QTest::mousePress(pressed, Qt::LeftButton, {}, at(StageNames::indexed(StageNames::Key, 24)));
    QTest::mouseMove(pressed, at(StageNames::indexed(StageNames::Key, 26)));
    QTest::mouseMove(pressed, at(StageNames::indexed(StageNames::Key, 28)));
    QTest::mouseMove(pressed, at(StageNames::indexed(StageNames::Key, 28)) + QPoint(1, -2));  // within the same key
    QTest::mouseMove(pressed, at(StageNames::NoteLog));                          // over nothing playable
    QTest::mouseMove(pressed, at(StageNames::indexed(StageNames::GridLabel, 7)));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at(StageNames::indexed(StageNames::GridLabel, 7)));
    // Keys 24, 26 and 28 sound as 60, 62 and 64. The grid keeps a last key of its own, still 0, so
    // entering label 7 releases 36 and not 64 before it sounds 43.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(60), off(60), on(62), off(62), on(64), off(36), on(43)}));
    // The log gets a line for each report of a key, even one that sounds nothing: the small move
    // within key 28 gives the second G-E-3 but no message.
    EXPECT_EQ(logLines(), (QStringList{"Q-C-1", "1-C-1", "A-C-1", "D-D-2", "G-E-3", "G-E-3", "8-G-5"}));
    EXPECT_EQ(child<QLabel>(StageNames::LastKey)->text(), QStringLiteral("7"));
    EXPECT_EQ(legendColour(7), QColor(255, 250, 250));
    EXPECT_EQ(legendColour(28), QColor(Qt::black));

    // Releasing sent nothing; the grave key silences channel 0 and logs nothing.
    capture.clear();
    QTest::keyClick(pic1, Qt::Key_QuoteLeft);
    // One message for each of the 65 keys.
    EXPECT_EQ(capture.messages().size(), 65u);
    EXPECT_EQ(logLines().size(), 7);
}

TEST_F(Stage, HiddenGridLabelsCannotBePlayed)
{
    open();
    capture.clear();
    QWidget *sharp = child(StageNames::indexed(StageNames::GridLabel, 1));
    sharp->hide();
    QWidget *pressed = child(StageNames::indexed(StageNames::GridLabel, 0));
    QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(5, 5));
    // geometry() is in the parent's coordinates, which this mapping takes as the form's. The point
    // must land on the hidden label, or the test would pass for the wrong reason.
    QTest::mouseMove(pressed, pressed->mapFrom(form, sharp->geometry().center()));
    QTest::mouseRelease(pressed, Qt::LeftButton);
    // key 0 was the grid's last key already, so only the press reports (and logs)
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(logLines(), QStringList{"1-C-1"});
}

TEST_F(Stage, PointerOverTheSilencingAreasSilences)
{
    open();
    // A base other than the starting 36 shows that the sweep follows the current key: it runs from
    // 40 to 40 + 64 = 104.
    form->player().setBaseNote(40);
    for (const char *name : {StageNames::SilencePanel, StageNames::InstrumentStrip}) {
        capture.clear();
        // no button held: a hover move
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(child(QString::fromLatin1(name)), &move);
        const Messages m = capture.messages();
        // Guards the index 64 below; messages after the first sweep are accepted.
        ASSERT_GE(m.size(), 65u) << name;
        EXPECT_EQ(m.front(), off(40)) << name;
        EXPECT_EQ(m[64], off(104)) << name;
    }
}

TEST_F(Stage, FocusTimerStopsForTypingAndStartsAgain)
{
    open();
    QTimer *timer4 = timer(StageNames::FocusTimer);
    auto *name = child<QLineEdit>(StageNames::PerformanceName);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(timer4->isActive());
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    QTest::mouseClick(child(StageNames::BackToKeys), Qt::LeftButton);
    EXPECT_TRUE(timer4->isActive());
    QTest::mouseClick(child(StageNames::EditRecording), Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    // typing into the name box plays nothing
    capture.clear();
    // The keys go straight to the name box. Q, W and E are all playing keys on the dancer, so a
    // leak would show up as messages.
    QTest::keyClicks(name, "qwe");
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(Stage, CloseButtonClosesTheDeviceThenSaysClosedOnce)
{
    open();
    QSignalSpy spy(form.data(), &Form1::closed);
    bool deviceClosedFirst = false;
    QObject::connect(form.data(), &Form1::closed, [&] {
        // Looks at the capture while the signal is being sent; checked after the click, the order
        // of the two events could no longer be told.
        deviceClosedFirst = !capture.events().empty() && capture.events().back().kind == MidiEvent::Close;
    });
    QTest::mouseClick(child(StageNames::CloseButton), Qt::LeftButton);
    // The form can still be used here because its deletion is only queued until the next line.
    form->close();  // a second close changes nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(deviceClosedFirst);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(sharedMidiOut().DeviceHandle(), 0u);
}

TEST_F(StageWithoutDevices, SaysSoOnceAndKeysStillLightAndLog)
{
    open();
    EXPECT_TRUE(form->deviceList().empty());
    // Has to stop the test on failure, since messages[0] is read next.
    ASSERT_EQ(errors(), QStringList{capture.errorText(MidiErrNoDevice)});
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Velorin"));
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::None);
    EXPECT_EQ(prompts.messages[0].buttons, Prompts::Buttons(Prompts::Ok));
    QWidget *pic1 = child(StageNames::Dancer);
    QTest::keyClick(pic1, Qt::Key_Q);
    QTest::keyClick(pic1, Qt::Key_W);
    QTest::keyClick(pic1, Qt::Key_QuoteLeft);
    EXPECT_EQ(logLines(), (QStringList{"Q-C-1", "W-C#-1#"}));
    EXPECT_EQ(legendColour(13), QColor(255, 250, 250));
    // Three keys after the failed opening bring no further prompt.
    EXPECT_EQ(errors().size(), 1);
    EXPECT_TRUE(capture.events().empty());
}

TEST_F(Stage, RendersTheLitKey)
{
    open();
    QWidget *key = child(StageNames::indexed(StageNames::Key, 12));
    // grab() paints the widget into a picture, so the comparison sees the drawn key and not just
    // its lit flag.
    const QImage before = key->grab().toImage();
    QTest::keyClick(child(StageNames::Dancer), Qt::Key_Q);
    EXPECT_NE(key->grab().toImage(), before);
}

