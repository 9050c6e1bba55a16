// Practising a song on both rhythm piano windows: a chord lit on its keys,
// the song moving on only when the whole chord was played; the song
// following a change of key, and going over with its run when the player
// switches windows.

#include "piano/window/PianoViews.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "practice/window/PracticeWindow.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// The chord C E G (48 52 55), then D (50), in C major.
Score chordThenNote()
{
    Score score;
    score.tempos = {{Beats(), 120}};
    score.keys = {{Beats(), 0, false}};
    ScorePart part;
    part.name = QStringLiteral("旋律");
    ScoreVoice voice;
    for (int pitch : {48, 52, 55})
        voice.notes.push_back({Beats(0), Beats(1), pitch});
    voice.notes.push_back({Beats(1), Beats(1), 50});
    part.voices.push_back(voice);
    score.parts.push_back(part);
    score.normalise();
    return score;
}

// The same in D major: D F# A, then E.
Score chordThenNoteInD()
{
    Score score = chordThenNote();
    score.keys = {{Beats(), 2, false}};
    for (ScoreNote &note : score.parts[0].voices[0].notes)
        note.pitch += 2;
    return score;
}

struct Keys {
    std::vector<int> chord;  // Qt keys that play C, E, G
    int d;                   // and D
};

class PianoPractice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::CaptureMidi capture;
    test::RecordingPrompts prompts;
    ManualStepTimer timer;
    PianoWindow::Devices devices{prompts, capture, timer, dir.filePath(QStringLiteral("config.dat"))};

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<PianoWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PianoMidi::setDeviceId(0);
    }
    static void tap(QWidget *w, int qtKey)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    static void click(QWidget *w, const char *name)
    {
        QTest::mouseClick(w->findChild<QWidget *>(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(8, 8));
    }
    // Channel 0 notes (the piano's own) started and not ended.
    std::set<int> pianoNotesSounding() const
    {
        std::set<int> on;
        for (std::uint32_t m : capture.messages()) {
            if ((m & 0x0Fu) != 0)
                continue;
            const int note = int(m >> 8 & 0x7Fu);
            if ((m & 0xF0u) == 0x90u && (m >> 16 & 0x7Fu) > 0)
                on.insert(note);
            else if ((m & 0xF0u) == 0x80u || (m & 0xF0u) == 0x90u)
                on.erase(note);
        }
        return on;
    }
    PracticeWindow *startOn(PianoWindow *w, const Score &score)
    {
        w->show();
        PracticeWindow *practice = w->openPractice();
        practice->setKeyClock([this] { return MidiClock::time_point(std::chrono::milliseconds(timer.nowMs())); });
        EXPECT_TRUE(practice->openScore(score));
        practice->setMode(PracticeMode::Wait);
        practice->startStop();
        return practice;
    }
    void step(PracticeWindow *practice)
    {
        timer.advance(PracticePlayer::TickMs);
        practice->frame();
    }

    template <class W> W *shownWindow()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<W *>(top); w && w->isVisible())
                return w;
        return nullptr;
    }

    // The chord played on one window, a wrong key held down as the player
    // switches, over to the other window and back to a third (the one
    // switched from then goes), the last note there.
    template <class From, class To, class LightFrom, class LightTo>
    void carriesTheRunOver(const Keys &from, int heldWrong, LightFrom lightFrom, LightTo lightTo)
    {
        auto *w = new From(devices);
        PracticeWindow *practice = startOn(w, chordThenNoteInD());
        ASSERT_EQ(w->piano().keyboard().baseKey(), 2);
        step(practice);
        for (int k : from.chord)
            tap(w, k);
        step(practice);
        ASSERT_EQ(practice->currentStep(), 1);
        QKeyEvent hold(QEvent::KeyPress, heldWrong, Qt::NoModifier);
        QApplication::sendEvent(w, &hold);
        step(practice);
        ASSERT_FALSE(pianoNotesSounding().empty());

        click(w, "Picture14");
        To *other = shownWindow<To>();
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(pianoNotesSounding().empty()) << "the held key ended with its window";
        EXPECT_EQ(other->practiceWindow(), practice);
        EXPECT_EQ(w->practiceWindow(), nullptr);
        EXPECT_EQ(practice->parentWidget(), other);
        EXPECT_TRUE(practice->isVisible());
        ASSERT_TRUE(practice->isRunning());
        EXPECT_EQ(practice->currentStep(), 1) << "where the run was";
        // The other window takes the song's key, so the same keys light.
        EXPECT_EQ(other->piano().keyboard().baseKey(), 2);
        EXPECT_EQ(practice->shift(), 0);
        step(practice);
        EXPECT_EQ(lightTo(other, 14), KeyLight::Next);
        EXPECT_EQ(lightFrom(w, 14), KeyLight::None) << "the old window's lights are out";

        const QPointer<PracticeWindow> alive(practice);
        click(other, "Picture14");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        From *third = shownWindow<From>();
        ASSERT_NE(third, nullptr);
        ASSERT_NE(third, w);
        ASSERT_TRUE(alive) << "it goes over, not down with the window switched from";
        EXPECT_EQ(third->practiceWindow(), practice);
        ASSERT_TRUE(practice->isRunning());
        step(practice);
        EXPECT_EQ(lightFrom(third, 14), KeyLight::Next);

        tap(third, from.d);
        timer.advance(2000);
        practice->frame();
        EXPECT_FALSE(practice->isRunning());
        // Results so far kept: four right, the wrong key held at the switch.
        EXPECT_TRUE(practice->resultText().contains(QStringLiteral("80%"))) << practice->resultText().toStdString();
        EXPECT_TRUE(pianoNotesSounding().empty());
        third->close();
    }

    template <class W, class Light>
    void playsTheChordWhole(const Keys &keys, Light light)
    {
        auto *w = new W(devices);
        w->show();
        PracticeWindow *practice = w->openPractice();
        practice->setKeyClock([this] { return MidiClock::time_point(std::chrono::milliseconds(timer.nowMs())); });
        ASSERT_TRUE(practice->openScore(chordThenNote()));
        practice->setMode(PracticeMode::Wait);
        practice->startStop();
        auto step = [&] {
            timer.advance(PracticePlayer::TickMs);
            practice->frame();
        };
        step();
        // Indices from note 36: the chord on 12, 16, 19; D after it on 14.
        for (int index : {12, 16, 19})
            EXPECT_EQ(light(w, index), KeyLight::Next) << index;
        EXPECT_EQ(light(w, 14), KeyLight::After);

        tap(w, keys.chord[0]);
        tap(w, keys.chord[2]);
        step();
        EXPECT_EQ(practice->currentStep(), 0);
        EXPECT_EQ(light(w, 16), KeyLight::Next);  // the key still missing

        tap(w, keys.chord[1]);
        step();
        EXPECT_EQ(practice->currentStep(), 1);
        timer.advance(PracticeKeyLights::FlashMs);
        step();
        EXPECT_EQ(light(w, 14), KeyLight::Next);
        EXPECT_EQ(light(w, 12), KeyLight::None);

        tap(w, keys.d);
        timer.advance(2000);
        practice->frame();
        EXPECT_FALSE(practice->isRunning());
        EXPECT_TRUE(practice->resultText().contains(QStringLiteral("100%"))) << practice->resultText().toStdString();
        w->close();
    }
};

