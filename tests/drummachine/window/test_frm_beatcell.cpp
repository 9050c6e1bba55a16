// The drum window: its layout, painting cells with the mouse, playback on
// channel 10 with the step lamp, the file commands (save, open, drop, the
// command line), the save prompt, the Edit shortcuts and the start-up checks.

#include "drummachine/window/DrumStart.h"
#include "drummachine/DrumStartup.h"
#include "drummachine/window/DrumWidgets.h"
#include "drummachine/window/FrmBeatCell.h"
#include "drummachine/window/FrmSong.h"
#include "drummachine/ModFileIO.h"
#include "sound/ManualStepTimer.h"
#include "core/AppPaths.h"
#include "core/ProcessLock.h"
#include "ui/PictureButton.h"
#include "sound/SoundNotice.h"

#include "CaptureMidi.h"
#include "DrumNames.h"
#include "NoAudioMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::RecordingPrompts;
namespace names = velorin::test::drum;

namespace {

// Sends the event straight to w, even when pos lies outside it, the way a widget keeps receiving
// the mouse during a drag. A move carries no button of its own, only the held ones, and a left
// release reports none held, as Qt does for real input.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  button == Qt::LeftButton ? held : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Shows a real drum window on a captured MIDI output, a hand-driven timer and scripted prompts.
// The window owns the machine, while the capture, the timer and the prompts belong to the fixture
// and have to outlive it.
class DrumWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before setUpApplication so that the data folder is looked up inside the temporary
        // folder and the user's own songs are not touched.
        qputenv("VELORIN_HOME", (m_dir.path() + QStringLiteral("/home")).toUtf8());
        setUpApplication();
        auto machine = std::make_unique<DrumMachine>(m_capture, m_timer);
        // The device is opened here because these tests build the window directly and so skip the
        // start-up code that would otherwise do it.
        ASSERT_TRUE(machine->sequencer().startDevice().ok());
        m_window = std::make_unique<FrmBeatCell>(std::move(machine), m_prompts);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Shortcuts work only in the active window, so tests that press keys depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Destroys the window, and the machine with it, while the objects they refer to still exist.
    void TearDown() override { m_window.reset(); }

    DrumMachine &model() { return m_window->machine(); }
    static QPoint cellPoint(int track, int step) { return FrmBeatCell::cellCentre(track, step); }
    // Points in a track row: a cell's left edge, its middle, and the top
    // line's pixel that shows whether it is raised or sunken.
    static int cellX(int step) { return TrackRow::CellWidth * step; }
    // Points are relative to the track row, unlike cellPoint, whose result is in window
    // coordinates.
    static QPoint cellMiddle(int step) { return QPoint(cellX(step) + TrackRow::CellWidth / 2, TrackRow::Height / 2); }
    static QPoint cellEdge(int step) { return QPoint(cellX(step) + 2, 0); }
    // A left click where a user would click, through whatever widget is there.
    void clickCell(int track, int step)
    {
        // Looking the widget up by position makes a click fail to reach the row if something
        // covers it. The point is then converted, since mouse events carry positions relative to
        // their target.
        QWidget *target = m_window->childAt(cellPoint(track, step));
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(m_window.get(), cellPoint(track, step));
        sendMouse(target, QEvent::MouseButtonPress, local);
        sendMouse(target, QEvent::MouseButtonRelease, local);
    }
    // step counts from 0 within the shown pattern. With pattern 7 shown, shownFirst() is 96 and
    // step 3 is cell 99.
    bool active(int track, int step) { return model().cell(model().shownFirst() + step, track).Active != 0; }
    // grab paints the row afresh into an image, so the result reflects the current state without
    // waiting for the screen to be redrawn.
    QRgb rowPixel(int track, QPoint at) { return m_window->row(track)->grab().toImage().pixel(at); }
    // Finds a control by type and name. A negative index takes the first match, and otherwise the
    // "index" property has to agree. A failed search is recorded with the name and index and gives
    // null.
    template <class T = QWidget>
    T *control(const QString &name, int index = -1)
    {
        for (T *c : m_window->findChildren<T *>(name))
            if (index < 0 || c->property("index").toInt() == index)
                return c;
        ADD_FAILURE() << name.toStdString() << " " << index;
        return nullptr;
    }
    void clickButton(const char *name) { QTest::mouseClick(control<PictureButton>(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(20, 12)); }
    // Clears the capture first, so the result holds just what was sent while the timer advanced by
    // ms.
    std::vector<std::uint32_t> hitsAfter(int ms)
    {
        m_capture.clear();
        m_timer.advance(ms);
        return m_capture.messages();
    }
    QString songFile(const QString &name) { return m_dir.path() + u'/' + name; }

    QTemporaryDir m_dir;
    CaptureMidi m_capture;
    ManualStepTimer m_timer;
    RecordingPrompts m_prompts;
    // Declared last, so it would be destroyed first even without TearDown.
    std::unique_ptr<FrmBeatCell> m_window;
};

}  // namespace

