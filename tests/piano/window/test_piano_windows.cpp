// The two piano windows through real Qt events into a capture device:
// chords from the keyboard whatever has the focus, auto-repeat, focus loss,
// mouse playing, the controls, and every way out releasing its notes.

#include "piano/window/PianoViews.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "sound/InstrumentCatalogue.h"
#include "sound/ManualStepTimer.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::noteOff;
using velorin::test::noteOn;
using Messages = std::vector<std::uint32_t>;

namespace {

// Drives both piano windows with synthetic Qt key, mouse and deactivation events and compares the
// MIDI messages that come out, in order. In most of the tests the fixture's open() shows a window
// on the capture device and then clears the capture, so what is compared starts after the window's
// own setup traffic. Beats advance only when a test moves the manual timer, which keeps drum
// timing exact. The last test replaces the capture device with a tracing wrapper and reads the
// notes back from the trace file. TearDown closes and deletes leftover windows while the devices
// they were given still exist.
constexpr char ExitButton[] = "Picture6";
constexpr char SwitchButton[] = "Picture14";
constexpr char MenuButton[] = "Picture10";
constexpr char FirstInstrument[] = "Picture22";
// The same object name stands for different controls in the two windows: Label5 switches the
// legends on in frmPiano but is the Rock label in quanynFRM, so each constant is valid only with
// its own window.
constexpr char LegendsOn[] = "Label5";
constexpr char LegendsOff[] = "Label4";
constexpr char LegendDot[] = "Shape2";
constexpr char KeyNameDot[] = "Shape1";
constexpr char RockLabel[] = "Label5";   // in the scale window
constexpr char RockLamp[] = "Image3";
constexpr char DiscoLamp[] = "Image2";

// Member order matters here: devices is built from the members above it, so it has to stay last.
class PianoWindows : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CaptureMidi capture;
    test::RecordingPrompts prompts;
    ManualStepTimer timer;
    PianoWindow::Devices devices{prompts, capture, timer, dir.filePath(QStringLiteral("config.dat"))};

    // The fixture's members are destroyed right after this, and no event loop runs in between.
    // Pending deferred deletes are therefore delivered by hand, so that no closed window outlives
    // its devices. The device id is static state and would otherwise carry into the next test.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<PianoWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PianoMidi::setDeviceId(0);
    }

    // The window has no parent and the caller does not delete it; closing it, at the latest in
    // TearDown, ends its life. Clearing comes last so that messages sent while the window opens do
    // not count.
    template <class W>
    W *open()
    {
        auto *w = new W(devices);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        capture.clear();
        return w;
    }
    // sendEvent delivers synchronously, so the notes are already captured on return and the event
    // can live on the stack. It goes straight to the target, past the window system; autoRepeat
    // sets the mark Qt puts on repeated keys.
    static void key(QWidget *target, QEvent::Type type, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent e(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &e);
    }
    // A missing name is recorded as a failure but does not stop the test. The default type suits
    // clickable controls; the dots and plain labels need their type spelled out.
    template <class T = PictureButton>
    static T *child(QWidget *w, const char *name)
    {
        auto *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget *w, const char *name) { QTest::mouseClick(child(w, name), Qt::LeftButton, {}, QPoint(8, 8)); }
    // Only note messages on channel 0.
    Messages keyNotes() const
    {
        Messages out;
        // The mask drops bit 0x10, which separates note-on from note-off, and keeps the channel:
        // 0x90 and 0x80 both give 0x80, while 0x91 gives 0x81 and the controller status 0xB0 gives
        // 0xA0. The data bytes lie above the mask and play no part.
        for (std::uint32_t m : capture.messages())
            if ((m & 0xEF) == 0x80)
                out.push_back(m);
        return out;
    }
};

}  // namespace

TEST_F(PianoWindows, AHeldChordSoundsOnceWhateverHasTheFocusDespiteAutoRepeat)
{
    auto *w = open<quanynFRM>();
    // The focus sits on a control: the keys still reach the window.
    QWidget *focus = child(w, FirstInstrument);
    for (int k : {Qt::Key_Q, Qt::Key_E, Qt::Key_T})
        key(focus, QEvent::KeyPress, k);
    // X11 repeats a held key as release + press pairs marked as repeats.
    for (int i = 0; i < 3; ++i) {
        key(focus, QEvent::KeyRelease, Qt::Key_T, true);
        key(focus, QEvent::KeyPress, Qt::Key_T, true);
    }
    // Three marked release and press pairs on T add neither a note-off nor a second note-on.
    EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 48, 127), noteOn(0, 52, 127), noteOn(0, 55, 127)}));
    // Q is index 12 of the main table, and the note is the index plus 36, hence 48.
    EXPECT_TRUE(w->keyboardView()->isPressed(PianoKeys::MainTable, 12));
    // The releases go to the window although the presses went to a control, and in another order;
    // the note-offs must follow the release order 52, 48, 55.
    for (int k : {Qt::Key_E, Qt::Key_Q, Qt::Key_T})
        key(w, QEvent::KeyRelease, k);
    EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 48, 127), noteOn(0, 52, 127), noteOn(0, 55, 127), noteOff(0, 52),
                                    noteOff(0, 48), noteOff(0, 55)}));
    EXPECT_FALSE(w->keyboardView()->isPressed(PianoKeys::MainTable, 12));
}

