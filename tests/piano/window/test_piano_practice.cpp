// Practising a song on both rhythm piano windows: a chord lit on its keys,
// the song moving on only when the whole chord was played.

#include "piano/window/PianoViews.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "practice/window/PracticeWindow.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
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

}  // namespace
