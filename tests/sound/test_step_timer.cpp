#include "sound/ManualStepTimer.h"
#include "sound/StepTimer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using namespace velorin;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Waits for a condition that real timers make true; the limit only keeps a
// broken timer from hanging the run.
template <typename Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 10s)
{
    const auto end = Clock::now() + limit;
    while (!pred()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Callback start times, written by one timer thread without allocating.
template <std::size_t N>
struct Stamps {
    std::array<Clock::time_point, N> at{};
    std::atomic<int> count{0};
    bool add()
    {
        const int n = count.load();
        if (n >= int(N))
            return false;
        at[n] = Clock::now();
        count.store(n + 1);
        return true;
    }
};

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

// ---------------------------------------------------------------- both services

template <typename T>
class StepTimerContract : public ::testing::Test {
protected:
    T timer;
};
using Services = ::testing::Types<RealStepTimer, ManualStepTimer>;
TYPED_TEST_SUITE(StepTimerContract, Services);

TYPED_TEST(StepTimerContract, RejectsBadRequestsAndCountsPeriods)
{
    StepTimerService &service = this->timer;
    int least = 0, greatest = 0;
    ASSERT_TRUE(service.devCaps(&least, &greatest));
    EXPECT_EQ(least, 1);
    EXPECT_EQ(greatest, 1000000);

    auto noop = [](int) {};
    for (int delay : {0, -5, greatest + 1})
        EXPECT_EQ(service.setEvent(delay, noop), 0) << delay;
    EXPECT_EQ(service.setEvent(10, nullptr), 0);
    service.killEvent(0);
    service.killEvent(4711);

    EXPECT_FALSE(service.beginPeriod(0));
    EXPECT_FALSE(service.endPeriod(1));  // nothing begun
    EXPECT_TRUE(service.beginPeriod(1));
    EXPECT_TRUE(service.beginPeriod(1));
    EXPECT_EQ(service.periodsBegun(), 2);
    EXPECT_FALSE(service.endPeriod(2));
    EXPECT_TRUE(service.endPeriod(1));
    EXPECT_TRUE(service.endPeriod(1));
    EXPECT_FALSE(service.endPeriod(1));
    EXPECT_EQ(service.periodsBegun(), 0);
}

TYPED_TEST(StepTimerContract, IdsAreNonZeroAndNeverReused)
{
    // A stale id kept by a sequencer must never kill a newer timer.
    StepTimerService &service = this->timer;
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        const int id = service.setEvent(1000, [](int) {});
        ASSERT_NE(id, 0);
        EXPECT_TRUE(seen.insert(id).second) << id;
        service.killEvent(id);
    }
}

namespace {

// Runs the clock until done() holds: the manual one by `ms`, the real one in
// real time.
template <typename T, typename Pred>
bool runUntil(T &timer, std::int64_t ms, Pred done)
{
    if constexpr (std::is_same_v<T, ManualStepTimer>) {
        timer.advance(ms);
        return done();
    } else {
        (void)ms;
        return waitFor(done);
    }
}

std::int64_t nsOf(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

constexpr std::int64_t NsPerMs = 1'000'000;

}  // namespace

TYPED_TEST(StepTimerContract, SetPeriodRetimesTheRunningTimerOnItsGrid)
{
    // A tempo change in the second tick: the third comes at the second's due
    // time plus the new period, on the same timer.
    StepTimerService &service = this->timer;
    std::array<std::int64_t, 4> due{};
    std::atomic<int> count{0};
    std::atomic<int> wrong{0};
    std::atomic<int> id{0};
    id = service.setEvent(30, [&](int tick) {
        const int n = count.load();
        if (n >= int(due.size()))
            return;
        due[std::size_t(n)] = nsOf(service.dueTime(tick));
        if (tick != id)
            ++wrong;
        if (n == 1 && !service.setPeriod(tick, 50))
            ++wrong;
        count.store(n + 1);
    });
    ASSERT_NE(id.load(), 0);
    ASSERT_TRUE(runUntil(this->timer, 30 + 30 + 50 + 50, [&] { return count.load() == 4; }));
    service.killEvent(id);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(due[1] - due[0], 30 * NsPerMs);
    EXPECT_EQ(due[2] - due[1], 50 * NsPerMs);
    EXPECT_EQ(due[3] - due[2], 50 * NsPerMs);

    // Nothing to retime once killed, nor for an unknown id or a bad period.
    EXPECT_FALSE(service.setPeriod(id, 40));
    EXPECT_FALSE(service.restartPeriod(id, 40));
    EXPECT_FALSE(service.setPeriod(4711, 40));
    const int other = service.setEvent(1000, [](int) {});
    EXPECT_FALSE(service.setPeriod(other, 0));
    EXPECT_FALSE(service.restartPeriod(other, StepTimerService::GreatestPeriodMs + 1));
    service.killEvent(other);
}

TYPED_TEST(StepTimerContract, RestartPeriodCountsAfreshFromTheCall)
{
    // A window-thread change: the next tick comes one new period after the
    // call, then every new period, on the same timer.
    StepTimerService &service = this->timer;
    std::array<std::int64_t, 3> due{};
    std::atomic<int> count{0};
    const int id = service.setEvent(200, [&](int tick) {
        const int n = count.load();
        if (n < int(due.size())) {
            due[std::size_t(n)] = nsOf(service.dueTime(tick));
            count.store(n + 1);
        }
    });
    ASSERT_TRUE(runUntil(this->timer, 210, [&] { return count.load() == 1; }));
    const std::int64_t before = nsOf(service.dueTime(0));
    ASSERT_TRUE(service.restartPeriod(id, 30));
    const std::int64_t after = nsOf(service.dueTime(0));
    ASSERT_TRUE(runUntil(this->timer, 60, [&] { return count.load() == 3; }));
    service.killEvent(id);
    EXPECT_GE(due[1], before + 30 * NsPerMs);
    EXPECT_LE(due[1], after + 30 * NsPerMs);
    EXPECT_EQ(due[2] - due[1], 30 * NsPerMs);
}

// ---------------------------------------------------------------- real timer

TEST(RealStepTimer, TimersCallBackWithTheirOwnIdOnTheirOwnSchedule)
{
    RealStepTimer timer;
    struct Probe {
        int period = 0;
        std::atomic<int> id{0};
        std::atomic<int> wrongIds{0};
        Stamps<30> stamps;
    };
    std::array<Probe, 2> probes;
    probes[0].period = 2;
    probes[1].period = 3;
    std::mutex gate;  // holds the first callbacks until both ids are stored
    const auto start = Clock::now();
    {
        std::lock_guard lock(gate);
        for (Probe &p : probes) {
            p.id = timer.setEvent(p.period, [&p, &gate](int id) {
                { std::lock_guard wait(gate); }
                if (id != p.id.load())
                    ++p.wrongIds;
                p.stamps.add();
            });
            ASSERT_NE(p.id, 0);
        }
    }
    EXPECT_NE(probes[0].id, probes[1].id);
    EXPECT_EQ(timer.activeCount(), 2);
    ASSERT_TRUE(waitFor([&] { return probes[0].stamps.count == 30 && probes[1].stamps.count == 30; }));
    for (Probe &p : probes)
        timer.killEvent(p.id);
    EXPECT_EQ(timer.activeCount(), 0);

    for (Probe &p : probes) {
        EXPECT_EQ(p.wrongIds, 0);
        for (int k = 0; k < 30; ++k)  // tick k + 1 never before its place on the grid
            EXPECT_GE(msBetween(start, p.stamps.at[k]), (k + 1) * p.period) << "period " << p.period << " tick " << k;
    }
}

TEST(RealStepTimer, KeepsAnAbsoluteScheduleWhileCallbacksTakeTime)
{
    // Each callback works 3 ms of a 5 ms period: a timer that sleeps a period
    // after each callback would end 600 ms late after 200 ticks.
    constexpr int Ticks = 200, Period = 5;
    RealStepTimer timer;
    Stamps<Ticks> stamps;
    const auto start = Clock::now();
    const int id = timer.setEvent(Period, [&](int) {
        stamps.add();
        std::this_thread::sleep_for(3ms);
    });
    ASSERT_NE(id, 0);
    ASSERT_TRUE(waitFor([&] { return stamps.count == Ticks; }));
    timer.killEvent(id);

    for (int k = 0; k < Ticks; ++k)
        ASSERT_GE(msBetween(start, stamps.at[k]), (k + 1) * Period) << "tick " << k + 1 << " came early";
    const double total = msBetween(start, stamps.at[Ticks - 1]);
    EXPECT_LT(total, Ticks * Period + 250) << "drifted";
}

// A sequencer sends its notes due at the tick's scheduled time: that time
// is exact on the grid however late the callback runs.
TEST(RealStepTimer, CallbacksReadTheirTicksScheduledTime)
{
    constexpr int Ticks = 20, Period = 5;
    RealStepTimer timer;
    Stamps<Ticks> stamps;
    std::array<Clock::time_point, Ticks> dues{};
    std::atomic<int> id{0};
    const auto before = Clock::now();
    std::mutex gate;   // holds the first callback until id is stored
    {
        std::lock_guard lock(gate);
        id = timer.setEvent(Period, [&](int own) {
            { std::lock_guard wait(gate); }
            const int k = stamps.count.load();
            if (k < Ticks)
                dues[k] = timer.dueTime(own);
            stamps.add();
            if (k % 3 == 1)
                std::this_thread::sleep_for(4ms);   // makes the next tick late
        });
    }
    const auto after = Clock::now();
    ASSERT_NE(id, 0);
    ASSERT_TRUE(waitFor([&] { return stamps.count == Ticks; }));
    timer.killEvent(id);

    EXPECT_GE(dues[0], before + std::chrono::milliseconds(Period));
    EXPECT_LE(dues[0], after + std::chrono::milliseconds(Period));
    // Every due time is a slot of the grid, later than the one before: a slow
    // machine (or a sanitizer) may make the timer drop a missed slot, never
    // report a time off the grid.
    for (int k = 0; k < Ticks; ++k) {
        const auto offset = dues[k] - dues[0];
        EXPECT_EQ(offset % std::chrono::milliseconds(Period), Clock::duration::zero()) << "tick " << k + 1;
        if (k > 0) {
            EXPECT_GT(dues[k], dues[k - 1]) << "tick " << k + 1;
        }
        EXPECT_LE(dues[k], stamps.at[k]) << "tick " << k + 1;
    }
    // Outside its callbacks a timer's due time is simply now.
    const auto now = Clock::now();
    EXPECT_GE(timer.dueTime(id), now);
}

TEST(RealStepTimer, DropsMissedTicksInsteadOfFiringABurst)
{
    // The second callback stalls 55 ms of a 10 ms period: the ticks due at
    // 30..60 ms are more than a period overdue when it returns and must be
    // dropped, so at most 15 of the ticks 1..19 can start before 195 ms.
    RealStepTimer timer;
    Stamps<40> stamps;
    const auto start = Clock::now();
    const int id = timer.setEvent(10, [&](int) {
        stamps.add();
        if (stamps.count == 2)
            std::this_thread::sleep_for(55ms);
    });
    ASSERT_NE(id, 0);
    ASSERT_TRUE(waitFor([&] { return Clock::now() - start > 220ms && stamps.count >= 3; }));
    timer.killEvent(id);

    int before195 = 0;
    for (int k = 0; k < stamps.count; ++k)
        before195 += msBetween(start, stamps.at[k]) < 195;
    EXPECT_LE(before195, 15);
}

TEST(RealStepTimer, KillFromInsideItsOwnCallbackEndsIt)
{
    RealStepTimer timer;
    std::atomic<int> calls{0};
    std::atomic<bool> finishedAfterKill{false};
    std::atomic<int> id{0};
    std::mutex started;  // holds the first callback until the id is stored
    {
        std::lock_guard lock(started);
        id = timer.setEvent(2, [&](int own) {
            std::lock_guard wait(started);
            if (++calls == 3) {
                timer.killEvent(own);  // returns at once; this callback carries on
                finishedAfterKill = true;
            }
        });
    }
    ASSERT_NE(id, 0);
    ASSERT_TRUE(waitFor([&] { return finishedAfterKill.load(); }));
    std::this_thread::sleep_for(40ms);  // twenty periods
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(timer.activeCount(), 0);
    timer.killEvent(id);  // killing it again is harmless
}

struct KillCase {
    int periodMs;
    int workMs;  // how long each callback takes
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.periodMs << " ms period, " << c.workMs << " ms callbacks";
}

class RealStepTimerKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(RealStepTimerKill, NoCallbackRunsOnceKillEventReturns)
{
    const KillCase c = GetParam();
    RealStepTimer timer;
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> inside{false};
        std::atomic<int> calls{0};
        const int id = timer.setEvent(c.periodMs, [&](int) {
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.workMs));
            ++calls;
            inside = false;
        });
        ASSERT_NE(id, 0);
        if (c.workMs > 0) {
            ASSERT_TRUE(waitFor([&] { return inside.load(); }));
        }
        timer.killEvent(id);
        EXPECT_FALSE(inside) << "killEvent returned while the callback ran";
        const int after = calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * c.periodMs + c.workMs));
        EXPECT_EQ(calls, after) << "round " << round;
        EXPECT_FALSE(inside);
    }
}

