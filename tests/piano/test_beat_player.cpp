// The beat player on a manual clock into a capture device: the three styles
// step by step, section ends, requests, and the two windows' controls.

#include "piano/BeatPlayer.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;

namespace {

// Tests start from a loaded, silent player. load() starts the timer but no section, and SetUp
// clears the capture so that whatever opening and loading sent cannot be mistaken for beat notes.
class Beat : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse. The capture, the prompts
    // and the timer must stay above midi and beat, which are constructed from them.
    CaptureMidi capture;
    test::RecordingPrompts prompts;
    ManualStepTimer timer;
    PianoMidi midi{capture, prompts};
    BeatPlayer beat{midi, timer};

    void SetUp() override
    {
        ASSERT_TRUE(midi.open());
        beat.load();
        capture.clear();
    }

    // The notes struck by the next tick.
    std::vector<int> step()
    {
        capture.clear();
        // Advancing by the current interval fires one tick whichever style is selected: 170 ms for
        // Disco, 100 ms for 16 Beat. An empty result means a rest or a stopped player.
        timer.advance(beat.intervalMs());
        std::vector<int> notes;
        for (std::uint32_t m : capture.messages()) {
            // A message packs the status in the low byte, then the note, then the velocity. Note
            // 44 at velocity 127 is 0x7F2C99, so the shifts by 8 and 16 give back 44 and 127.
            EXPECT_EQ(m & 0xFF, 0x99u) << "only note-ons on the percussion channel";
            EXPECT_EQ((m >> 16) & 0xFF, 127u);
            notes.push_back(int((m >> 8) & 0xFF));
        }
        return notes;
    }
    // (section, step) the next tick plays.
    std::pair<int, int> at() const { return {beat.section(), beat.stepIndex()}; }
};

// Turns one step of the pattern text into the form step() returns: "44,35" becomes {44, 35}, in
// the same order.
std::vector<int> notesOf(const QString &stepText)
{
    std::vector<int> notes;
    // Splitting an empty string yields one empty item, which toInt() would turn into note 0. The
    // guard keeps a rest an empty list.
    if (!stepText.isEmpty())
        for (const QString &n : stepText.split(QLatin1Char(',')))
            notes.push_back(n.toInt());
    return notes;
}

}  // namespace

TEST(BeatStyleTable, StepCountsAsStored)
{
    // Rows are styles and columns are sections, in the order of the section constants from Intro
    // to Ending. Rock's row, for example, has an intro of 8 steps and an ending of 7.
    const int counts[BeatStyleCount][BeatSectionCount] = {{4, 4, 8, 4, 1}, {8, 16, 16, 8, 7}, {8, 8, 16, 8, 1}};
    const char *names[] = {"Disco", "Rock", "16 Beat"};
    const int stepMs[] = {170, 150, 100};
    for (int s = 0; s < BeatStyleCount; ++s) {
        EXPECT_EQ(beatStyles()[s].name, names[s]);
        EXPECT_EQ(beatStyles()[s].stepMs, stepMs[s]);
        for (int k = 0; k < BeatSectionCount; ++k)
            EXPECT_EQ(beatStyles()[s].sections[k].stepCount, counts[s][k]) << names[s] << " section " << k;
    }
    // Bars separate steps, and two bars in a row enclose a rest. The text has seven bars, so it
    // holds eight steps; the last bar adds a closing rest, which agrees with the 8 counted above.
    EXPECT_EQ(beatStyles()[1].pattern.section(QLatin1Char(';'), 0, 0), "44,35,55||44||44,40||44|");
}

TEST(BeatStyleTable, BadPatternsAreRefused)
{
    std::array<BeatSectionSteps, BeatSectionCount> out{};
    EXPECT_FALSE(parseBeatPattern(QStringLiteral("44;44;44;44"), out));        // four sections
    EXPECT_FALSE(parseBeatPattern(QStringLiteral("44;x;44;44;44"), out));
    EXPECT_FALSE(parseBeatPattern(QStringLiteral("44;44,;44;44;44"), out));    // empty note
    // A step may be empty although a note may not. "44|" is a hit and a rest, so two steps, and
    // the empty third section still counts as one step of rest.
    EXPECT_TRUE(parseBeatPattern(QStringLiteral("44|;|;;35,40;"), out));
    EXPECT_EQ(out[0].stepCount, 2);
    EXPECT_EQ(out[2].stepCount, 1);
    EXPECT_EQ(out[3].steps[0].noteCount, 2);
}