TEST_F(DrumWindow, LayoutIsWhereUsersAndSongsExpectIt)
{
    EXPECT_EQ(m_window->size(), QSize(707, 567));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("鼓点编辑器 - 新的鼓曲"));

    const struct {
        const char *name;
        int x;
    } buttons[] = {{names::PicPlay, 224}, {names::PicStop, 286}, {names::PicOpen, 349}, {names::PicNew, 411}, {names::PicSave, 474}, {names::PicSaveAs, 536}};
    for (const auto &b : buttons)
        EXPECT_EQ(control(QString::fromLatin1(b.name))->geometry(), QRect(b.x, 72, 57, 28)) << b.name;

    // The default instrument of each track, in track order. The numbers do not simply rise: 46
    // comes before 45 and 50 before 49.
    const int kit[16] = {35, 37, 38, 39, 40, 42, 44, 46, 45, 47, 48, 50, 49, 51, 54, 56};
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(m_window->row(t)->geometry(), QRect(410, FrmBeatCell::rowY(t), 272, 17)) << t;
        EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblInst), t)->size(), QSize(140, 17));
        EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblVol), t)->size(), QSize(90, 17));
        EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblVol), t)->text(), QStringLiteral("127"));
        EXPECT_EQ(control<QAbstractSlider>(QString::fromLatin1(names::VsbInst), t)->value(), kit[t]);
        // Track numbers are shown from 1 and padded to two digits, so index 0 reads 01.
        EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblTrack), t)->text(), QStringLiteral("声道 %1:").arg(t + 1, 2, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(FrmBeatCell::rowY(0), 160);
    // Rows lie on whole pixels although their spacing is 24.5. Over 15 gaps the distance is 367 or
    // 368, which gives 24.47 or 24.53, both within the tolerance.
    EXPECT_NEAR((FrmBeatCell::rowY(15) - FrmBeatCell::rowY(0)) / 15.0, 24.5, 0.1);
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblInst), 0)->text(), QStringLiteral("Acoustic Bass Drum"));
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblTempo))->text(), QStringLiteral("120"));
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblPtrnNo))->text(), QStringLiteral("001"));
    EXPECT_TRUE(control(QString::fromLatin1(names::LblPtrnNo))->isVisible()) << "the pattern chooser is offered";
    EXPECT_FALSE(control<QPushButton>(QString::fromLatin1(names::CmdPatternStop))->isEnabled());

    // A silent cell shows its beat colour dimmed, each beat's its own; a hit
    // the full beat colour with a dark mark in the middle.
    const QImage silent = m_window->row(3)->grab().toImage();
    const QColor beat[4] = {QColor(255, 0, 0), QColor(255, 128, 0), QColor(255, 255, 0), QColor(255, 255, 255)};
    for (int s = 0; s < 16; ++s) {
        // The sample lies 4 pixels below the middle. Value is the brightness in HSV, so the limit
        // of 0.5 works for all four hues, white included.
        const QColor dim = silent.pixelColor(cellMiddle(s) + QPoint(0, 4));
        EXPECT_LT(dim.valueF(), 0.5) << "step " << s;
        // s / 4 * 4 is the first step of the same beat: for step 6 it is 4. All four steps of a
        // beat must match that one, and the next check makes neighbouring beats differ.
        EXPECT_EQ(dim, silent.pixelColor(cellMiddle(s / 4 * 4) + QPoint(0, 4))) << "step " << s;
        if (s % 4 == 0 && s > 0) {
            EXPECT_NE(dim, silent.pixelColor(cellMiddle(s - 4) + QPoint(0, 4))) << "step " << s;
        }
        // The image of the silent row was taken before the loop, so clicking here does not disturb
        // the samples still to come.
        clickCell(3, s);
    }
    const QImage hits = m_window->row(3)->grab().toImage();
    for (int s = 0; s < 16; ++s) {
        // 6 pixels below the middle is beyond the dark mark, so the full beat colour shows there.
        EXPECT_EQ(hits.pixelColor(cellMiddle(s) + QPoint(0, 6)), beat[s / 4]) << "step " << s;
        EXPECT_LT(hits.pixelColor(cellMiddle(s)).valueF(), 0.3) << "the mark, step " << s;
    }
}

TEST_F(DrumWindow, ClickingCellsTogglesStepsAndDraggingOffCancels)
{
    const QPoint inside = cellMiddle(5);
    // Kept as the reference for a raised cell; the colour read after the first click is the
    // reference for a sunken one. Later checks compare with these two instead of fixed colours.
    const QRgb raisedEdge = rowPixel(2, cellEdge(5));

    clickCell(2, 5);
    EXPECT_TRUE(active(2, 5));
    EXPECT_TRUE(model().song().isDirty());
    const QRgb sunkenEdge = rowPixel(2, cellEdge(5));
    EXPECT_NE(sunkenEdge, raisedEdge);
    EXPECT_NE(rowPixel(2, inside), rowPixel(2, cellMiddle(6))) << "a hit looks different from its silent neighbour";

    clickCell(2, 5);
    EXPECT_FALSE(active(2, 5));
    EXPECT_EQ(rowPixel(2, cellEdge(5)), raisedEdge);

    // Press a silent cell, drag off and back on and off, release outside.
    model().song().setDirty(false);
    // Events go to the row directly, because the positions used below leave the cell and finally
    // the row itself.
    TrackRow *row = m_window->row(7);
    sendMouse(row, QEvent::MouseButtonPress, cellMiddle(9) - QPoint(5, 3));
    EXPECT_EQ(rowPixel(7, cellEdge(9)), sunkenEdge) << "sunken while pressed";
    sendMouse(row, QEvent::MouseMove, QPoint(cellX(11), 5));
    EXPECT_EQ(rowPixel(7, cellEdge(9)), raisedEdge) << "raised while outside";
    // The last pixel column and last pixel line that still belong to cell 9, so this checks the
    // edge of the area that counts as inside.
    sendMouse(row, QEvent::MouseMove, QPoint(cellX(10) - 1, TrackRow::Height - 1));
    EXPECT_EQ(rowPixel(7, cellEdge(9)), sunkenEdge) << "sunken again inside";
    // The row is 17 pixels high, so 22 below its middle is outside it. The release there must
    // neither toggle the cell nor mark the song changed, which is why the flag was cleared
    // beforehand.
    sendMouse(row, QEvent::MouseMove, cellMiddle(9) + QPoint(0, 22));
    sendMouse(row, QEvent::MouseButtonRelease, cellMiddle(9) + QPoint(0, 22));
    EXPECT_FALSE(active(7, 9));
    EXPECT_FALSE(model().song().isDirty());
    EXPECT_EQ(rowPixel(7, cellEdge(9)), raisedEdge);

    // Other buttons paint nothing.
    sendMouse(row, QEvent::MouseButtonPress, cellMiddle(9) - QPoint(5, 3), Qt::RightButton);
    sendMouse(row, QEvent::MouseButtonRelease, cellMiddle(9) - QPoint(5, 3), Qt::RightButton);
    EXPECT_FALSE(active(7, 9));
}

