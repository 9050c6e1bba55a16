// Practice timing, in two figures.
// 1. Key to judgement: a wait-mode run on the real step timer; each key is
//    the expected one, pressed after an irregular pause; the figure is the
//    time from press() to the moment the window thread, polling as fast as
//    it can, sees the key judged and the next key to light. (The windows
//    poll on their frame timer, so add up to one frame for what shows.)
// 2. A dense song's tick: the run's advance() over a 16-part song with a
//    note on every part every sixteenth at 180 bpm, tick by tick in play
//    along, as the timer thread runs it: microseconds per tick.
// Options: --keys N (default 200), --load (every core busy).

#include "BenchSupport.h"
#include "practice/PracticePlayer.h"
#include "sound/StepTimer.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using velorin::Beats;

// A device that takes every message and keeps none.
class NullMidi : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override
    {
        *name = QStringLiteral("Null");
        return 0;
    }
    int open(int, velorin::MidiHandle *handle) override
    {
        *handle = 1;
        return 0;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return 0; }
    int reset(velorin::MidiHandle) override { return 0; }
    int close(velorin::MidiHandle) override { return 0; }
    QString errorText(int) override { return {}; }
};

velorin::Score song(int parts, int sixteenths, double bpm)
{
    velorin::Score score;
    score.tempos = {{Beats(), bpm}};
    for (int p = 0; p < parts; ++p) {
        velorin::ScorePart part;
        part.name = QStringLiteral("声部 %1").arg(p + 1);
        velorin::ScoreVoice voice;
        for (int k = 0; k < sixteenths; ++k)
            voice.notes.push_back({Beats(k, 4), Beats(1, 4), 48 + (p * 5 + k * 7) % 36});
        part.voices.push_back(voice);
        score.parts.push_back(part);
    }
    score.normalise();
    return score;
}

void report(const char *what, const std::vector<double> &values, const char *unit)
{
    std::printf("%-34s n=%zu  p50 %.3f  p99 %.3f  max %.3f %s\n", what, values.size(), bench::percentile(values, 0.5),
                bench::percentile(values, 0.99), bench::percentile(values, 1.0), unit);
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--keys N] [--load]");
    const int keys = options.number("--keys", 200);
    const bool load = options.flag("--load");
    options.done();
    bench::CoreLoad busy(load);

    NullMidi midi;
    velorin::RealStepTimer timer;
    {
        const velorin::PracticeSong practice(song(2, keys + 1, 120), 0);
        velorin::PracticePlayer player(midi, timer);
        player.openDevice(velorin::MidiDefaultDevice);
        velorin::PracticeSettings settings;
        player.start(practice, settings);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(20, 60);
        std::vector<double> figures;
        for (int k = 0; k < keys; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            player.takeEvents();
            const int step = player.currentStep();
            const auto pressed = Clock::now();
            player.press(practice.steps()[std::size_t(step)].pitches.front(), pressed);
            bool judged = false;
            while (!judged || player.currentStep() == step) {
                for (const velorin::PracticeEvent &e : player.takeEvents())
                    judged = judged || e.kind == velorin::PracticeEvent::Judged;
                std::this_thread::yield();
            }
            figures.push_back(bench::ms(Clock::now() - pressed));
        }
        player.stop();
        report("key to judged and next key lit", figures, "ms");
    }

    {
        const velorin::PracticeSong dense(song(16, 16 * 64, 180), 0);
        velorin::PracticeSettings settings;
        settings.mode = velorin::PracticeMode::PlayAlong;
        velorin::PracticeRun run(dense, settings);
        struct Quiet : velorin::PracticeOutput {
            void send(std::uint32_t, double) override { }
            void judged(const velorin::NoteResult &) override { }
            void stepChanged(int) override { }
            void passEnded(const velorin::RunSummary &) override { }
            void ended() override { }
        } out;
        run.start(0, out);
        std::vector<double> ticks;
        for (double now = velorin::PracticePlayer::TickMs; run.isRunning();
             now += velorin::PracticePlayer::TickMs) {
            const auto before = Clock::now();
            run.advance(now, out);
            ticks.push_back(1000 * bench::ms(Clock::now() - before));
        }
        report("dense song, one tick (16 parts)", ticks, "us");
    }
    return 0;
}