TEST_F(PianoWindows, PressesThatQtLeavesUnmarkedAreStillRepeatsOfAHeldKey)
{
    // With detectable auto-repeat the server repeats a held key as presses
    // alone, which Qt does not mark; they come through the window as the
    // system's events do.
    auto *w = open<quanynFRM>();
    // The native window handle exists only once the widget has been shown, which open() has done.
    QWindow *window = w->windowHandle();
    QTest::keyPress(window, Qt::Key_Q);
    QTest::keyPress(window, Qt::Key_T);
    for (int i = 0; i < 3; ++i)
        QTest::keyPress(window, Qt::Key_T);
    QTest::keyRelease(window, Qt::Key_T);
    QTest::keyRelease(window, Qt::Key_Q);
    // Pressed again after its release: a new note.
    QTest::keyPress(window, Qt::Key_T);
    // T arrives four times before its release but sounds once. The last press stays down, so the
    // list ends with a note-on.
    EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 48, 127), noteOn(0, 55, 127), noteOff(0, 55), noteOff(0, 48),
                                    noteOn(0, 55, 127)}));
}

TEST_F(PianoWindows, AKeyHeldAcrossABaseKeyClickStopsTheNoteItStarted)
{
    // A held (60 in both windows), then a click on base key E: the scale
    // window's cap, the chromatic window's name.
    auto check = [this](PianoWindow *w, const char *baseKeyE) {
        // With base key 4 the A key would give 64, so a release worked out from the current base
        // would send the wrong note-off and leave 60 sounding.
        key(w, QEvent::KeyPress, Qt::Key_A);
        click(w, baseKeyE);
        // ASSERT returns from the lambda only, so the second window is still checked if the first
        // one fails here.
        ASSERT_EQ(w->piano().keyboard().baseKey(), 4);
        key(w, QEvent::KeyRelease, Qt::Key_A);
        EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 60, 127), noteOff(0, 60)})) << baseKeyE;
        w->close();
    };
    check(open<quanynFRM>(), "Picture30_4");
    check(open<frmPiano>(), "Label3_4");
}

TEST_F(PianoWindows, LosingTheKeyboardLetsEveryHeldNoteGo)
{
    auto *w = open<frmPiano>();
    key(w, QEvent::KeyPress, Qt::Key_Q);
    key(w, QEvent::KeyPress, Qt::Key_W);
    // The mouse holds key 0, which is note 36, as a third note beside Q (48) and W (49).
    QTest::mousePress(w->keyboardView(), Qt::LeftButton, {}, w->keyboardView()->keyRect(0).center().toPoint() + QPoint(0, 40));
    // Drops the three note-ons, leaving only what the deactivation sends.
    capture.clear();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &deactivate);
    Messages offs = keyNotes();
    // The order of the releases is not fixed by this test. All three share one status byte, so
    // sorting the packed messages sorts them by note number.
    std::sort(offs.begin(), offs.end());
    EXPECT_EQ(offs, (Messages{noteOff(0, 36), noteOff(0, 48), noteOff(0, 49)}));
    // The held state must go along with the sound, both in the key table and on the drawn
    // keyboard.
    EXPECT_FALSE(w->piano().keyboard().keyNow('Q'));
    EXPECT_FALSE(w->keyboardView()->isPressed(12));
}

TEST_F(PianoWindows, MouseAndKeyboardPlayTogether)
{
    auto *w = open<frmPiano>();
    PianoKeyboardView *view = w->keyboardView();
    key(w, QEvent::KeyPress, Qt::Key_A);                                            // 60
    QTest::mousePress(view, Qt::LeftButton, {}, view->keyRect(1).center().toPoint());  // black key 1: 37
    EXPECT_TRUE(view->isPressed(1));
    // Released elsewhere: still its own note-off.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 2, 2));
    key(w, QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 60, 127), noteOn(0, 37, 127), noteOff(0, 37), noteOff(0, 60)}));
    EXPECT_FALSE(view->isPressed(1));
}

