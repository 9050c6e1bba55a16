// Chord, tempo and beat buttons, the dancer's sets and its slide-in,
// driven through the real window.

#include "form1_fixture.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"

using namespace velorin;
using namespace velorin::test;
using Messages = std::vector<std::uint32_t>;

namespace {

int countOn(const Messages &m, int channel)
{
    return int(std::count_if(m.begin(), m.end(), [channel](std::uint32_t x) { return (x & 0xff) == 0x90u + channel; }));
}
}  // namespace

TEST_F(StageWindow, ChordBeatAndTempoDriveTheirTimers)
{
    open();
    QTimer *chord = timer(StageNames::ChordTimer);
    QTimer *beat = timer(StageNames::BeatTimer);
    EXPECT_FALSE(chord->isActive());
    EXPECT_FALSE(beat->isActive());
    EXPECT_EQ(chord->interval(), 260);
    EXPECT_EQ(chord->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("no"));

    click(StageNames::MajorTonicFourFour);  // 4/4 major tonic
    EXPECT_EQ(capture.messages(), programChange(1, 24));
    EXPECT_TRUE(chord->isActive());
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("性质：4/4拍大调主和弦"));
    click(StageNames::MinorTonicFourFour);  // 4/4 minor tonic replaces it from its first tick
    click(StageNames::VolumeMiddle);    // volume 中: the voices play at 70 - 50
    capture.clear();
    tick(chord);
    EXPECT_EQ(capture.messages(), (Messages{noteOff(1, 36), noteOn(1, 9 + 36, 20)}));

    click(StageNames::TempoSlightlySlow);  // 稍慢: the chord step changes at once
    EXPECT_EQ(chord->interval(), 1000);
    EXPECT_TRUE(chord->isActive());

    capture.clear();
    click(StageNames::beat(3));  // beat 3: melodic tom, key 29 every tick
    EXPECT_EQ(capture.messages(), programChange(2, 117));
    EXPECT_TRUE(beat->isActive());
    EXPECT_EQ(beat->interval(), 1000);
    click(StageNames::TempoFastest);  // 极快: the beat follows at its next tick
    EXPECT_EQ(chord->interval(), 100);
    EXPECT_EQ(beat->interval(), 1000);
    capture.clear();
    tick(beat);
    EXPECT_EQ(capture.messages(), (Messages{noteOff(2, 36), noteOn(2, 29 + 36, 20)}));
    EXPECT_EQ(beat->interval(), 100);

    // Off buttons: each silences its own channel only.
    capture.clear();
    click(StageNames::ChordOff);
    EXPECT_FALSE(chord->isActive());
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("no"));
    Messages m = capture.messages();
    ASSERT_EQ(m.size(), 65u);
    EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](std::uint32_t x) { return (x & 0xff) == 0x81; }));
    capture.clear();
    click(StageNames::BeatOff);
    m = capture.messages();
    ASSERT_EQ(m.size(), 65u);
    EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](std::uint32_t x) { return (x & 0xff) == 0x82; }));
    EXPECT_TRUE(beat->isActive());  // keeps running, idle
    capture.clear();
    tick(beat, 3);
    tick(chord, 3);
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(StageWindow, RunningVoicesPlayOnTheirOwnChannels)
{
    open();
    click(StageNames::MajorTonicTwoFour);  // 2/4 major tonic: 12 19 24 28
    click(StageNames::beat(1));  // beat 1: key 11 every tick
    capture.clear();
    for (int i = 0; i < 4; ++i) {
        tick(timer(StageNames::BeatTimer));
        tick(timer(StageNames::ChordTimer));
        form->player().setRepeatAllowed(true);  // as the 100 ms repeat tick would
    }
    const Messages m = capture.messages();
    EXPECT_EQ(countOn(m, 1), 4);
    EXPECT_EQ(countOn(m, 2), 4);
    EXPECT_EQ(countOn(m, 0), 0);
}

TEST_F(StageWindow, DancerSetButtonsShowFrameZeroWithoutANote)
{
    open();
    auto *pic1 = form->findChild<DancerView *>(StageNames::Dancer);
    EXPECT_EQ(form->dancerSet(), 7);
    key(Qt::Key_W);
    EXPECT_EQ(pic1->set(), 7);
    EXPECT_EQ(pic1->frame(), 13);
    capture.clear();
    click(StageNames::character(5));
    EXPECT_EQ(form->dancerSet(), 5);
    EXPECT_EQ(pic1->set(), 5);
    EXPECT_EQ(pic1->frame(), 0);
    const QImage five = pic1->grab().toImage();
    click(StageNames::character(6));
    EXPECT_EQ(pic1->set(), 6);
    EXPECT_EQ(pic1->frame(), 0);
    EXPECT_NE(pic1->grab().toImage(), five);
    // the other characters only press
    for (int other : {1, 2, 3, 4, 7, 8, 9, 10})
        click(StageNames::character(other));
    EXPECT_EQ(form->dancerSet(), 6);
    EXPECT_EQ(pic1->frame(), 0);
    EXPECT_TRUE(capture.messages().empty());
    key(Qt::Key_E);
    EXPECT_EQ(pic1->set(), 6);
    EXPECT_EQ(pic1->frame(), 14);
}

TEST_F(StageWindow, CharacterButtonShowsItsPressedPicture)
{
    open();
    QWidget *button = child(StageNames::character(1));
    const QImage released = button->grab().toImage();
    QTest::mousePress(button, Qt::LeftButton);
    const QImage pressed = button->grab().toImage();
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_NE(pressed, released);
    EXPECT_EQ(button->grab().toImage(), released);
}

TEST_F(StageWindow, DancerSlidesInThenTakesTheKeys)
{
    open();
    QTimer *slide = timer(StageNames::SlideTimer);
    QWidget *pic1 = child(StageNames::Dancer);
    EXPECT_TRUE(slide->isActive());
    EXPECT_EQ(slide->interval(), StageLayout::SlideTickMs);
    const int start = pic1->y();
    tick(slide);
    EXPECT_EQ(pic1->y(), start - StageLayout::SlideStep);
    key(Qt::Key_Q);  // a key during the slide sounds and shows on the moving picture
    EXPECT_EQ(capture.messages().size(), 2u);
    EXPECT_EQ(form->findChild<DancerView *>(StageNames::Dancer)->frame(), 12);
    tick(slide, StageLayout::SlideDistance / StageLayout::SlideStep - 1);
    EXPECT_EQ(pic1->y(), start - StageLayout::SlideDistance);
    EXPECT_FALSE(slide->isActive());
    EXPECT_EQ(form->focusWidget(), pic1);
}

TEST_F(StageWindow, ClosingStopsEveryClockAndClosesTheDevice)
{
    open();
    click(StageNames::MajorTonicFourFour);
    click(StageNames::beat(1));
    click(StageNames::Record);
    QList<QPointer<QTimer>> timers;
    for (const char *name : {StageNames::ChordTimer, StageNames::BeatTimer, StageNames::RecordTimer})
        timers << QPointer<QTimer>(timer(name));
    bool allStopped = false;
    QObject::connect(form.data(), &Form1::closed, [&] {
        allStopped = std::all_of(timers.begin(), timers.end(), [](const QPointer<QTimer> &t) { return !t->isActive(); });
    });
    click(StageNames::CloseButton);
    EXPECT_TRUE(allStopped);
    EXPECT_EQ(capture.events().back().kind, MidiEvent::Close);
}
