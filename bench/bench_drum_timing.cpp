// Drum pattern playback timing: the sequencer on the real step timer against
// the same step routine driven by a QTimer on the window thread, both at once
// into capture devices. For each, the lateness of every step's first hit
// behind its slot on the ideal absolute schedule (Play + k * period),
// p50/p99/max, and the drift of the last step.
//
//   bench_drum_timing [--seconds N] [--tempo BPM] [--load] [--window-work MS]
//
// --seconds      how long to play (default 60)
// --load         one busy thread per core while measuring
// --window-work  the window thread also does MS ms of work every 16 ms, as painting would

#include "BenchSupport.h"

#include "drummachine/DrumMachine.h"
#include "sound/StepTimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace velorin;

namespace {

struct Options {
    int seconds = 60;
    int tempo = 120;
    bool load = false;
    int windowWorkMs = 0;
};

Options parse(int argc, char **argv)
{
    bench::Options args(argc, argv, "[--seconds N] [--tempo BPM] [--load] [--window-work MS]");
    Options o;
    o.seconds = std::max(1, args.number("--seconds", o.seconds));
    o.tempo = std::clamp(args.number("--tempo", o.tempo), DrumLeastTempo, DrumGreatestTempo);
    o.load = args.flag("--load");
    o.windowWorkMs = std::max(0, args.number("--window-work", o.windowWorkMs));
    args.done();
    return o;
}

// A device that stamps the first hit of every step (track 0's note-on)
// into preallocated storage, so the step routine's cost is what it is.
class StampDevice final : public MidiSystem {
public:
    explicit StampDevice(std::size_t capacity) : m_at(capacity) {}
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override
    {
        *name = QStringLiteral("Stamp");
        return MidiOk;
    }
    int open(int, MidiHandle *handle) override
    {
        *handle = 1;
        return MidiOk;
    }
    int sendShort(MidiHandle, std::uint32_t message) override
    {
        if ((message & 0xFFFF) == 0x99 + 35 * 256) {
            const int n = m_count.load(std::memory_order_relaxed);
            if (n < int(m_at.size())) {
                m_at[n] = Clock::now();
                m_count.store(n + 1, std::memory_order_release);
            }
        }
        return MidiOk;
    }
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int) override { return {}; }

    std::vector<Clock::time_point> stamps() const
    {
        return {m_at.begin(), m_at.begin() + m_count.load(std::memory_order_acquire)};
    }

private:
    std::vector<Clock::time_point> m_at;
    std::atomic<int> m_count{0};
};

// A timer service that never fires: the QTimer drives that model's step routine.
class IdleTimer final : public StepTimerService {
public:
    int setEvent(int, Callback) override { return 0; }
    void killEvent(int) override {}
    bool setPeriod(int, int) override { return false; }
    bool restartPeriod(int, int) override { return false; }
};

// Every track hits on every step: the most a step ever sends (32 messages).
void fillPattern(DrumMachine &m)
{
    for (int t = 0; t < DrumTrackCount; ++t)
        for (int s = 0; s < DrumStepsPerPattern; ++s)
            m.toggleCell(s, t);
}

using bench::ms;

void report(const char *name, Clock::time_point start, int periodMs, const std::vector<Clock::time_point> &at)
{
    if (at.empty()) {
        std::printf("%-28s no steps\n", name);
        return;
    }
    std::vector<double> late;
    late.reserve(at.size());
    for (std::size_t k = 0; k < at.size(); ++k)
        late.push_back(ms(at[k] - (start + std::chrono::milliseconds(periodMs * std::int64_t(k + 1)))));
    const double drift = late.back();
    std::printf("%-28s steps %6zu  lateness ms: p50 %7.3f  p99 %7.3f  max %7.3f  min %7.3f  drift at end %8.3f\n",
                name, at.size(), bench::percentile(late, 0.5), bench::percentile(late, 0.99),
                *std::max_element(late.begin(), late.end()), *std::min_element(late.begin(), late.end()), drift);
}

}  // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    QCoreApplication app(argc, argv);

    const int period = drumPeriodForTempo(o.tempo);
    const std::size_t capacity = std::size_t(o.seconds) * 1000 / period + 16;

    bench::CoreLoad load(o.load);

    // The step timer run.
    StampDevice timerDevice(capacity);
    RealStepTimer realTimer;
    auto timed = std::make_unique<DrumMachine>(timerDevice, realTimer);
    timed->sequencer().startDevice();
    timed->song().setTempo(o.tempo);
    fillPattern(*timed);

    // The window-thread run: the same step routine called by a QTimer.
    StampDevice windowDevice(capacity);
    IdleTimer idle;
    auto windowed = std::make_unique<DrumMachine>(windowDevice, idle);
    windowed->sequencer().startDevice();
    windowed->song().setTempo(o.tempo);
    fillPattern(*windowed);

    QTimer windowTimer;
    windowTimer.setTimerType(Qt::PreciseTimer);
    windowTimer.setInterval(period);
    QObject::connect(&windowTimer, &QTimer::timeout, [&windowed] { windowed->sequencer().patternStep(0); });
    QTimer painter;
    if (o.windowWorkMs > 0) {
        painter.setInterval(16);
        QObject::connect(&painter, &QTimer::timeout, [&o] {
            const auto until = Clock::now() + std::chrono::milliseconds(o.windowWorkMs);
            while (Clock::now() < until) {
            }
        });
        painter.start();
    }

    std::printf("drum pattern, tempo %d (%d ms steps), %d s, 16 hits per step, %s, window work %d ms / 16 ms\n",
                o.tempo, period, o.seconds, o.load ? "all cores loaded" : "idle", o.windowWorkMs);
    std::fflush(stdout);

    const Clock::time_point timerStart = Clock::now();
    timed->sequencer().playPattern();
    const Clock::time_point windowStart = Clock::now();
    windowTimer.start();
    QTimer::singleShot(o.seconds * 1000 + period / 2, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    timed->sequencer().stopPattern();
    windowTimer.stop();

    load.stop();

    report("step timer (sequencer)", timerStart, period, timerDevice.stamps());
    report("QTimer on window thread", windowStart, period, windowDevice.stamps());
    return 0;
}