// Every style, every section: each tick strikes the stored step's notes in
// order, and the section ends after its last step.
TEST_F(Beat, EverySectionOfEveryStylePlaysItsStepsAsStored)
{
    for (int style = 0; style < BeatStyleCount; ++style) {
        const QStringList sections = beatStyles()[style].pattern.split(QLatin1Char(';'));
        for (int section = 0; section < BeatSectionCount; ++section) {
            // A style enters at its intro, so the other sections are reached by playing the intro
            // out with a request waiting.
            beat.startStyle(style);  // intro
            // Ask for the section at the intro's end (the ending for section 4,
            // the main pattern by itself for 1).
            if (section != MainPattern && section != Intro) {
                if (section == Ending)
                    beat.requestEnding();
                else
                    beat.control(section == Fill ? BeatCommand::Fill : BeatCommand::Pause);
            }
            // The section changes as soon as the last intro step has played, not on the following
            // tick. The loop therefore stops with step 0 of the wanted section still to come.
            if (section != Intro)
                while (beat.section() == Intro)
                    step();
            ASSERT_EQ(at(), std::make_pair(section, 0)) << "style " << style;
            const QStringList steps = sections[section].split(QLatin1Char('|'));
            for (int i = 0; i < steps.size(); ++i)
                EXPECT_EQ(step(), notesOf(steps[i])) << "style " << style << " section " << section << " step " << i;
            EXPECT_EQ(beat.stepIndex(), 0);
            // A section other than the ending leads into the main pattern, and the main pattern
            // leads back into itself. The ending leaves -1, which means stopped.
            EXPECT_EQ(beat.section(), section == Ending ? -1 : MainPattern) << "style " << style << " section " << section;
            // After the ending the player is already stopped, and a Stop sent then would stay
            // pending. Otherwise Stop waits for the main pattern to finish, up to 16 ticks in
            // Rock, before the next round begins.
            if (beat.section() >= 0) {
                beat.control(BeatCommand::Stop);
                while (beat.section() >= 0)
                    step();
            }
        }
    }
}

