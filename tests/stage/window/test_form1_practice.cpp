// Practising a song on the stage: the key to press lit, the song moving on
// the right key only, the accompaniment waiting with it.

#include "form1_fixture.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "practice/window/PracticeWindow.h"
#include "stage/KeyMap.h"
#include "stage/window/StageWidgets.h"
#include "sound/MidiInput.h"

namespace velorin {
namespace {

using test::StageWindow;

ScorePart part(const char *name, int program, std::vector<std::pair<int, int>> notes, int length = 1)
{
    ScorePart p;
    p.name = QString::fromUtf8(name);
    p.program = program;
    ScoreVoice voice;
    for (auto [onset, pitch] : notes)
        voice.notes.push_back({Beats(onset), Beats(length), pitch});
    p.voices.push_back(voice);
    return p;
}

// C D E in quarters over a bass C held for the bar, in C major at 120 bpm.
Score threeNotes()
{
    Score score;
    score.title = QStringLiteral("三个音");
    score.tempos = {{Beats(), 120}};
    score.keys = {{Beats(), 0, false}};
    score.parts.push_back(part("旋律", 0, {{0, 60}, {1, 62}, {2, 64}}));
    score.parts.push_back(part("低音", 32, {{0, 48}}, 4));
    score.normalise();
    return score;
}

class StagePractice : public StageWindow {
protected:
    KeyLight light(int key) { return child<KeyCap>(QStringLiteral("Picture1_%1").arg(key))->practiceLight(); }
    // The stage's keys reach the run through its ring; a tick takes them.
    void step()
    {
        steps.advance(PracticePlayer::TickMs);
        practice->frame();
    }
    int bassOffs() const
    {
        int offs = 0;
        for (std::uint32_t m : capture.messages()) {
            const bool off = (m & 0xF0u) == 0x80u || ((m & 0xF0u) == 0x90u && (m >> 16 & 0x7Fu) == 0);
            if (off && (m & 0x0Fu) >= 3 && (m >> 8 & 0x7Fu) == 48)
                ++offs;
        }
        return offs;
    }
    bool sent(std::uint32_t message) const
    {
        const auto all = capture.messages();
        return std::find(all.begin(), all.end(), message) != all.end();
    }
    void openPractice()
    {
        practice = form->openPractice();
        practice->setKeyClock([this] { return MidiClock::time_point(std::chrono::milliseconds(steps.nowMs())); });
    }
    PracticeWindow *practice = nullptr;
};

TEST_F(StagePractice, WaitModeLightsTheKeyAndMovesOnlyOnIt)
{
    open();
    openPractice();
    ASSERT_TRUE(practice->openScore(threeNotes()));
    // The stage takes the song's key: C, its first key playing C two octaves down.
    EXPECT_EQ(form->controls().keyName(), QStringLiteral("C"));
    ASSERT_EQ(form->player().BaseNote(), 36);
    practice->setMode(PracticeMode::Wait);
    practice->startStop();
    ASSERT_TRUE(practice->isRunning());
    step();

    // C is key 24 (A), D key 26 (D), the one after, fainter.
    EXPECT_EQ(light(24), KeyLight::Next);
    EXPECT_EQ(light(26), KeyLight::After);
    EXPECT_EQ(light(28), KeyLight::None);
    EXPECT_TRUE(practice->noticeText().contains(QStringLiteral("A"))) << practice->noticeText().toStdString();

    // A wrong key (S plays C#) flashes red and moves nothing.
    key(Qt::Key_S);
    step();
    EXPECT_EQ(practice->currentStep(), 0);
    EXPECT_EQ(light(25), KeyLight::Wrong);
    EXPECT_EQ(light(24), KeyLight::Next);

    key(Qt::Key_A);
    step();
    EXPECT_EQ(practice->currentStep(), 1);
    EXPECT_EQ(light(24), KeyLight::Right);
    EXPECT_EQ(light(26), KeyLight::Next);
    EXPECT_EQ(light(28), KeyLight::After);

    // The bass waits with the song: seconds later its bar has not ended.
    steps.advance(3000);
    practice->frame();
    EXPECT_EQ(practice->currentStep(), 1);
    EXPECT_EQ(bassOffs(), 0);

    key(Qt::Key_D);
    step();
    EXPECT_EQ(practice->currentStep(), 2);
    key(Qt::Key_G);
    step();
    EXPECT_EQ(practice->currentStep(), -1);
    steps.advance(3000);
    practice->frame();
    EXPECT_FALSE(practice->isRunning());
    EXPECT_GE(bassOffs(), 1);
    EXPECT_TRUE(practice->resultText().contains(QStringLiteral("75%"))) << practice->resultText().toStdString();
    for (int k = 0; k < 65; ++k)
        EXPECT_NE(light(k), KeyLight::Next) << k;
}

TEST_F(StagePractice, SaysWhenNotesLieBeyondTheKeys)
{
    open();
    openPractice();
    Score wide;
    wide.tempos = {{Beats(), 120}};
    wide.parts.push_back(part("旋律", 0, {{0, 24}, {1, 60}, {2, 100}}));
    wide.normalise();
    ASSERT_TRUE(practice->openScore(wide));
    EXPECT_TRUE(practice->noticeText().contains(QStringLiteral("1 个音"))) << practice->noticeText().toStdString();
}

TEST_F(StagePractice, TakesTheSongsKeySoTheDegreesMatchTheSheet)
{
    open();
    openPractice();
    Score inG = threeNotes();
    inG.keys = {{Beats(), 1, false}};
    inG.parts[0] = part("旋律", 0, {{0, 67}, {1, 69}});
    ASSERT_TRUE(practice->openScore(inG));
    EXPECT_EQ(form->controls().keyName(), QStringLiteral("G"));
    // G, the song's 1, falls on a key whose degree is 1.
    const int key = practice->song().steps().front().pitches.front() - form->player().BaseNote();
    EXPECT_EQ(KeyMap::jianpu(key), QStringLiteral("1"));
    practice->startStop();
    step();
    EXPECT_EQ(light(key), KeyLight::Next);
    EXPECT_EQ(light(key + 2), KeyLight::After);
}

TEST_F(StagePractice, AKeyChangeMidRunTakesTheSongAlong)
{
    open();
    openPractice();
    ASSERT_TRUE(practice->openScore(threeNotes()));
    practice->startStop();
    step();
    key(Qt::Key_A);  // C
    step();
    ASSERT_EQ(practice->currentStep(), 1);

    auto *sheet = practice->findChild<JianpuSheetView *>();
    ASSERT_NE(sheet, nullptr);
    auto degrees = [&] {
        std::vector<std::pair<int, int>> out;
        for (const JianpuBar &bar : sheet->sheet().parts.at(0).bars)
            for (const JianpuNote &note : bar.notes)
                out.push_back({note.degree, note.octave});
        return out;
    };
    const auto before = degrees();

    // Up to D: the song sounds a tone higher on the same keys, degree for degree.
    capture.clear();
    click("Label14");
    ASSERT_EQ(form->player().BaseNote(), 38);
    EXPECT_EQ(practice->shift(), 2);
    step();
    EXPECT_TRUE(sent(test::noteOff(4, 48))) << "the bass in the old key ends";
    EXPECT_EQ(sheet->sheet().key, 2) << "1=D";
    EXPECT_EQ(degrees(), before);
    EXPECT_EQ(light(26), KeyLight::Next);
    EXPECT_EQ(light(28), KeyLight::After);
    EXPECT_TRUE(practice->noticeText().contains(QStringLiteral("D"))) << practice->noticeText().toStdString();
    capture.clear();
    key(Qt::Key_D);  // key 26, now E: the song's D moved
    step();
    EXPECT_TRUE(sent(test::noteOn(0, 64, 127)));
    EXPECT_EQ(practice->currentStep(), 2);
    EXPECT_EQ(light(26), KeyLight::Right);

    key(Qt::Key_G);
    step();
    steps.advance(3000);
    practice->frame();
    EXPECT_FALSE(practice->isRunning());
    EXPECT_TRUE(practice->resultText().contains(QStringLiteral("100%"))) << practice->resultText().toStdString();

    // The next run starts in the key chosen.
    practice->startStop();
    step();
    EXPECT_EQ(practice->shift(), 0);
    EXPECT_EQ(practice->song().steps().front().pitches.front(), 62);
    EXPECT_EQ(light(24), KeyLight::Next);
}

TEST_F(StagePractice, AMidiKeyboardSoundsAtItsTouchAndIsJudged)
{
    open();
    openPractice();
    ASSERT_TRUE(practice->openScore(threeNotes()));
    click("Label31");  // volume 中, 70
    practice->startStop();
    step();
    capture.clear();
    const std::uint8_t press[] = {0x90, 60, 100};
    const std::uint8_t release[] = {0x80, 60, 0};
    midiInput().router().receive(press, 3);
    step();
    EXPECT_TRUE(sent(test::noteOn(0, 60, 55))) << "100 under 70 of 127";
    EXPECT_EQ(practice->currentStep(), 1);
    EXPECT_EQ(light(24), KeyLight::Right);
    midiInput().router().receive(release, 3);
    EXPECT_TRUE(sent(test::noteOff(0, 60)));
}

}  // namespace
}  // namespace velorin