TEST_F(PianoWindows, ExitAndSwitchReleaseNotesBeforeTheDeviceClosesAndCarryTheFile)
{
    auto *scale = open<quanynFRM>();
    QSignalSpy closed(scale, &PianoWindow::closed);
    key(scale, QEvent::KeyPress, Qt::Key_Z);
    QTest::mousePress(scale->keyboardView(), Qt::LeftButton, {},
                      scale->keyboardView()->capRect(PianoKeys::MainTable, 0).center().toPoint());
    capture.clear();
    click(scale, SwitchButton);
    // events() also holds the opening and closing of the device, which the order check below
    // needs.
    auto events = capture.events();
    // At least four, not exactly four: the new window may send its own setup after opening.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], (MidiEvent{MidiEvent::Short, 0, noteOff(0, 72)}));
    EXPECT_EQ(events[1], (MidiEvent{MidiEvent::Short, 0, noteOff(0, 36)}));
    EXPECT_EQ(events[2].kind, MidiEvent::Close);
    EXPECT_EQ(events[3].kind, MidiEvent::Open);  // the other window
    // Switching is not leaving: the first window is only hidden and stays alive, because it has to
    // emit closed when the second one exits.
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(scale->isVisible());

    frmPiano *piano = nullptr;
    // The click returns no pointer to the new window, so it is found by type and visibility.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<frmPiano *>(w); p && p->isVisible())
            piano = p;
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->piano().settings().drumPads[0], 0) << "the scale window's file carried over";
    capture.clear();
    key(piano, QEvent::KeyPress, Qt::Key_P);
    click(piano, ExitButton);
    events = capture.events();
    // The note-on for P, its note-off and the close; no further window opens this time.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], (MidiEvent{MidiEvent::Short, 0, noteOff(0, 57)}));
    EXPECT_EQ(events[2].kind, MidiEvent::Close);
    EXPECT_EQ(closed.count(), 1) << "the launcher hears it from the window it opened";
}

TEST_F(PianoWindows, InstrumentButtonsAndTheMenuChangeTheProgram)
{
    auto *w = open<quanynFRM>();
    const Messages harp = {0xB0u, 0xB0u + (0x20u << 8), 0xC0u + (46u << 8)};
    click(w, "Picture26");  // harp
    EXPECT_EQ(capture.messages(), harp);
    EXPECT_EQ(w->shownInstrumentButton(), 4);
    capture.clear();
    QMenu *menu = w->instrumentMenu();
    EXPECT_EQ(menu->objectName(), "mnuPiano");
    // Sixteen families of eight, the 128 programs in order.
    QList<QAction *> programs;
    for (QAction *family : menu->actions()) {
        ASSERT_NE(family->menu(), nullptr) << family->text().toStdString();
        programs += family->menu()->actions();
    }
    ASSERT_EQ(menu->actions().size(), 16);
    ASSERT_EQ(programs.size(), 128);
    for (int p : {0, 71, 127})
        EXPECT_TRUE(programs[p]->text().endsWith(InstrumentCatalogue::melodicName(p))) << p;
    programs[71]->trigger();
    EXPECT_EQ(capture.messages(), (Messages{0xB0u, 0xB0u + (0x20u << 8), 0xC0u + (71u << 8)}));
    auto *now = w->findChild<QLabel *>(QStringLiteral("InstrumentNow"));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(w->shownInstrumentButton(), 7) << "the clarinet from the menu is the clarinet button's";
    EXPECT_TRUE(now->text().endsWith(QStringLiteral("72 ") + InstrumentCatalogue::melodicName(71)));
    // One no button has: no button lit, its name shown, whole.
    programs[41]->trigger();
    EXPECT_EQ(w->shownInstrumentButton(), -1);
    EXPECT_TRUE(now->isVisible());
    EXPECT_TRUE(now->text().endsWith(QStringLiteral("42 ") + InstrumentCatalogue::melodicName(41))) << now->text().toStdString();
    EXPECT_LE(now->fontMetrics().horizontalAdvance(now->text()), now->width());
    click(w, "Picture22");
    EXPECT_EQ(w->shownInstrumentButton(), 0);
    EXPECT_TRUE(now->text().endsWith(InstrumentCatalogue::melodicName(0)));
    EXPECT_EQ(child(w, MenuButton)->cursor().shape(), Art::handCursor().shape());
}