TEST_F(Beat, NothingPlaysAfterLoadAndTheTimerRunsAtDiscosInterval)
{
    EXPECT_TRUE(beat.isTimerRunning());
    EXPECT_EQ(beat.intervalMs(), 170);
    EXPECT_EQ(at(), std::make_pair(-1, 0));
    EXPECT_EQ(beat.pendingSection(), PendingNothing);
    // 2000 ms covers eleven ticks of 170 ms, so the silence comes from having no section to play
    // and not from a timer that has yet to fire.
    timer.advance(2000);
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(Beat, RockIntroEndsOnARestThenTheMainPatternLoops)
{
    beat.startStyle(1);
    EXPECT_EQ(beat.intervalMs(), 150);
    // The closing rest takes a tick like any other step, so the intro needs all eight ticks before
    // the main pattern is due.
    for (int i = 0; i < 8; ++i)
        step();
    EXPECT_EQ(at(), std::make_pair(int(MainPattern), 0));
    EXPECT_EQ(step(), (std::vector<int>{44, 35}));
    for (int i = 1; i < 16; ++i)
        step();
    EXPECT_EQ(at(), std::make_pair(int(MainPattern), 0));  // loops
}

TEST_F(Beat, StepsAreSentAtTheirScheduledTimes)
{
    beat.startStyle(2);
    // A single advance spans the ticks at 100, 200 and 300 ms with 50 ms left over. The due times
    // must be those of the ticks, not the 350 ms the clock ends on.
    timer.advance(350);
    const auto timed = capture.timedMessages();
    ASSERT_FALSE(timed.empty());
    // Taking the elapsed time off the present due time gives the clock's zero, which turns the
    // captured time points into plain milliseconds.
    const auto epoch = timer.dueTime(0) - std::chrono::milliseconds(timer.nowMs());
    std::vector<std::int64_t> at;
    for (const auto &t : timed) {
        EXPECT_TRUE(t.dueGiven);
        at.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(t.due - epoch).count());
    }
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(Beat, IndicatorWhileStoppedMakesTheNextStyleEndAfterItsIntro)
{
    // Unlike control(BeatCommand::Ending), this call starts nothing on a stopped player. The
    // request is kept, survives startStyle() and replaces the main pattern after the intro.
    beat.requestEnding();
    timer.advance(1000);
    EXPECT_TRUE(capture.messages().empty());
    beat.startStyle(0);
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(at(), std::make_pair(int(Ending), 0));
    EXPECT_EQ(step(), (std::vector<int>{44, 35, 55}));
    EXPECT_EQ(beat.section(), -1);
    EXPECT_TRUE(step().empty());
}

TEST_F(Beat, AStyleLabelWhilePlayingRestartsAtTheNewIntroAndInterval)
{
    beat.startStyle(0);
    step();
    step();
    beat.startStyle(2);
    EXPECT_EQ(beat.intervalMs(), 100);
    EXPECT_EQ(at(), std::make_pair(int(Intro), 0));
    capture.clear();
    // The new style waits one full interval of its own: nothing at 99 ms, the first hit at 100 ms.
    timer.advance(99);
    EXPECT_TRUE(capture.messages().empty());
    timer.advance(1);
    EXPECT_EQ(capture.messages(), (std::vector<std::uint32_t>{test::drumHit(44, 127)}));
}

struct ControlCase {
    const char *name;
    // Sent in order with no tick between them, so the expected state has to be reached by the
    // calls themselves.
    std::vector<BeatCommand> whileStopped;
    std::pair<int, int> after;  // section, pending
};

class BeatControlWhileStopped : public Beat, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(BeatControlWhileStopped, StartsAtOnceExceptStop)
{
    for (BeatCommand c : GetParam().whileStopped)
        beat.control(c);
    EXPECT_EQ(std::make_pair(beat.section(), beat.pendingSection()), GetParam().after);
    EXPECT_EQ(beat.stepIndex(), 0);
}

// Stop on a stopped player stays behind as PendingStop. The last case shows that a later Fill
// clears it, so the fill does not inherit a stop.
INSTANTIATE_TEST_SUITE_P(
    Beat, BeatControlWhileStopped,
    ::testing::Values(ControlCase{"F5", {BeatCommand::Intro}, {Intro, PendingNothing}},
                      ControlCase{"F6", {BeatCommand::Fill}, {Fill, PendingNothing}},
                      ControlCase{"F7", {BeatCommand::Pause}, {Pause, PendingNothing}},
                      ControlCase{"F8", {BeatCommand::Ending}, {Ending, PendingNothing}},
                      ControlCase{"F9", {BeatCommand::Stop}, {-1, PendingStop}},
                      ControlCase{"F9ThenF6", {BeatCommand::Stop, BeatCommand::Fill}, {Fill, PendingNothing}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Beat, FillWhileStoppedStartsTheFillThenMain)
{
    // No style has been started, so Disco, current since load(), supplies the fill of 8 steps.
    beat.control(BeatCommand::Fill);
    EXPECT_EQ(step(), (std::vector<int>{44, 35}));
    for (int i = 1; i < 8; ++i)
        step();
    EXPECT_EQ(at(), std::make_pair(int(MainPattern), 0));
}

TEST_F(Beat, EndingWhileStoppedPlaysItAndStops)
{
    beat.control(BeatCommand::Ending);
    EXPECT_EQ(step(), (std::vector<int>{44, 35, 55}));
    EXPECT_EQ(beat.section(), -1);
}

TEST_F(Beat, RequestsTakeEffectAtTheSectionEndAndTheLastWins)
{
    beat.control(BeatCommand::Intro);
    step();
    // There is one pending place, and a newer request overwrites the older one. The intro still
    // plays its four Disco steps, and the Pause sent last is what follows.
    beat.control(BeatCommand::Fill);
    beat.control(BeatCommand::Stop);
    beat.control(BeatCommand::Pause);
    EXPECT_EQ(beat.section(), Intro);
    step();
    step();
    EXPECT_EQ(beat.section(), Intro);
    step();
    EXPECT_EQ(at(), std::make_pair(int(Pause), 0));
    // Taking up a request empties the pending place; otherwise the pause would be asked for again
    // at its own end.
    EXPECT_EQ(beat.pendingSection(), PendingNothing);
    // Stop during play: the section finishes, then silence without an ending.
    beat.control(BeatCommand::Stop);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(step().empty());
    EXPECT_EQ(beat.section(), -1);
    EXPECT_TRUE(step().empty());
}

TEST_F(Beat, UnloadEndsTheTimer)
{
    beat.startStyle(0);
    beat.unload();
    EXPECT_FALSE(beat.isTimerRunning());
    // The player must give its timer back, not merely fall silent, since the timer is shared from
    // outside and may count other users.
    EXPECT_EQ(timer.activeCount(), 0);
    capture.clear();
    timer.advance(1000);
    EXPECT_TRUE(capture.messages().empty());
}