INSTANTIATE_TEST_SUITE_P(Timing, RealStepTimerKill,
                         ::testing::Values(KillCase{2, 15},   // lands in a slow callback
                                           KillCase{40, 0})); // lands while the thread sleeps

TEST(RealStepTimer, CallbackCanReplaceItsTimerWithAnotherPeriod)
{
    // A tempo change: every callback kills its own timer and starts the next
    // with another period. Each timer must call back exactly once, with its
    // own id, and the ended threads must all be reclaimed.
    constexpr int Generations = 100;
    RealStepTimer timer;
    std::mutex mutex;  // held while a callback swaps timers
    int current = 0;
    int calls = 0;
    int wrongIds = 0;
    std::set<int> ids;
    StepTimerService::Callback step = [&](int id) {
        std::lock_guard lock(mutex);
        ++calls;
        if (id != current || !ids.insert(id).second)
            ++wrongIds;
        timer.killEvent(id);
        current = calls < Generations ? timer.setEvent(calls % 2 ? 2 : 3, step) : 0;
        if (calls < Generations && current == 0)
            ++wrongIds;
    };
    {
        std::lock_guard lock(mutex);
        current = timer.setEvent(3, step);
    }
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return calls == Generations;
    }));
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(calls, Generations);
    EXPECT_EQ(wrongIds, 0);
    EXPECT_EQ(timer.activeCount(), 0);
}