TEST_F(PianoWindows, StyleLabelsStartTheBeatOnTheStepTimerAndLampsEndIt)
{
    auto *w = open<quanynFRM>();
    click(w, RockLabel);
    EXPECT_EQ(w->litStyle(), 1);
    // One step of 150 ms plays the first three drum hits together; the click alone sends nothing.
    timer.advance(150);
    EXPECT_EQ(capture.messages(), (Messages{test::drumHit(44, 127), test::drumHit(35, 127), test::drumHit(55, 127)}));
    // The lamp of another style ends the beat too. The light goes out at once, but the beat itself
    // only queues its ending.
    click(w, DiscoLamp);
    EXPECT_EQ(w->litStyle(), -1);
    EXPECT_EQ(w->piano().beat().pendingSection(), Ending);
    // 2100 ms is 14 more steps after the one already played, by which time the beat must have
    // stopped by itself.
    timer.advance(150 * 7 + 7 * 150);  // intro, then the ending
    EXPECT_EQ(w->piano().beat().section(), -1);
    EXPECT_NE(child(w, RockLamp), nullptr);
}

TEST_F(PianoWindows, PianoWindowControlsMoveTheirDotsAndShowTheLegends)
{
    auto *w = open<frmPiano>();
    auto *legend = child<QLabel>(w, "Label6_45");
    EXPECT_EQ(legend->text(), QString::fromUtf8("上"));
    EXPECT_FALSE(legend->isVisible());
    auto *dot = child<QWidget>(w, LegendDot);
    EXPECT_EQ(dot->pos(), child(w, LegendsOff)->pos());
    click(w, LegendsOn);
    EXPECT_TRUE(w->legendsShown());
    EXPECT_EQ(dot->pos(), child(w, LegendsOn)->pos());
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i)
        EXPECT_TRUE(child<QLabel>(w, QStringLiteral("Label6_%1").arg(i).toLatin1().constData())->isVisible()) << i;
    click(w, LegendsOff);
    EXPECT_FALSE(legend->isVisible());

    click(w, "Label3_9");
    EXPECT_EQ(w->piano().keyboard().baseKey(), 9);
    // The dot sits 4 pixels below the top of the chosen name.
    EXPECT_EQ(child<QWidget>(w, KeyNameDot)->pos(), child(w, "Label3_9")->pos() + QPoint(0, 4));
    key(w, QEvent::KeyPress, Qt::Key_1);
    // Key 1 plays 36 with base key 0, so base key 9 raises it to 45.
    EXPECT_EQ(keyNotes(), (Messages{noteOn(0, 45, 127)}));
    EXPECT_EQ(w->size(), QSize(720, 488));
}

// What a user sees in VELORIN_MIDI_TRACE for a held three-key chord in each
// window: three note-ons, then three note-offs as the keys come up.
TEST_F(PianoWindows, AHeldChordShowsInTheMidiTrace)
{
    const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
    auto inner = std::make_unique<CaptureMidi>();
    // The wrapper takes ownership of the inner device, so this test checks the trace file and not
    // the fixture's capture.
    std::unique_ptr<MidiSystem> traced = wrapWithTrace(std::move(inner), tracePath);
    PianoWindow::Devices tracedDevices{prompts, *traced, timer, devices.configPath};
    for (int window = 0; window < 2; ++window) {
        PianoWindow *w = window == 0 ? static_cast<PianoWindow *>(new quanynFRM(tracedDevices))
                                     : static_cast<PianoWindow *>(new frmPiano(tracedDevices));
        w->show();
        for (int k : {Qt::Key_Z, Qt::Key_C, Qt::Key_B})
            key(w, QEvent::KeyPress, k);
        for (int k : {Qt::Key_Z, Qt::Key_C, Qt::Key_B})
            key(w, QEvent::KeyRelease, k);
        w->close();
        // Each window has to be gone before the traced system it was given is destroyed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The trace is written by a thread of its own; closing the system
    // waits for every line.
    traced.reset();
    QFile trace(tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    QStringList notes;
    for (const QByteArray &line : trace.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Only lines of three fields ending in a hex message count; the empty piece after the last
        // newline drops out here.
        if (parts.size() == 3 && parts[2].startsWith("0x")) {
            const std::uint32_t m = parts[2].mid(2).toUInt(nullptr, 16);
            // Accepts note-on and note-off on any channel. 0x7f4890 has status 0x90 and second
            // byte 0x48, which becomes "on 72".
            if ((m & 0xE0) == 0x80)
                notes << QStringLiteral("%1 %2").arg((m & 0xF0) == 0x90 ? "on" : "off").arg((m >> 8) & 0xFF);
        }
    }
    // Scale window: Z, C, B are indices 36, 40, 43; piano window 35, 37, 39.
    EXPECT_EQ(notes, (QStringList{"on 72", "on 76", "on 79", "off 72", "off 76", "off 79", "on 71", "on 73", "on 75",
                                  "off 71", "off 73", "off 75"}));
}
