// A tempo change on a running step timer, from inside its own callback, two
// ways: retiming the timer in place (setPeriod) and the replacement it did
// before (kill the timer, start a new one). Figures per change: how long the
// callback spends on it, and where the next tick lands against the grid
// (the old tick's due time plus the new period).
//
//   bench_tempo_change [--changes N] [--load]

#include "BenchSupport.h"

#include "sound/StepTimer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    std::vector<double> costMs;     // inside the callback, on the change
    std::vector<double> offGridMs;  // next tick's due time behind the grid
};

// Alternates 10 and 11 ms periods, changing at every tick.
Figures run(int changes, bool inPlace)
{
    velorin::RealStepTimer timer;
    Figures figures;
    figures.costMs.reserve(std::size_t(changes));
    figures.offGridMs.reserve(std::size_t(changes));
    std::atomic<int> done{0};
    std::atomic<int> current{0};
    Clock::time_point expected{};
    bool haveExpected = false;
    int periodMs = 10;
    velorin::StepTimerService::Callback step = [&](int id) {
        const Clock::time_point due = timer.dueTime(id);
        if (haveExpected)
            figures.offGridMs.push_back(bench::ms(due - expected));
        if (done.load() >= changes) {
            timer.killEvent(id);
            current = 0;
            done = changes + 1;
            return;
        }
        periodMs = periodMs == 10 ? 11 : 10;
        const auto start = Clock::now();
        if (inPlace) {
            timer.setPeriod(id, periodMs);
        } else {
            timer.killEvent(id);
            current = timer.setEvent(periodMs, step);
        }
        figures.costMs.push_back(bench::ms(Clock::now() - start));
        expected = due + std::chrono::milliseconds(periodMs);
        haveExpected = true;
        done.fetch_add(1);
    };
    current = timer.setEvent(periodMs, step);
    while (done.load() <= changes)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf("%-26s threads started %5d\n", inPlace ? "setPeriod (in place)" : "kill + setEvent (before)",
                timer.threadsStarted());
    return figures;
}

void report(const char *what, const std::vector<double> &values)
{
    std::printf("  %-22s p50 %8.4f ms  p99 %8.4f ms  max %8.4f ms\n", what, bench::percentile(values, 0.5),
                bench::percentile(values, 0.99), bench::percentile(values, 1.0));
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--changes N] [--load]");
    const int changes = options.number("--changes", 500);
    bench::CoreLoad load(options.flag("--load"));
    options.done();
    for (bool inPlace : {true, false}) {
        const Figures f = run(changes, inPlace);
        report("cost in the callback", f.costMs);
        report("next tick off grid", f.offGridMs);
    }
    load.stop();
    return 0;
}