TEST(RealStepTimer, RetimingStartsNoThread)
{
    RealStepTimer timer;
    std::atomic<int> calls{0};
    const int id = timer.setEvent(5, [&](int tick) {
        timer.setPeriod(tick, calls.fetch_add(1) % 2 ? 5 : 6);
    });
    ASSERT_TRUE(waitFor([&] { return calls.load() >= 10; }));
    EXPECT_TRUE(timer.restartPeriod(id, 4));
    ASSERT_TRUE(waitFor([&] { return calls.load() >= 15; }));
    timer.killEvent(id);
    EXPECT_EQ(timer.threadsStarted(), 1);
    EXPECT_EQ(timer.activeCount(), 0);
}

TEST(RealStepTimer, StopThatRacesATimerSwapCatchesTheSuccessor)
{
    // The window stops playback while a callback is replacing its timer: the
    // kill of the old id must wait for that callback, so that the stop loop
    // then sees and kills the successor instead of leaving it running.
    RealStepTimer timer;
    std::atomic<int> current{0};
    std::atomic<bool> swapping{false};
    std::atomic<int> calls{0};
    std::mutex gate;  // holds the first callback until the first id is stored
    StepTimerService::Callback step = [&](int id) {
        { std::lock_guard wait(gate); }
        ++calls;
        if (swapping.exchange(true))
            return;
        timer.killEvent(id);
        std::this_thread::sleep_for(30ms);  // widens the window the stop lands in
        current = timer.setEvent(2, step);
    };
    {
        std::lock_guard lock(gate);
        current = timer.setEvent(2, step);
    }
    ASSERT_NE(current, 0);
    ASSERT_TRUE(waitFor([&] { return swapping.load(); }));
    for (int id; (id = current.exchange(0)) != 0;)
        timer.killEvent(id);
    const int after = calls;
    std::this_thread::sleep_for(60ms);  // past the swap, had it still been running
    EXPECT_EQ(calls, after);
    EXPECT_EQ(timer.activeCount(), 0);
}

