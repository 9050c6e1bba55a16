#include "sound/StepTimer.h"

#include "sound/RealtimePriority.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <system_error>

namespace velorin {

// ---------------------------------------------------------------- service

bool StepTimerService::devCaps(int *leastMs, int *greatestMs)
{
    if (leastMs)
        *leastMs = LeastPeriodMs;
    if (greatestMs)
        *greatestMs = GreatestPeriodMs;
    return true;
}

std::chrono::steady_clock::time_point StepTimerService::dueTime(int) const
{
    return std::chrono::steady_clock::now();
}

bool StepTimerService::beginPeriod(int periodMs)
{
    if (periodMs < LeastPeriodMs || periodMs > GreatestPeriodMs)
        return false;
    std::lock_guard lock(m_periodMutex);
    ++m_periods[periodMs];
    return true;
}

bool StepTimerService::endPeriod(int periodMs)
{
    std::lock_guard lock(m_periodMutex);
    auto it = m_periods.find(periodMs);
    if (it == m_periods.end())
        return false;
    if (--it->second == 0)
        m_periods.erase(it);
    return true;
}

int StepTimerService::periodsBegun() const
{
    std::lock_guard lock(m_periodMutex);
    int total = 0;
    for (const auto &[period, count] : m_periods)
        total += count;
    return total;
}

// ---------------------------------------------------------------- real timer

namespace {

constexpr std::int64_t NsPerMs = 1'000'000;

// A long wait is cut into slices so a kill or shutdown is noticed promptly;
// the last slice always ends exactly at the deadline, so slicing costs no
// precision.
constexpr std::int64_t SliceNs = 20 * NsPerMs;

// Low among real-time priorities: above every normal thread, below audio
// servers that run real-time themselves.
constexpr int FifoPriority = 10;

std::int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void sleepUntilNs(std::int64_t deadline)
{
    timespec ts{};
    ts.tv_sec = time_t(deadline / 1'000'000'000);
    ts.tv_nsec = long(deadline % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// The tick the calling timer thread is running a callback for; 0 outside callbacks.
thread_local int t_tickId = 0;
thread_local std::int64_t t_tickDueNs = 0;
thread_local void *t_tickTimer = nullptr;

constexpr std::int64_t NoRestart = -1;

}  // namespace

struct RealStepTimer::Timer {
    int id = 0;
    // Read by the thread before each slice of sleep, so a change reaches a
    // sleeping timer without waking it by hand.
    std::atomic<std::int64_t> periodNs{0};
    // A restart's first tick (its due time), NoRestart when none is pending.
    std::atomic<std::int64_t> restartNs{NoRestart};
    std::int64_t startNs = 0;
    Callback callback;              // touched only by the timer's own thread once it runs
    std::thread thread;
    std::thread::id threadId;
    // The thread and its killers meet through these two without a lock, so a
    // step never waits for the window thread: the thread raises inCallback,
    // then looks at killed; a killer raises killed, then looks at inCallback
    // (sequentially consistent: one of them sees the other).
    std::atomic<bool> killed{false};
    std::atomic<bool> inCallback{false};
    bool finished = false;            // under m_mutex: the thread no longer touches this
};

RealStepTimer::RealStepTimer() = default;

RealStepTimer::~RealStepTimer()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        for (auto &[id, timer] : m_timers) {
            timer->killed = true;
            if (timer->thread.joinable())
                threads.push_back(std::move(timer->thread));
        }
    }
    for (auto &thread : threads)
        thread.join();
    m_timers.clear();
}

int RealStepTimer::setEvent(int delayMs, Callback callback)
{
    if (delayMs < LeastPeriodMs || delayMs > GreatestPeriodMs || !callback)
        return 0;
    std::vector<std::thread> done;
    int id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown)
            return 0;
        collectFinished(done);
        auto timer = std::make_shared<Timer>();
        timer->id = m_nextId;
        timer->periodNs = std::int64_t(delayMs) * NsPerMs;
        timer->startNs = monotonicNs();
        timer->callback = std::move(callback);
        try {
            // The new thread blocks on m_mutex before its first callback, so
            // the table entry is complete before it can be looked at.
            timer->thread = std::thread(&RealStepTimer::run, this, timer.get());
        } catch (const std::system_error &) {
            timer.reset();
        }
        if (timer) {
            id = timer->id;
            ++m_threadsStarted;
            m_nextId = m_nextId == INT_MAX ? 1 : m_nextId + 1;
            timer->threadId = timer->thread.get_id();
            m_timers.emplace(id, std::move(timer));
        }
    }
    for (auto &thread : done)
        thread.join();
    return id;
}

