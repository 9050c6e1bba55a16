// Times a practice run through the windows: bench_practice_window [--steps N].
// The stage (offscreen, a silent MIDI system, a manual step timer) plays a
// dense song in wait mode: for each step, from the key event sent to the
// stage to the run's judgement taken by the practice window and the next
// key lit (the tick that takes the key, then the window's frame); and the
// redraw of the stage's keys and the practice window's sheet that follows.
// Then the stage's key changed mid-run, back and forth: from the click to
// the song moved, its sheet written anew and the keys lit.

#include "BenchSupport.h"
#include "practice/window/PracticeWindow.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"
#include "stage/window/StageWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

class SilentMidi final : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override
    {
        *name = QStringLiteral("Silent");
        return velorin::MidiOk;
    }
    int open(int, velorin::MidiHandle *handle) override
    {
        *handle = 1;
        return velorin::MidiOk;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return velorin::MidiOk; }
    int reset(velorin::MidiHandle) override { return velorin::MidiOk; }
    int close(velorin::MidiHandle) override { return velorin::MidiOk; }
    QString errorText(int) override { return {}; }
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv, "[--steps N]");
    const int stepCount = std::max(8, options.number("--steps", 400));
    options.done();

    SilentMidi midi;
    velorin::setMidiSystem(&midi);
    velorin::ManualStepTimer steps;
    velorin::setStepTimer(&steps);
    bench::QuietPrompts prompts;
    auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    QTimer *repeat = form->findChild<QTimer *>(QStringLiteral("Timer1"));
    repeat->stop();
    QWidget *stage = form->findChild<QWidget *>(QStringLiteral("Pic1"));

    // Sixteenths at 120 bpm over C D E F G, with a chord of four in the
    // accompaniment on every beat.
    const int pitches[] = {60, 62, 64, 65, 67};
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_D, Qt::Key_G, Qt::Key_H, Qt::Key_K};
    velorin::Score score;
    score.tempos = {{velorin::Beats(), 120}};
    score.keys = {{velorin::Beats(), 0, false}};
    velorin::ScorePart melody, chords;
    velorin::ScoreVoice tune, low;
    for (int i = 0; i < stepCount; ++i)
        tune.notes.push_back({velorin::Beats(i, 4), velorin::Beats(1, 4), pitches[i % 5]});
    for (int b = 0; b < stepCount / 4; ++b)
        for (int p : {48, 52, 55, 59})
            low.notes.push_back({velorin::Beats(b), velorin::Beats(1), p});
    melody.voices = {tune};
    chords.voices = {low};
    score.parts = {melody, chords};
    score.normalise();

    velorin::PracticeWindow *practice = form->openPractice();
    practice->setKeyClock([&] { return velorin::MidiClock::time_point(std::chrono::milliseconds(steps.nowMs())); });
    practice->openScore(score);
    practice->setMode(velorin::PracticeMode::Wait);
    practice->startStop();
    steps.advance(velorin::PracticePlayer::TickMs);
    practice->frame();

    std::vector<double> toLit, redraw;
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < stepCount - 1; ++i) {
        QMetaObject::invokeMethod(repeat, "timeout");  // a key may sound again
        const auto t0 = Clock::now();
        QKeyEvent press(QEvent::KeyPress, keys[i % 5], Qt::NoModifier);
        QApplication::sendEvent(stage, &press);
        steps.advance(velorin::PracticePlayer::TickMs);
        practice->frame();
        const auto t1 = Clock::now();
        if (practice->currentStep() != i + 1) {
            std::fprintf(stderr, "step %d: the song did not move on\n", i);
            return 1;
        }
        form->grab(QRect(0, 460, 600, 110));  // the keys
        practice->grab();
        const auto t2 = Clock::now();
        toLit.push_back(bench::ms(t1 - t0));
        redraw.push_back(bench::ms(t2 - t1));
    }
    std::printf("path: key event to the stage -> run's tick -> practice frame (judged, next key lit); then the\n"
                "      stage keys and the practice window drawn (offscreen raster)\n");
    std::printf("steps %d\n", stepCount - 1);
    for (auto [name, v] : {std::pair{"key to judged and lit (ms)", &toLit}, std::pair{"redraw (ms)", &redraw}})
        std::printf("%-28s p50 %.3f  p99 %.3f  max %.3f\n", name, bench::percentile(*v, 0.5), bench::percentile(*v, 0.99),
                    *std::max_element(v->begin(), v->end()));

    std::vector<double> keyChange;
    const char *choices[] = {"Label14", "Label12"};  // D, then C again
    for (int i = 0; i < 40; ++i) {
        QObject *choice = form->findChild<QObject *>(QString::fromLatin1(choices[i % 2]));
        const auto t0 = Clock::now();
        QMetaObject::invokeMethod(choice, "clicked");
        steps.advance(velorin::PracticePlayer::TickMs);
        practice->frame();
        keyChange.push_back(bench::ms(Clock::now() - t0));
        if (practice->shift() != (i % 2 == 0 ? 2 : 0)) {
            std::fprintf(stderr, "key change %d: the song did not follow\n", i);
            return 1;
        }
    }
    std::printf("path: a key choice clicked mid-run -> song moved, sheet rewritten (%d bars) -> run's tick -> frame\n",
                stepCount / 16);
    std::printf("%-28s p50 %.3f  p99 %.3f  max %.3f\n", "key change (ms)", bench::percentile(keyChange, 0.5),
                bench::percentile(keyChange, 0.99), *std::max_element(keyChange.begin(), keyChange.end()));

    practice->startStop();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velorin::setStepTimer(nullptr);
    velorin::setMidiSystem(nullptr);
    return 0;
}