TEST(RealStepTimer, DestroyingTheServiceEndsEveryTimer)
{
    auto timer = std::make_unique<RealStepTimer>();
    std::atomic<int> calls{0};
    std::atomic<bool> selfKilled{false};
    std::weak_ptr<int> watch;  // every callback holds the token
    int killedOutside = 0;
    {
        auto token = std::make_shared<int>(0);
        watch = token;
        auto count = [&calls, token](int) { ++calls; };
        ASSERT_NE(timer->setEvent(1, count), 0);
        ASSERT_NE(timer->setEvent(3, count), 0);
        ASSERT_NE(timer->setEvent(StepTimerService::GreatestPeriodMs, count), 0);
        killedOutside = timer->setEvent(2, count);
        ASSERT_NE(timer->setEvent(1, [&timer, &selfKilled, token](int id) {
            timer->killEvent(id);
            selfKilled = true;
        }), 0);
    }
    ASSERT_TRUE(waitFor([&] { return calls > 20 && selfKilled; }));
    timer->killEvent(killedOutside);

    const auto before = Clock::now();
    timer.reset();
    EXPECT_LT(msBetween(before, Clock::now()), 5000) << "waited out a long period";
    const int after = calls;
    EXPECT_TRUE(watch.expired()) << "callbacks were not released";
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, after);
}

