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
Messages onChannel(const Messages &m, int channel)
{
    Messages out;
    std::copy_if(m.begin(), m.end(), std::back_inserter(out), [channel](std::uint32_t x) { return (x & 0x0f) == std::uint32_t(channel); });
    return out;
}

// The chord's Timer2 and the beat's Timer8 are step timers of the manual clock.
class Voices : public StageWindow {
protected:
    Accompaniment &acc() { return form->accompaniment(); }
    bool chordRuns() { return acc().chordTimerRunning() && steps.isActive(acc().chordTimerId()); }
    bool beatRuns() { return acc().beatTimerRunning() && steps.isActive(acc().beatTimerId()); }
    // A voice's step time; a running timer fires at exactly that period.
    int chordMs()
    {
        if (acc().chordTimerRunning()) {
            EXPECT_EQ(steps.periodMs(acc().chordTimerId()), acc().chordIntervalMs());
        }
        return acc().chordIntervalMs();
    }
    int beatMs()
    {
        if (acc().beatTimerRunning()) {
            EXPECT_EQ(steps.periodMs(acc().beatTimerId()), acc().beatIntervalMs());
        }
        return acc().beatIntervalMs();
    }
    // The clock moves by that voice's step time, times times (the other voice
    // steps too where it falls due).
    void chordSteps(int times = 1) { steps.advance(std::int64_t(chordMs()) * times); }
    void beatSteps(int times = 1) { steps.advance(std::int64_t(beatMs()) * times); }
};

}  // namespace

TEST_F(Voices, ChordBeatAndTempoDriveTheirTimers)
{
    open();
    EXPECT_FALSE(chordRuns());
    EXPECT_FALSE(beatRuns());
    EXPECT_EQ(chordMs(), 260);
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("no"));

    click(StageNames::MajorTonicFourFour);  // 4/4 major tonic
    EXPECT_EQ(capture.messages(), programChange(1, 24));
    EXPECT_TRUE(chordRuns());
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("性质：4/4拍大调主和弦"));
    click(StageNames::MinorTonicFourFour);  // 4/4 minor tonic replaces it from its first tick
    click(StageNames::VolumeMiddle);    // volume 中: the voices play at 70 - 50
    capture.clear();
    chordSteps();
    EXPECT_EQ(capture.messages(), (Messages{noteOff(1, 36), noteOn(1, 9 + 36, 20)}));
    // Sent due at the step's place on the grid, for the synth to sound it there.
    for (const TimedMessage &m : capture.timedMessages()) {
        EXPECT_TRUE(m.dueGiven);
        EXPECT_EQ(m.due, MidiClock::time_point(std::chrono::milliseconds(steps.nowMs())));
    }

    click(StageNames::TempoSlightlySlow);  // 稍慢: the chord step changes at once
    EXPECT_EQ(chordMs(), 1000);
    EXPECT_TRUE(chordRuns());

    capture.clear();
    click(StageNames::beat(3));  // beat 3: melodic tom, key 29 every tick
    EXPECT_EQ(capture.messages(), programChange(2, 117));
    EXPECT_TRUE(beatRuns());
    EXPECT_EQ(beatMs(), 1000);
    click(StageNames::TempoFastest);  // 极快: the beat follows at its next tick
    EXPECT_EQ(chordMs(), 100);
    EXPECT_EQ(beatMs(), 1000);
    capture.clear();
    beatSteps();  // the chord steps on meanwhile on channel 1
    EXPECT_EQ(onChannel(capture.messages(), 2), (Messages{noteOff(2, 36), noteOn(2, 29 + 36, 20)}));
    EXPECT_EQ(beatMs(), 100);

    // Off buttons: each silences its own channel only.
    capture.clear();
    click(StageNames::ChordOff);
    EXPECT_FALSE(chordRuns());
    EXPECT_EQ(text(StageNames::ChordLabel), QStringLiteral("no"));
    Messages m = capture.messages();
    ASSERT_EQ(m.size(), 65u);
    EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](std::uint32_t x) { return (x & 0xff) == 0x81; }));
    capture.clear();
    click(StageNames::BeatOff);
    m = capture.messages();
    ASSERT_EQ(m.size(), 65u);
    EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](std::uint32_t x) { return (x & 0xff) == 0x82; }));
    EXPECT_TRUE(beatRuns());  // keeps running, idle
    capture.clear();
    beatSteps(3);
    chordSteps(3);
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(Voices, RunningVoicesPlayOnTheirOwnChannels)
{
    open();
    click(StageNames::beat(1));  // beat 1: key 11 every tick
    steps.advance(130);  // the chord's steps fall halfway between the beat's
    click(StageNames::MajorTonicTwoFour);  // 2/4 major tonic: 12 19 24 28
    capture.clear();
    for (int i = 0; i < 4; ++i) {
        steps.advance(130);  // a beat step
        steps.advance(130);  // a chord step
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
    EXPECT_EQ(steps.activeCount(), 2);
    QList<QPointer<QTimer>> timers;
    for (const char *name : {StageNames::RecordTimer})
        timers << QPointer<QTimer>(timer(name));
    bool allStopped = false;
    QObject::connect(form.data(), &Form1::closed, [&] {
        allStopped = std::all_of(timers.begin(), timers.end(), [](const QPointer<QTimer> &t) { return !t->isActive(); })
                     && steps.activeCount() == 0;
    });
    click(StageNames::CloseButton);
    EXPECT_TRUE(allStopped);
    EXPECT_EQ(capture.events().back().kind, MidiEvent::Close);
    // No step of the voices reaches the closed device.
    const std::size_t events = capture.events().size();
    steps.advance(5000);
    EXPECT_EQ(capture.events().size(), events);
}