TEST_F(DrumWindow, PlaySendsEachStepsHitsOnChannel10AndLightsTheStep)
{
    for (int s : {0, 4, 8, 12})
        clickCell(0, s);
    // Track 3 plays instrument 38 in the default kit, so step 4 has hits on two tracks and the
    // order of their messages can be checked.
    clickCell(2, 4);
    clickButton(names::PicPlay);
    EXPECT_TRUE(model().sequencer().isPlaying());
    EXPECT_FALSE(control<QPushButton>(QString::fromLatin1(names::CmdPatternRun))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(QString::fromLatin1(names::CmdPatternStop))->isEnabled());

    // At tempo 120 a beat lasts 500 ms and a step, a quarter of it, 125 ms. After 124 ms nothing
    // may have been sent.
    EXPECT_TRUE(hitsAfter(124).empty()) << "the first step sounds one period after Play";
    for (int loop = 0; loop < 2; ++loop)
        for (int s = 0; s < 16; ++s) {
            // Expected messages of one step: each hit is followed at once by its release, and
            // track 1 comes before track 3. Steps without hits must send nothing.
            std::vector<std::uint32_t> want;
            if (s % 4 == 0)
                want = {test::drumHit(35, 127), test::drumRelease(35)};
            if (s == 4)
                want.insert(want.end(), {test::drumHit(38, 127), test::drumRelease(38)});
            // The first step needs only 1 ms more, since 124 have already passed. From then on
            // each step takes a full 125 ms, including the return from step 15 to step 0.
            EXPECT_EQ(hitsAfter(s == 0 && loop == 0 ? 1 : 125), want) << "loop " << loop << " step " << s;
            // Lets updates still waiting in the event queue reach the window before the lit step
            // is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(m_window->playingStep(), s);
        }

    clickButton(names::PicStop);
    QCoreApplication::processEvents();
    EXPECT_FALSE(model().sequencer().isPlaying());
    EXPECT_EQ(m_window->playingStep(), -1);
    // 1000 ms are 8 step periods, enough to pass two of the hit steps if playback were still
    // running.
    EXPECT_TRUE(hitsAfter(1000).empty());
    EXPECT_TRUE(control<QPushButton>(QString::fromLatin1(names::CmdPatternRun))->isEnabled());
}

TEST_F(DrumWindow, TempoAndTrackControlsReachTheSong)
{
    auto *tempo = control<QAbstractSlider>(QString::fromLatin1(names::VsbTempo));
    // The up arrow raises the tempo.
    QTest::mouseClick(tempo, Qt::LeftButton, {}, QPoint(tempo->width() / 2, 3));
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblTempo))->text(), QStringLiteral("121"));
    EXPECT_EQ(model().song().tempo(), 121);
    EXPECT_TRUE(model().song().isDirty());
    tempo->setValue(240);
    // A step lasts 15000 / tempo ms. 15000 / 240 is 62.5, and the period has to be the whole
    // number 62.
    EXPECT_EQ(model().song().wantedPeriod(), 62);

    control<QAbstractSlider>(QString::fromLatin1(names::VsbInst), 4)->setValue(49);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 4)->setValue(64);
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblInst), 4)->text(), QStringLiteral("Crash Cymbal 1"));
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblVol), 4)->text(), QStringLiteral("064"));
    // Step 15 has no hit, yet its stored message must carry the new instrument and volume: a track
    // setting applies to all 16 steps, so that a later hit sounds right.
    EXPECT_EQ(model().cell(15, 4).NoteOnMsg, std::int32_t(test::drumHit(49, 64)));

    // Choosing pattern 7 shows its own (default) kit, and clicks edit it.
    model().song().setDirty(false);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbPtrnNo))->setValue(7);
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblPtrnNo))->text(), QStringLiteral("007"));
    // Instruments belong to a pattern, so track 5 shows 40 from the default kit and not the 49
    // just set in pattern 1.
    EXPECT_EQ(control<QAbstractSlider>(QString::fromLatin1(names::VsbInst), 4)->value(), 40);
    EXPECT_FALSE(model().song().isDirty()) << "choosing a pattern is not a change";
    clickCell(4, 3);
    // Pattern 7 begins at step (7 - 1) x 16 = 96. The same position in pattern 1 must stay silent.
    EXPECT_TRUE(model().cell(96 + 3, 4).Active);
    EXPECT_FALSE(model().cell(3, 4).Active);
}

// Each Edit command through its shortcut, on a pattern with hits on track 1
// at steps 0 and 5 (volume 100) and track 2 at step 8 (volume 80).
struct EditCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    QKeySequence keys;
    // Runs after the keys have been sent, and may send more keys to the window itself.
    std::function<void(DrumMachine &, FrmBeatCell &)> check;
};

class EditShortcut : public DrumWindow, public ::testing::WithParamInterface<EditCase> {};

// Sets up the same hits and volumes for each command, presses its keys, lets the case check the
// model, and then compares all 256 cells on screen with the model.
TEST_P(EditShortcut, ActsOnTheShownPattern)
{
    clickCell(0, 0);
    clickCell(0, 5);
    clickCell(1, 8);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 0)->setValue(100);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 1)->setValue(80);
    QTest::keySequence(m_window.get(), GetParam().keys);
    GetParam().check(model(), *m_window);
    // The grid shows the model after every command.
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 16; ++s) {
            // The grey 0x80 on the top line is the shadow of a sunken cell, so the drawn state can
            // be read without knowing the beat colours.
            const QRgb edge = rowPixel(t, cellEdge(s));
            EXPECT_EQ(edge == qRgb(0x80, 0x80, 0x80), active(t, s)) << t << " " << s;
        }
}