void RealStepTimer::killEvent(int id)
{
    std::vector<std::thread> done;
    {
        std::unique_lock lock(m_mutex);
        auto it = m_timers.find(id);
        // Held by shared_ptr: while we wait, the thread may end and a call on
        // another thread may drop it from the table.
        std::shared_ptr<Timer> timer = it == m_timers.end() ? nullptr : it->second;
        if (timer) {
            timer->killed = true;
            if (timer->threadId != std::this_thread::get_id()) {
                lock.unlock();
                while (timer->inCallback.load())
                    timer->inCallback.wait(true);
                lock.lock();
            }
        }
        collectFinished(done);
    }
    for (auto &thread : done)
        thread.join();
}

std::chrono::steady_clock::time_point RealStepTimer::dueTime(int id) const
{
    // steady_clock is CLOCK_MONOTONIC, the clock the ticks are scheduled on.
    if (id != 0 && id == t_tickId)
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(t_tickDueNs));
    return std::chrono::steady_clock::now();
}

bool RealStepTimer::setPeriod(int id, int periodMs)
{
    return retime(id, periodMs, false);
}

bool RealStepTimer::restartPeriod(int id, int periodMs)
{
    return retime(id, periodMs, true);
}

bool RealStepTimer::retime(int id, int periodMs, bool fromNow)
{
    if (periodMs < LeastPeriodMs || periodMs > GreatestPeriodMs || id == 0)
        return false;
    auto apply = [&](Timer &timer) {
        if (timer.killed)
            return false;
        const std::int64_t period = std::int64_t(periodMs) * NsPerMs;
        // A restart's first tick goes before the period, so a thread that
        // reads the new period also sees the restart it belongs to.
        if (fromNow)
            timer.restartNs = monotonicNs() + period;
        timer.periodNs = period;
        return true;
    };
    // The timer's own callback: no lock, no lookup.
    if (id == t_tickId && t_tickTimer)
        return apply(*static_cast<Timer *>(t_tickTimer));
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(id);
    return it != m_timers.end() && apply(*it->second);
}

int RealStepTimer::threadsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_threadsStarted;
}

int RealStepTimer::activeCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const auto &entry) { return !entry.second->killed; }));
}

void RealStepTimer::collectFinished(std::vector<std::thread> &done)
{
    if (m_shuttingDown)
        return;  // the destructor joins everything
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second->finished) {
            done.push_back(std::move(it->second->thread));
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void RealStepTimer::run(Timer *timer)
{
    // Asked once as the thread starts, never on a step.
    makeThreadRealtime("Step timer", FifoPriority);
    // setEvent holds the lock until the timer's entry is complete.
    { std::lock_guard lock(m_mutex); }
    // Due time of the tick last run (the start before the first): the next
    // is due one period later, whatever the period is by then.
    std::int64_t lastDue = timer->startNs;
    for (;;) {
        std::int64_t restartDue = NoRestart;
        std::int64_t deadline = 0;
        for (;;) {
            if (const std::int64_t restart = timer->restartNs.exchange(NoRestart); restart != NoRestart)
                restartDue = restart;
            deadline = restartDue != NoRestart ? restartDue : lastDue + timer->periodNs.load();
            const std::int64_t now = monotonicNs();
            if (timer->killed)
                break;
            // A restart that came while the deadline was worked out wins.
            if (now >= deadline && timer->restartNs.load() == NoRestart)
                break;
            if (now < deadline)
                sleepUntilNs(std::min(deadline, now + SliceNs));
        }
        timer->inCallback = true;
        if (timer->killed) {
            timer->inCallback = false;
            timer->inCallback.notify_all();
            break;
        }
        t_tickId = timer->id;
        t_tickDueNs = deadline;
        t_tickTimer = timer;
        timer->callback(timer->id);
        t_tickTimer = nullptr;
        t_tickId = 0;
        timer->inCallback = false;
        timer->inCallback.notify_all();

        lastDue = deadline;
        const std::int64_t period = timer->periodNs.load();
        const std::int64_t now = monotonicNs();
        if (now - (lastDue + period) > period)
            lastDue += ((now - lastDue) / period - 1) * period;  // drop what was missed; the latest due tick fires now
    }
    // Release what the callback holds on the thread that ran it.
    timer->callback = nullptr;
    std::lock_guard lock(m_mutex);
    timer->finished = true;
}

// ---------------------------------------------------------------- process-wide

namespace {
std::atomic<StepTimerService *> g_override{nullptr};
}

StepTimerService &stepTimer()
{
    if (StepTimerService *service = g_override.load())
        return *service;
    static RealStepTimer real;
    return real;
}

void setStepTimer(StepTimerService *service)
{
    g_override.store(service);
}

}  // namespace velorin
