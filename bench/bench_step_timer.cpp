// Step timer against a precise QTimer on the window thread: lateness of each
// tick behind its slot on the ideal grid (start + g * period), how many slots
// no tick landed in, and the drift at the end (the last tick behind
// start + ticks * period, which counts skipped slots as well as lateness).
//
//   bench_step_timer [--ticks N] [--period MS] [--load] [--window-work MS] [--sequential]
//
// --load          one busy thread per core while measuring
// --window-work   the window thread also does MS ms of work every 16 ms, as painting would
// --sequential    measure the step timer first, then the QTimer (default: both at once,
//                 so they share the same load)

#include "BenchSupport.h"
#include "GridSlots.h"

#include "sound/StepTimer.h"

#include <QApplication>
#include <QTimer>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int ticks = 2000;
    int periodMs = 10;
    bool load = false;
    int windowWorkMs = 0;
    bool sequential = false;
};

Options parse(int argc, char **argv)
{
    bench::Options args(argc, argv, "[--ticks N] [--period MS] [--load] [--window-work MS] [--sequential]");
    Options o;
    o.ticks = std::max(1, args.number("--ticks", o.ticks));
    o.periodMs = std::max(1, args.number("--period", o.periodMs));
    o.load = args.flag("--load");
    o.windowWorkMs = std::max(0, args.number("--window-work", o.windowWorkMs));
    o.sequential = args.flag("--sequential");
    args.done();
    return o;
}

// Tick times of one timer, filled without allocating.
struct Run {
    explicit Run(const char *runName) : name(runName) {}
    const char *name;
    std::vector<Clock::time_point> at;
    std::atomic<int> count{0};
    Clock::time_point start;
    std::atomic<bool> done{false};
};

void spin(std::chrono::milliseconds work)
{
    const auto end = Clock::now() + work;
    while (Clock::now() < end) {
    }
}

void report(const Run &run, int periodMs)
{
    const int n = run.count.load();
    if (n == 0) {
        std::printf("%-22s no ticks\n", run.name);
        return;
    }
    // Each tick is measured against its slot on the grid start + g * period
    // (see GridSlots.h); slots no tick belongs to are counted as skipped.
    const double period = periodMs * 1000.0;
    std::vector<double> times;
    for (int k = 0; k < n; ++k)
        times.push_back(std::chrono::duration<double, std::micro>(run.at[k] - run.start).count());
    const std::vector<long> slotOf = bench::gridSlots(times, period);
    std::vector<double> late;
    for (int k = 0; k < n; ++k)
        late.push_back(times[k] - double(slotOf[k]) * period);
    const long slot = slotOf.back();
    const double end = std::chrono::duration<double, std::micro>(run.at[n - 1] - run.start).count();
    std::printf("%-22s %6d %9.0f %9.0f %9.0f %8ld %11.2f\n", run.name, n, bench::percentile(late, 0.50),
                bench::percentile(late, 0.99), *std::max_element(late.begin(), late.end()), slot - n,
                (end - n * period) / 1000.0);
}

}  // namespace

int main(int argc, char **argv)
{
    const Options opt = parse(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    bench::CoreLoad load(opt.load);
    QTimer windowWork;
    if (opt.windowWorkMs > 0) {
        QObject::connect(&windowWork, &QTimer::timeout, [&] { spin(std::chrono::milliseconds(opt.windowWorkMs)); });
        windowWork.start(16);
    }

    velorin::RealStepTimer service;
    Run step{"step timer"};
    Run qt{"QTimer (PreciseTimer)"};
    step.at.resize(opt.ticks);
    qt.at.resize(opt.ticks);
    std::atomic<int> stepPolicy{-1};

    auto startStep = [&] {
        step.start = Clock::now();
        const int id = service.setEvent(opt.periodMs, [&](int own) {
            const int k = step.count.load();
            step.at[k] = Clock::now();
            step.count.store(k + 1);
            if (k == 0) {
                int policy = 0;
                sched_param param{};
                pthread_getschedparam(pthread_self(), &policy, &param);
                stepPolicy = policy;
            }
            if (k + 1 == opt.ticks) {
                service.killEvent(own);
                step.done = true;
            }
        });
        if (id == 0) {
            std::fprintf(stderr, "the step timer did not start\n");
            std::exit(1);
        }
    };

    QTimer qtimer;
    qtimer.setTimerType(Qt::PreciseTimer);
    qtimer.setInterval(opt.periodMs);
    QObject::connect(&qtimer, &QTimer::timeout, [&] {
        const int k = qt.count.load();
        qt.at[k] = Clock::now();
        qt.count.store(k + 1);
        if (k + 1 == opt.ticks) {
            qtimer.stop();
            qt.done = true;
        }
    });
    auto startQt = [&] {
        qt.start = Clock::now();
        qtimer.start();
    };

    // The window thread only polls for the end; the step timer's thread does
    // not need it.
    QTimer watch;
    bool qtStarted = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (opt.sequential && step.done && !qtStarted) {
            qtStarted = true;
            startQt();
        }
        if (step.done && qt.done)
            app.quit();
    });
    QTimer::singleShot(0, [&] {
        startStep();
        if (!opt.sequential) {
            qtStarted = true;
            startQt();
        }
        watch.start(50);
    });

    std::printf("%d ticks at %d ms, %s%s%s\n", opt.ticks, opt.periodMs,
                opt.sequential ? "one after the other" : "both at the same time",
                opt.load ? ", every core busy" : "",
                opt.windowWorkMs > 0 ? (", window thread works " + std::to_string(opt.windowWorkMs) + " ms every 16 ms").c_str()
                                     : "");
    std::fflush(stdout);
    app.exec();

    load.stop();

    std::printf("step timer thread: %s\n\n", stepPolicy == SCHED_FIFO ? "SCHED_FIFO" : "normal priority");
    std::printf("%-22s %6s %9s %9s %9s %8s %11s\n", "", "ticks", "late p50", "late p99", "late max", "skipped",
                "drift end");
    std::printf("%-22s %6s %9s %9s %9s %8s %11s\n", "", "", "(us)", "(us)", "(us)", "slots", "(ms)");
    report(step, opt.periodMs);
    report(qt, opt.periodMs);
    return 0;
}
