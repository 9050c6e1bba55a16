// Beat step lateness against the ideal schedule: the piano's beat plays
// "Rock" (150 ms steps) on the step timer while the piano window keeps
// painting (its 65 key legends switched on and off, one at a time, over and
// over), and beside it a 150 ms QTimer on the same busy window thread is
// timed the same way. Lateness is when a step's first note reached the
// device minus start + k * 150 ms.
//
//   bench_piano_beat [--seconds 120]

#include "BenchSupport.h"
#include "piano/window/frmPiano.h"
#include "sound/StepTimer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when each beat step's first note arrives (on the timer thread:
// preallocated, no lock).
class StampingMidi : public velorin::MidiSystem {
public:
    static constexpr int Capacity = 1 << 16;
    StampingMidi() : m_arrived(Capacity), m_due(Capacity) {}
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override
    {
        *name = QStringLiteral("Stamp");
        return 0;
    }
    int open(int, velorin::MidiHandle *handle) override
    {
        *handle = 1;
        return 0;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return 0; }
    int sendShortAt(velorin::MidiHandle, std::uint32_t message, velorin::MidiClock::time_point due) override
    {
        const auto now = Clock::now();
        if ((message & 0xff) != 0x99)
            return 0;
        const int n = m_count.load(std::memory_order_relaxed);
        if (n > 0 && m_due[size_t(n - 1)] == due)
            return 0;  // a later note of the same step
        if (n < Capacity) {
            m_arrived[size_t(n)] = now;
            m_due[size_t(n)] = due;
            m_count.store(n + 1, std::memory_order_release);
        }
        return 0;
    }
    int reset(velorin::MidiHandle) override { return 0; }
    int close(velorin::MidiHandle) override { return 0; }
    QString errorText(int code) override { return QStringLiteral("error %1").arg(code); }

    int count() const { return m_count.load(std::memory_order_acquire); }
    Clock::time_point arrived(int i) const { return m_arrived[size_t(i)]; }
    Clock::time_point due(int i) const { return m_due[size_t(i)]; }

private:
    std::vector<Clock::time_point> m_arrived, m_due;
    std::atomic<int> m_count{0};
};

void report(const char *what, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-40s no samples\n", what);
        return;
    }
    std::printf("%-40s n=%zu  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", what, ms.size(),
                bench::percentile(ms, 0.5), bench::percentile(ms, 0.99), bench::percentile(ms, 1.0));
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELORIN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    int seconds = 120;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));

    StampingMidi device;
    bench::QuietPrompts prompts;
    const velorin::PianoWindow::Devices devices{prompts, device, velorin::stepTimer(),
                                                QDir(home.path()).filePath(QStringLiteral("config.dat"))};
    auto *window = new velorin::frmPiano(devices);
    window->show();
    QCoreApplication::processEvents();

    constexpr int StepMs = 150;
    std::vector<double> qtimerLate, qtimerGap;
    qtimerLate.reserve(size_t(seconds) * 1000 / StepMs + 16);
    qtimerGap.reserve(size_t(seconds) * 1000 / StepMs + 16);
    Clock::time_point qtimerLast;
    QTimer qtimer;
    qtimer.setTimerType(Qt::PreciseTimer);
    qtimer.setInterval(StepMs);
    Clock::time_point qtimerStart;
    long long qtimerTicks = 0;
    QObject::connect(&qtimer, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        if (qtimerTicks > 0)
            qtimerGap.push_back(std::chrono::duration<double, std::milli>(now - qtimerLast).count() - StepMs);
        qtimerLast = now;
        ++qtimerTicks;
        const auto ideal = qtimerStart + std::chrono::milliseconds(StepMs * qtimerTicks);
        qtimerLate.push_back(std::chrono::duration<double, std::milli>(Clock::now() - ideal).count());
    });

    window->piano().beat().startStyle(1);  // Rock
    qtimerStart = Clock::now();
    qtimer.start();
    const auto beatStart = qtimerStart;

    QElapsedTimer elapsed;
    elapsed.start();
    bool shown = false;
    while (elapsed.elapsed() < seconds * 1000LL) {
        shown = !shown;
        window->setLegendsShown(shown);  // paints between legends, as the window does
        QCoreApplication::processEvents();
    }
    qtimer.stop();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The beat: each step's arrival against the step timer's own grid, and
    // that grid against the ideal one from the start.
    std::vector<double> beatLate, gridDrift;
    for (int i = 0; i < device.count(); ++i) {
        beatLate.push_back(std::chrono::duration<double, std::milli>(device.arrived(i) - device.due(i)).count());
        const double sinceStart = std::chrono::duration<double, std::milli>(device.due(i) - beatStart).count();
        const double k = std::round(sinceStart / StepMs);
        gridDrift.push_back(sinceStart - k * StepMs);
    }
    std::printf("Rock (150 ms) for %d s, window painting legends throughout\n", seconds);
    report("beat on the step timer: arrival - due", beatLate);
    report("beat due times - ideal grid (offset)", gridDrift);
    // A QTimer neither keeps to a grid nor makes up a late tick: lateness
    // against the ideal schedule adds up; the gap is each tick against the last.
    report("QTimer on the window thread: late", qtimerLate);
    report("QTimer: tick gap - 150 ms", qtimerGap);
    std::printf("QTimer ticks %lld of %d due\n", qtimerTicks, seconds * 1000 / StepMs);
    return 0;
}