namespace {
// Counts hits of the pattern shown at the time of the call. After a case has moved to another
// pattern, it counts there.
int hitCount(DrumMachine &m, int track)
{
    int n = 0;
    for (int s = 0; s < 16; ++s)
        n += m.cell(m.shownFirst() + s, track).Active != 0;
    return n;
}
// Gives a null string when no label has this index, which then fails the comparison with the
// expected digits.
QString volLabel(FrmBeatCell &w, int track)
{
    for (QLabel *l : w.findChildren<QLabel *>(QString::fromLatin1(names::LblVol)))
        if (l->property("index").toInt() == track)
            return l->text();
    return {};
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Commands, EditShortcut,
    ::testing::Values(
        EditCase{"ShiftLeft", QKeySequence(Qt::CTRL | Qt::Key_L),
                 [](DrumMachine &m, FrmBeatCell &) {
                     // Shifting left moves the hit at step 5 to 4, and the one at step 0 wraps
                     // round to 15. The count shows that neither was lost or doubled.
                     EXPECT_TRUE(m.cell(4, 0).Active);
                     EXPECT_TRUE(m.cell(15, 0).Active);
                     EXPECT_EQ(hitCount(m, 0), 2);
                 }},
        EditCase{"ShiftRight", QKeySequence(Qt::CTRL | Qt::Key_R),
                 [](DrumMachine &m, FrmBeatCell &) {
                     // To the right, 0 becomes 1, 5 becomes 6, and the hit of track 2 moves from 8
                     // to 9, so all tracks shift together.
                     EXPECT_TRUE(m.cell(1, 0).Active);
                     EXPECT_TRUE(m.cell(6, 0).Active);
                     EXPECT_TRUE(m.cell(9, 1).Active);
                 }},
        EditCase{"Delete", QKeySequence(Qt::Key_Delete),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     EXPECT_EQ(hitCount(m, 0) + hitCount(m, 1), 0);
                     EXPECT_EQ(volLabel(w, 0), QStringLiteral("100")) << "volumes stay";
                 }},
        EditCase{"CutThenPasteElsewhere", QKeySequence(Qt::CTRL | Qt::Key_X),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     EXPECT_EQ(hitCount(m, 0), 0);
                     EXPECT_TRUE(m.edits().hasClip());
                     w.findChild<QAbstractSlider *>(QString::fromLatin1(names::VsbPtrnNo))->setValue(2);
                     QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_V));
                     EXPECT_EQ(m.shownFirst(), 16);
                     // The hit from step 5 of pattern 1 lands on step 5 of pattern 2, whose first
                     // step is 16. The volume 80 of track 2 travels with the clip as well.
                     EXPECT_TRUE(m.cell(16 + 5, 0).Active);
                     EXPECT_EQ(volLabel(w, 1), QStringLiteral("080"));
                 }},
        EditCase{"PasteBeforeAnyCopyDoesNothing", QKeySequence(Qt::CTRL | Qt::Key_V),
                 [](DrumMachine &m, FrmBeatCell &) {
                     EXPECT_FALSE(m.edits().hasClip());
                     EXPECT_EQ(hitCount(m, 0), 2);
                 }},
        EditCase{"CopyKeepsTheSongUnchanged", QKeySequence(Qt::CTRL | Qt::Key_C),
                 [](DrumMachine &m, FrmBeatCell &) {
                     EXPECT_TRUE(m.edits().hasClip());
                     EXPECT_EQ(hitCount(m, 0), 2);
                 }},
        EditCase{"Optimize", QKeySequence(Qt::CTRL | Qt::Key_M),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     // The louder track with hits goes from 100 to 127, and the other rises by the
                     // same 27, from 80 to 107. The remaining tracks already stand at 127 but have
                     // no hits, so they must not hold the others back. Step 3 is silent: the
                     // change covers the whole track.
                     EXPECT_EQ(m.cell(3, 0).Vol, 127);
                     EXPECT_EQ(m.cell(3, 1).Vol, 107);
                     EXPECT_EQ(volLabel(w, 0), QStringLiteral("127"));
                     EXPECT_EQ(volLabel(w, 1), QStringLiteral("107"));
                 }},
        EditCase{"RandomizePatternKeepsCounts", QKeySequence(Qt::CTRL | Qt::Key_Z),
                 [](DrumMachine &m, FrmBeatCell &) {
                     // The positions are random, so only the number of hits per track can be
                     // checked, including a track that had none.
                     EXPECT_EQ(hitCount(m, 0), 2);
                     EXPECT_EQ(hitCount(m, 1), 1);
                     EXPECT_EQ(hitCount(m, 2), 0);
                 }},
        EditCase{"RandomizeKitShowsTheNewInstruments", QKeySequence(Qt::CTRL | Qt::Key_K),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     // The new instruments are not known in advance, so each scroll bar is
                     // compared with the model's value for its own track.
                     for (QAbstractSlider *s : w.findChildren<QAbstractSlider *>(QString::fromLatin1(names::VsbInst)))
                         EXPECT_EQ(s->value(), m.trackInst(s->property("index").toInt()));
                     EXPECT_NE(m.trackInst(0), m.trackInst(1));
                 }},
        EditCase{"RandomizeVolumesShowsTheNewVolumes", QKeySequence(Qt::CTRL | Qt::Key_U),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     EXPECT_GE(m.trackVol(0), 63);
                     // The label pads the volume to three digits, so 64 reads 064.
                     EXPECT_EQ(volLabel(w, 0), QStringLiteral("%1").arg(m.trackVol(0), 3, 10, QLatin1Char('0')));
                 }},
        EditCase{"New", QKeySequence(Qt::CTRL | Qt::Key_N),
                 [](DrumMachine &m, FrmBeatCell &w) {
                     // Unsaved: the prompt was answered Cancel, so nothing changed.
                     EXPECT_EQ(hitCount(m, 0), 2);
                     EXPECT_EQ(w.document().title(), QStringLiteral("新的鼓曲"));
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ files

TEST_F(DrumWindow, SaveWritesTheNewSongInTheDataFolder)
{
    for (int s : {0, 4, 8, 12})
        clickCell(0, s);
    clickButton(names::PicSave);
    EXPECT_TRUE(m_prompts.fileRequests.empty()) << "a new song saves without a dialog";
    EXPECT_FALSE(model().song().isDirty());
    // The untitled song is saved under its display name in the data folder, which lies inside the
    // temporary folder here.
    QFile file(dataFolder() + QStringLiteral("/新的鼓曲.bcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4903);  // the last line break ends an empty piece
    EXPECT_EQ(lines[0], QByteArray(" 120 \r"));
    // Step 0 is the highest bit: 32768 + 2048 + 128 + 8 = 34952.
    EXPECT_EQ(lines[1], QByteArray(" 34952 \r")) << "steps 0, 4, 8, 12: bits 15, 11, 7, 3";
    EXPECT_EQ(lines[2], QByteArray(" 35 \r"));
}

// One way of loading a song back into the window.
struct LoadWay {
    const char *name;
    // Receives the prompts as well, because opening by dialog needs a file queued there before the
    // keys are pressed.
    std::function<void(FrmBeatCell &, RecordingPrompts &, const QString &)> load;
};

class LoadBack : public DrumWindow, public ::testing::WithParamInterface<LoadWay> {};

// Saves an edited song, starts a new one so that nothing of the old remains, and then loads the
// file in the way under test. All ways have to end in the same state.
TEST_P(LoadBack, BringsTheSavedSongBack)
{
    // Capitals and a space in the name show that the title is put in proper case while the stored
    // path keeps its spelling.
    const QString path = songFile(QStringLiteral("GROOVE ONE.BCF"));
    clickCell(3, 6);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbTempo))->setValue(96);
    control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 3)->setValue(90);
    m_prompts.chosenFiles = {path};
    clickButton(names::PicSaveAs);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("鼓点编辑器 - Groove One.bcf"));
    EXPECT_FALSE(model().song().isDirty());

    // The song has just been saved, so New asks nothing. A question would stay in the messages and
    // fail the check after loading.
    clickButton(names::PicNew);
    EXPECT_FALSE(active(3, 6));
    EXPECT_EQ(model().song().tempo(), 120);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("鼓点编辑器 - 新的鼓曲"));

    GetParam().load(*m_window, m_prompts, path);
    // The text after << is evaluated only when the check fails, and then there is at least one
    // message, so front() is valid.
    EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front().text.toStdString();
    EXPECT_TRUE(active(3, 6));
    EXPECT_EQ(model().song().tempo(), 96);
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblTempo))->text(), QStringLiteral("096"));
    EXPECT_EQ(control<QLabel>(QString::fromLatin1(names::LblVol), 3)->text(), QStringLiteral("090"));
    EXPECT_EQ(m_window->document().path(), path);
    EXPECT_EQ(m_window->document().title(), QStringLiteral("Groove One.bcf"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("鼓点编辑器 - Groove One.bcf"));
    EXPECT_FALSE(model().song().isDirty());
    EXPECT_EQ(rowPixel(3, cellEdge(6)), qRgb(0x80, 0x80, 0x80)) << "drawn sunken";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LoadBack,
    ::testing::Values(LoadWay{"Open",
                              [](FrmBeatCell &w, RecordingPrompts &prompts, const QString &path) {
                                  prompts.chosenFiles = {path};
                                  QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_O));
                              }},
                      LoadWay{"Drop",
                              [](FrmBeatCell &w, RecordingPrompts &, const QString &path) {
                                  QMimeData mime;
                                  mime.setUrls({QUrl::fromLocalFile(path)});
                                  const QPoint at = w.row(5)->geometry().center();
                                  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
                                  QCoreApplication::sendEvent(&w, &enter);
                                  EXPECT_TRUE(enter.isAccepted());
                                  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
                                  QCoreApplication::sendEvent(&w, &drop);
                                  QCoreApplication::processEvents();
                              }},
                      LoadWay{"CommandLine",
                              [](FrmBeatCell &w, RecordingPrompts &, const QString &path) {
                                  w.openStartSong(path);
                              }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DrumCommandLine, OnlyOpenWithABcfPathNamesASong)
{
    // An empty path means that the line names no song. The extension matches in either case, and
    // both the /open word and the .bcf ending are required.
    const struct {
        const char *line;
        const char *path;
    } cases[] = {
        {"/open c:\\songs\\demo.BCF", "c:\\songs\\demo.BCF"},
        {"/open /home/me/My Beat.bcf", "/home/me/My Beat.bcf"},
        {"/open c:\\songs\\demo.txt", ""},
        {"/home/me/demo.bcf", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drumCommandLinePath(QString::fromUtf8(c.line)), QString::fromUtf8(c.path)) << c.line;
}

TEST_F(DrumWindow, FailedOpenReportsAndKeepsTheSong)
{
    const QString bad = songFile(QStringLiteral("broken.bcf"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" 39 \r\n");
    f.close();
    clickCell(1, 1);
    m_prompts.answers = {Prompts::No};  // the save prompt
    m_prompts.chosenFiles = {bad};
    m_window->Open();
    ASSERT_EQ(m_prompts.messages.size(), 2u);
    const auto &msg = m_prompts.messages[1];
    EXPECT_EQ(msg.text, QStringLiteral("打开鼓点文件 Broken.bcf"));
    EXPECT_EQ(msg.caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_EQ(msg.icon, Prompts::Icon::Warning);
    EXPECT_TRUE(active(1, 1));
    EXPECT_EQ(m_window->document().title(), QStringLiteral("新的鼓曲"));

    // The same as the song the drum machine starts on; none given opens nothing.
    m_prompts.messages.clear();
    m_window->openStartSong(bad);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].text, QStringLiteral("打开鼓点文件 Broken.bcf"));
    m_window->openStartSong(QString());
    EXPECT_EQ(m_prompts.messages.size(), 1u);
}

TEST_F(DrumWindow, FailedSaveReportsAndStaysUnsaved)
{
    clickCell(1, 1);
    // The parent folder does not exist, so the file cannot be created and the save has to fail
    // after the dialog has been answered.
    m_prompts.chosenFiles = {m_dir.path() + QStringLiteral("/no such folder/x.bcf")};
    m_window->SaveAs();
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    // The prescribed text, then the system's reason (in the program's
    // language where Qt has it translated).
    const QString prescribed = QStringLiteral("保存鼓点文件 X.bcf：");
    EXPECT_TRUE(m_prompts.messages[0].text.startsWith(prescribed)) << m_prompts.messages[0].text.toStdString();
    // The reason comes from the system and varies, so only its presence is checked.
    EXPECT_GT(m_prompts.messages[0].text.size(), prescribed.size());
    EXPECT_EQ(m_prompts.messages[0].caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_TRUE(model().song().isDirty());
    // The document takes the chosen name only after a successful save, so a failed one leaves the
    // old title.
    EXPECT_EQ(m_window->document().title(), QStringLiteral("新的鼓曲"));
}

// A new song's default file may hold a song saved in an earlier session:
// Save then asks for a name instead of replacing it.
TEST_F(DrumWindow, SaveNeverReplacesAnOlderSongUnderTheDefaultName)
{
    const QString old = dataFolder() + QStringLiteral("/新的鼓曲.bcf");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an older song");
    f.close();

    clickCell(0, 0);
    // No file has been queued, so the dialog returns nothing. The song must then remain unsaved.
    m_window->Save();  // the dialog is cancelled
    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(m_prompts.fileRequests[0].forSave);
    EXPECT_TRUE(model().song().isDirty());

    const QString chosen = songFile(QStringLiteral("mine.bcf"));
    m_prompts.chosenFiles = {chosen};
    EXPECT_TRUE(m_window->Save());
    EXPECT_TRUE(QFile::exists(chosen));
    // Reopens the older file after the successful save to show that the song went to the chosen
    // path and left this one alone.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("an older song"));
    f.close();

    // From now on Save writes the chosen file directly.
    clickCell(0, 1);
    EXPECT_TRUE(m_window->Save());
    // One request for the cancelled dialog and one for the answered dialog; the third save adds
    // none.
    EXPECT_EQ(m_prompts.fileRequests.size(), 2u);
}

// Closing with unsaved changes asks; each answer has its own outcome.
struct CloseCase {
    // What the user answers, whether the window closes, and whether a song file exists afterwards.
    Prompts::Button answer;
    bool closes;
    bool written;
};

class CloseWithChanges : public DrumWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWithChanges, AsksFirst)
{
    clickCell(0, 0);
    // Playback is started so that the test can show it being stopped, even when the answer is
    // Cancel and the window stays open.
    clickButton(names::PicPlay);
    m_prompts.answers = {GetParam().answer};
    // close() returns false when the window refuses the close event, which is how Cancel shows
    // itself here.
    const bool closed = m_window->close();

    ASSERT_EQ(m_prompts.messages.size(), 1u);
    const auto &ask = m_prompts.messages[0];
    EXPECT_EQ(ask.text, QStringLiteral("保存到 新的鼓曲？"));
    EXPECT_EQ(ask.caption, QStringLiteral("鼓点编辑器 - 是否存盘？"));
    EXPECT_EQ(ask.icon, Prompts::Icon::Question);
    EXPECT_EQ(ask.buttons, Prompts::Yes | Prompts::No | Prompts::Cancel);
    EXPECT_FALSE(model().sequencer().isPlaying()) << "playback stops before asking";

    EXPECT_EQ(closed, GetParam().closes);
    EXPECT_EQ(QFile::exists(dataFolder() + QStringLiteral("/新的鼓曲.bcf")), GetParam().written);
    const auto events = m_capture.events();
    // The MIDI device has to be closed exactly when the window is, and nothing may be sent after
    // that. With Cancel it stays open for further playing.
    const bool deviceClosed = !events.empty() && events.back().kind == MidiEvent::Close;
    EXPECT_EQ(deviceClosed, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWithChanges,
                         ::testing::Values(CloseCase{Prompts::Cancel, false, false},
                                           CloseCase{Prompts::No, true, false},
                                           CloseCase{Prompts::Yes, true, true}));

TEST_F(DrumWindow, ExitOfTheProgramAsksOnlyWithUnsavedChanges)
{
    // A new song has no changes, so leaving the program is allowed without a question.
    EXPECT_TRUE(m_window->confirmProgramExit());
    EXPECT_TRUE(m_prompts.messages.empty());
    clickCell(0, 0);
    m_prompts.answers = {Prompts::Cancel};
    EXPECT_FALSE(m_window->confirmProgramExit());
    // Cancel left the song unsaved, so the same question comes again. This time No allows the
    // exit, which makes two questions in all.
    m_prompts.answers = {Prompts::No};
    EXPECT_TRUE(m_window->confirmProgramExit());
    EXPECT_EQ(m_prompts.messages.size(), 2u);
}

// The song window, opened modally from the drum window: a song 3, 3, 1
// plays 48 steps and then hands the controls back.
TEST_F(DrumWindow, AltBackspaceUndoesAClickAndCtrlZStillRandomizes)
{
    auto *undo = m_window->findChild<QAction *>(QStringLiteral("MnuUndo"));
    auto *redo = m_window->findChild<QAction *>(QStringLiteral("MnuRedo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), QStringLiteral("撤销"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Alt+Backspace")));
    EXPECT_EQ(redo->text(), QStringLiteral("重做"));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // The colour before the first click, kept to show that undo also redraws the cell.
    const QRgb silent = rowPixel(2, cellMiddle(5));

    clickCell(2, 5);
    clickCell(2, 9);
    ASSERT_TRUE(active(2, 5) && active(2, 9));
    QTest::keyClick(m_window.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_TRUE(active(2, 5));
    EXPECT_FALSE(active(2, 9)) << "the last click is undone";
    QTest::keyClick(m_window.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_FALSE(active(2, 5));
    EXPECT_EQ(rowPixel(2, cellMiddle(5)), silent) << "drawn silent again";
    // Undoing all changes brings back the state the song had when it was last unchanged, so the
    // flag clears by itself. The redo below sets it again.
    EXPECT_FALSE(model().song().isDirty()) << "back at the new song: no save question";
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(active(2, 5));
    EXPECT_TRUE(model().song().isDirty());

    // Ctrl+Z is Randomize Pattern: the track keeps its two hits, and Alt+
    // Backspace brings the pattern back as it was.
    clickCell(2, 9);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    int hits = 0;
    for (int s = 0; s < 16; ++s)
        hits += active(2, s);
    // The random positions are unknown, and only the count is kept. The single undo after it has
    // to bring back steps 5 and 9 exactly.
    EXPECT_EQ(hits, 2);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_TRUE(active(2, 5) && active(2, 9));

    // A volume changed with the arrows is undone into the control too.
    control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 4)->setValue(90);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(control<QAbstractSlider>(QString::fromLatin1(names::VsbVol), 4)->value(), 127);
    EXPECT_EQ(model().trackVol(4), 127);
}

// Ctrl+Z randomizes as it always did; the first time the key does, the
// window says where undo is, and only then: the menu entry and later keys
// say nothing.
TEST_F(DrumWindow, CtrlZRandomizeSaysOnceWhereUndoIs)
{
    auto hint = [this] { return m_window->findChild<QLabel *>(QStringLiteral("UndoHint")); };
    QAction *randomize = nullptr;
    for (QAction *a : m_window->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z))
            randomize = a;
    ASSERT_NE(randomize, nullptr);
    randomize->trigger();  // as from the menu
    EXPECT_TRUE(!hint() || !hint()->isVisible()) << "chosen from the menu, the user knows what it did";

    clickCell(2, 5);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_TRUE(hint()->text().contains(QStringLiteral("Alt+Backspace")));
    EXPECT_TRUE(hint()->text().contains(QStringLiteral("撤销")));
    const QRect shown = hint()->geometry();
    EXPECT_TRUE(m_window->rect().contains(shown));
    EXPECT_GE(shown.height(), hint()->heightForWidth(shown.width())) << "the whole text fits";

    QTest::keyClick(m_window.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_FALSE(hint()->isVisible()) << "undo was found";
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(hint()->isVisible()) << "said once";
}

TEST_F(DrumWindow, SongModeChainsPatternsAndReturnsWhenTheSongEnds)
{
    // Gives pattern 3 a hit on track 1 and pattern 1 a hit on track 2, both at step 0, so each
    // pass through a pattern sends exactly one hit.
    for (int pattern : {3, 1}) {
        control<QAbstractSlider>(QString::fromLatin1(names::VsbPtrnNo))->setValue(pattern);
        clickCell(pattern == 3 ? 0 : 1, 0);
    }
    // Starts at a value that no count can give, so the check at the end fails if the callback
    // never ran or left early.
    int hits = -1;
    bool stoppedByItself = false;
    // SongMode() blocks in its own event loop until the song window closes. The steps are
    // therefore queued beforehand and run inside that loop, once the window is open.
    QTimer::singleShot(0, [&] {
        auto *song = qobject_cast<FrmSong *>(QApplication::activeModalWidget());
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->windowTitle(), QStringLiteral("鼓点编辑器 - 声音模式"));
        auto *vsb = song->findChild<QAbstractSlider *>(QString::fromLatin1(names::VsbSongPtrn));
        for (int pattern : {3, 3, 1}) {
            vsb->setValue(pattern);
            QTest::mouseClick(song->findChild<QPushButton *>(QString::fromLatin1(names::CmdAdd)), Qt::LeftButton);
        }
        QTest::mouseClick(song->findChild<QPushButton *>(QString::fromLatin1(names::CmdSongRun)), Qt::LeftButton);
        // Cleared before time advances, so that only messages sent while the song plays are
        // counted.
        m_capture.clear();
        // Three patterns of 16 steps at 125 ms take 6000 ms. The extra second would show further
        // hits if the song did not stop at its end.
        m_timer.advance(48 * 125 + 1000);
        int n = 0;
        // The lowest byte of a message is its status. 0x99 is note-on for channel 10, so releases
        // are left out of the count.
        for (std::uint32_t m : m_capture.messages())
            n += (m & 0xff) == 0x99;
        hits = n;
        QCoreApplication::processEvents();
        stoppedByItself = !song->SongPlaying() && song->findChild<QPushButton *>(QString::fromLatin1(names::CmdSongRun))->isEnabled();
        // Ends the modal loop; without it SongMode() would not return and the test would hang.
        song->close();
    });
    m_window->SongMode();
    EXPECT_EQ(hits, 3) << "pattern 3 twice (track 1), then pattern 1 (track 2), then the end";
    EXPECT_TRUE(stoppedByItself);
    EXPECT_EQ(model().song().songEntry(2), 1);
}

// ------------------------------------------------------------------ start-up

namespace {
class NoTimer final : public StepTimerService {
public:
    int setEvent(int, Callback) override { return 0; }
    void killEvent(int) override {}
    bool setPeriod(int, int) override { return false; }
    bool restartPeriod(int, int) override { return false; }
    bool devCaps(int *, int *) override { return false; }
};
}  // namespace

TEST(DrumStart, ChecksInOrderThenShowsTheWindow)
{
    QTemporaryDir dir;
    qputenv("VELORIN_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
    setUpApplication();
    ManualStepTimer manual;
    NoTimer noTimer;

    // Each row breaks one condition and leaves the others in order, so the expected message can be
    // traced to a single check.
    const struct {
        const char *name;
        QStringList devices;
        bool lockHeldElsewhere;
        bool timerFails;
        bool defaultFails;
        Prompts::Icon icon;
        const char *caption;
        const char *text;
    } cases[] = {
        {"second instance", {QStringLiteral("Synth")}, true, false, false, Prompts::Icon::Information, "鼓点编辑器",
         "鼓点编辑器正在运行."},
        {"no output device", {}, false, false, false, Prompts::Icon::Critical, "鼓点编辑器 - 错误状态",
         "声音设备错误.\n\n鼓点编辑器没有启动。"},
        {"no timer", {QStringLiteral("Synth")}, false, true, false, Prompts::Icon::Critical, "鼓点编辑器 - 错误状态",
         "Unable to create high resolution timer.\n\n鼓点编辑器没有启动。"},
        {"default device refuses", {QStringLiteral("Synth")}, false, false, true, Prompts::Icon::Critical,
         "鼓点编辑器 - 错误状态", "鼓点编辑器 - 错误状态.\n\n鼓点编辑器没有启动。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CaptureMidi capture(c.devices);
        // -1 is the id of the default device. The device list still names a synth, so the check
        // for a missing device passes and only opening fails.
        if (c.defaultFails)
            capture.failingOpen.insert(-1);
        test::ScopedCapture scoped(capture);
        // The cast gives both branches one pointer type, which the conditional operator needs.
        setStepTimer(c.timerFails ? static_cast<StepTimerService *>(&noTimer) : &manual);
        RecordingPrompts prompts;
        // An earlier start in this process may still hold the instance lock. It has to be free so
        // that the other lock object can take it, or so that this start gets past that check.
        releaseInstanceLock();
        ProcessLock other(instanceLockPath());
        if (c.lockHeldElsewhere) {
            ASSERT_EQ(other.tryLock(), ProcessLock::State::Held);
        }

        const DrumLaunch launch = StartDrumMachine(prompts, QString());
        EXPECT_EQ(launch.window, nullptr);
        // Exactly one message shows that the start stops at the first failed check.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].icon, c.icon);
        EXPECT_EQ(prompts.messages[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(c.text));
        for (const MidiEvent &e : capture.events())
            EXPECT_NE(e.kind, MidiEvent::Short) << "nothing is sent when the start fails";
        // noTimer and manual are local to this test, so the timer setting must not keep pointing
        // at them.
        setStepTimer(nullptr);
    }

    // All well: the default device gets program change 0 on channel 10 and
    // the window shows a new song.
    CaptureMidi capture;
    test::ScopedCapture scoped(capture);
    setStepTimer(&manual);
    RecordingPrompts prompts;
    releaseInstanceLock();
    const DrumLaunch launch = StartDrumMachine(prompts, QString());
    FrmBeatCell *window = launch.window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
    // The device is opened first and then gets 0xC9: 0xC0 is program change and the low 9 means
    // channel 10. The program number in the next byte is 0.
    const std::vector<MidiEvent> want = {{MidiEvent::Open, -1, 0}, {MidiEvent::Short, -1, 0xC9}};
    EXPECT_EQ(capture.events(), want);
    EXPECT_TRUE(window->close());
    // Carries out deletions that would otherwise wait for an event loop, so the window is gone
    // while capture and manual still exist. The window pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(capture.events().back().kind, MidiEvent::Close);
    setStepTimer(nullptr);
    releaseInstanceLock();
}

TEST(DrumStart, NoSoundOutputIsExplainedOnceBesideTheDrumMessage)
{
    QTemporaryDir dir;
    qputenv("VELORIN_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
    setUpApplication();
    ManualStepTimer manual;
    setStepTimer(&manual);
    test::NoAudioMidi silent;
    test::ScopedCapture scoped(silent);
    // Whether the notice has been shown is remembered across starts, so an earlier test could
    // otherwise have used it up.
    SoundNotice::resetForTests();
    RecordingPrompts prompts;

    // The second attempt shows which message repeats. The lock is released before each one, or the
    // start could end at the running-instance check instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
        releaseInstanceLock();
        EXPECT_EQ(StartDrumMachine(prompts, QString()).window, nullptr);
    }
    // The explanation once, first; the drum machine's own message each time
    // (it did not start, and nothing claims the program ends).
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].caption, SoundNotice::caption());
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("--audio-file")));
    // The driver's own errors go into the details, apart from the explanation in the text.
    EXPECT_EQ(prompts.messages[0].details, test::NoAudioMidi::driverErrors());
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("鼓点编辑器 - 错误状态.\n\n鼓点编辑器没有启动。"));
    EXPECT_EQ(prompts.messages[2].text, prompts.messages[1].text);
    // The timer resolution has to be given back on the failure path too, after both attempts.
    EXPECT_EQ(manual.periodsBegun(), 0) << "nothing stays begun after a failed start";

    // Any other refusal is the drum machine's message alone.
    SoundNotice::resetForTests();
    CaptureMidi refusing;
    // This output exists but refuses to open, unlike one with no sound at all, so the explanation
    // must not appear although its flag has just been reset.
    refusing.failingOpen.insert(-1);
    test::ScopedCapture other(refusing);
    RecordingPrompts plain;
    releaseInstanceLock();
    EXPECT_EQ(StartDrumMachine(plain, QString()).window, nullptr);
    EXPECT_EQ(plain.messages.size(), 1u);
    EXPECT_FALSE(SoundNotice::wasShown());
    // Clears the process-wide timer and lock, so that tests running later do not meet objects from
    // this one.
    setStepTimer(nullptr);
    releaseInstanceLock();
}