// ---------------------------------------------------------------- manual timer

namespace {

struct Fired {
    std::int64_t at;
    int id;
    bool operator==(const Fired &) const = default;
};

void PrintTo(const Fired &f, std::ostream *os)
{
    *os << f.id << "@" << f.at;
}

}  // namespace

class ManualStepTimerSplits : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(ManualStepTimerSplits, InterleavesTimersInTimeOrder)
{
    ManualStepTimer timer;
    std::vector<Fired> fired;
    auto record = [&](int id) { fired.push_back({timer.nowMs(), id}); };
    const int a = timer.setEvent(3, record);
    const int b = timer.setEvent(5, record);
    for (int step : GetParam())
        timer.advance(step);
    EXPECT_EQ(timer.nowMs(), 15);
    // At 15 both are due: the one started first goes first.
    EXPECT_EQ(fired, (std::vector<Fired>{{3, a}, {5, b}, {6, a}, {9, a}, {10, b}, {12, a}, {15, a}, {15, b}}));
}

INSTANTIATE_TEST_SUITE_P(Steps, ManualStepTimerSplits,
                         ::testing::Values(std::vector<int>{15}, std::vector<int>{2, 1, 2, 10},
                                           std::vector<int>{0, 14, 1},
                                           std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

TEST(ManualStepTimer, DueTimeIsTheManualClock)
{
    ManualStepTimer timer;
    std::vector<Clock::time_point> dues;
    const int id = timer.setEvent(10, [&](int own) { dues.push_back(timer.dueTime(own)); });
    timer.advance(25);
    const Clock::time_point epoch{};
    EXPECT_EQ(dues, (std::vector<Clock::time_point>{epoch + 10ms, epoch + 20ms}));
    EXPECT_EQ(timer.dueTime(id), epoch + 25ms);
}

TEST(ManualStepTimer, CallbacksKillAndStartTimersAsTheyRun)
{
    ManualStepTimer timer;
    std::vector<Fired> fired;
    int b = 0;
    // a replaces itself on its second tick by a 4 ms timer, as a tempo change does.
    const int a = timer.setEvent(10, [&](int id) {
        fired.push_back({timer.nowMs(), id});
        if (fired.size() == 2) {
            timer.killEvent(id);
            b = timer.setEvent(4, [&](int own) { fired.push_back({timer.nowMs(), own}); });
        }
    });
    timer.advance(30);
    EXPECT_EQ(timer.nowMs(), 30);
    EXPECT_EQ(fired, (std::vector<Fired>{{10, a}, {20, a}, {24, b}, {28, b}}));
    EXPECT_FALSE(timer.isActive(a));
    EXPECT_EQ(timer.periodMs(a), 0);
    EXPECT_EQ(timer.periodMs(b), 4);

    // A timer killed by another callback at the instant it is due never fires.
    fired.clear();
    int victim = 0;
    const int killer = timer.setEvent(2, [&](int id) {
        fired.push_back({timer.nowMs(), id});
        timer.killEvent(victim);
    });
    victim = timer.setEvent(2, [&](int id) { fired.push_back({timer.nowMs(), id}); });
    timer.killEvent(b);
    timer.advance(4);
    EXPECT_EQ(fired, (std::vector<Fired>{{32, killer}, {34, killer}}));
    EXPECT_EQ(timer.activeCount(), 1);
}