TEST_F(PianoPractice, ChromaticWindowWaitsForTheWholeChord)
{
    playsTheChordWhole<frmPiano>({{Qt::Key_Q, Qt::Key_T, Qt::Key_I}, Qt::Key_E},
                                 [](frmPiano *w, int i) { return w->keyboardView()->practiceLight(i); });
}

TEST_F(PianoPractice, ScaleWindowWaitsForTheWholeChord)
{
    playsTheChordWhole<quanynFRM>({{Qt::Key_Q, Qt::Key_E, Qt::Key_T}, Qt::Key_W},
                                  [](quanynFRM *w, int i) { return w->keyboardView()->practiceLight(i); });
}

TEST_F(PianoPractice, SwitchingFromTheScaleWindowCarriesTheRunOver)
{
    carriesTheRunOver<quanynFRM, frmPiano>({{Qt::Key_Q, Qt::Key_E, Qt::Key_T}, Qt::Key_W}, Qt::Key_R,
                                           [](quanynFRM *w, int i) { return w->keyboardView()->practiceLight(i); },
                                           [](frmPiano *w, int i) { return w->keyboardView()->practiceLight(i); });
}

TEST_F(PianoPractice, SwitchingFromThePianoWindowCarriesTheRunOver)
{
    carriesTheRunOver<frmPiano, quanynFRM>({{Qt::Key_Q, Qt::Key_T, Qt::Key_I}, Qt::Key_E}, Qt::Key_R,
                                           [](frmPiano *w, int i) { return w->keyboardView()->practiceLight(i); },
                                           [](quanynFRM *w, int i) { return w->keyboardView()->practiceLight(i); });
}

TEST_F(PianoPractice, TheSongFollowsABaseKeyChosenMidRun)
{
    auto *w = new quanynFRM(devices);
    PracticeWindow *practice = startOn(w, chordThenNote());
    step(practice);
    for (int k : {Qt::Key_Q, Qt::Key_E, Qt::Key_T})
        tap(w, k);
    step(practice);
    ASSERT_EQ(practice->currentStep(), 1);
    tap(w, Qt::Key_F3);  // base key D
    ASSERT_EQ(w->piano().keyboard().baseKey(), 2);
    EXPECT_EQ(practice->shift(), 2);
    step(practice);
    EXPECT_EQ(w->keyboardView()->practiceLight(14), KeyLight::Next);
    tap(w, Qt::Key_W);  // degree 2, now E
    timer.advance(2000);
    practice->frame();
    EXPECT_FALSE(practice->isRunning());
    EXPECT_TRUE(practice->resultText().contains(QStringLiteral("100%"))) << practice->resultText().toStdString();
    w->close();
}

}  // namespace
