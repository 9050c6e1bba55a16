#pragma once
// The periodic step timer that drives the sequencers (drum machine, note
// editor playback, stage accompaniment, piano beat). Callbacks run off the
// window thread. A tempo change retimes the running timer in place
// (setPeriod, restartPeriod): same id, same thread, nothing allocated.
// Models are given a StepTimerService so tests can drive them with
// ManualStepTimer instead of real time.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velorin {

class StepTimerService {
public:
    using Callback = std::function<void(int id)>;

    static constexpr int LeastPeriodMs = 1;
    static constexpr int GreatestPeriodMs = 1000000;

    virtual ~StepTimerService() = default;

    // Starts a periodic timer: callback(id) every delayMs ms, the first one
    // delayMs after this call. Returns the timer's id, never 0 and never reused,
    // or 0 when delayMs is outside devCaps() or the callback is empty.
    virtual int setEvent(int delayMs, Callback callback) = 0;

    // Once this returns, no further callback for id starts. Called from that
    // timer's own callback it returns at once and the running callback ends
    // normally; called from any other thread it first waits for a running
    // callback of id to finish, even one that already killed its own timer,
    // so a stop that races a callback replacing its timer can kill the id the
    // callback left behind: while ((id = current.exchange(0))) killEvent(id);
    // Unknown or already killed ids are harmless. Never call it while holding
    // a lock that the callback takes.
    virtual void killEvent(int id) = 0;

    // Changes a running timer's period on its own grid: the next tick comes
    // periodMs after the tick last due (the start, before the first tick),
    // and the ones after it every periodMs. Called from the timer's own
    // callback this is lock-free and allocation-free and times the next tick
    // from the tick being run. A next tick that would already be past fires
    // at once. False (and nothing changes) for an unknown or killed id or a
    // period outside devCaps().
    virtual bool setPeriod(int id, int periodMs) = 0;
    // Restarts a running timer's count from now, as a window timer given a
    // new interval does: the next tick comes periodMs after this call, then
    // every periodMs. Same id and thread; lock-free from its own callback.
    // Called from another thread, the timer's thread sees the change within
    // 20 ms of its sleep, so a next tick less than that away may come late.
    virtual bool restartPeriod(int id, int periodMs) = 0;

    // Inside a callback of timer id: the time its tick was scheduled for
    // (start + k * period), however late the callback runs, so a sequencer
    // can send its notes due at that time (MidiSystem::sendShortAt).
    // Elsewhere: the service's current time. Lock-free and allocation-free.
    virtual std::chrono::steady_clock::time_point dueTime(int id) const;

    // The range of periods setEvent accepts.
    virtual bool devCaps(int *leastMs, int *greatestMs);

    // Period requests are only counted (the clock is always precise here);
    // they fail outside devCaps(), and endPeriod fails without a matching begin.
    virtual bool beginPeriod(int periodMs);
    virtual bool endPeriod(int periodMs);
    // Periods begun and not yet ended.
    int periodsBegun() const;

private:
    mutable std::mutex m_periodMutex;
    std::map<int, int> m_periods;  // period -> times begun
};

// The real service: one thread per timer, sleeping with clock_nanosleep on an
// absolute monotonic schedule (each tick at the previous tick's due time plus
// the period, so sleep errors never add up). A thread per timer keeps a slow callback of one activity from
// delaying another's, and lets a callback kill and replace its own timer
// without any hand-over between timers.
//
// When a callback overruns so far that a tick is more than one period overdue,
// the missed ticks are dropped and the schedule resumes on the same grid: at
// most one late tick fires at once, never a burst of catch-up ticks.
//
// Threads run SCHED_FIFO where the system allows it, else at the priority
// RealtimeKit grants, else at normal priority (see RealtimePriority.h).
class RealStepTimer final : public StepTimerService {
public:
    RealStepTimer();
    // Kills every timer and joins every thread. Never destroy the service from
    // one of its own callbacks.
    ~RealStepTimer() override;

    RealStepTimer(const RealStepTimer &) = delete;
    RealStepTimer &operator=(const RealStepTimer &) = delete;

    int setEvent(int delayMs, Callback callback) override;
    void killEvent(int id) override;
    bool setPeriod(int id, int periodMs) override;
    bool restartPeriod(int id, int periodMs) override;
    std::chrono::steady_clock::time_point dueTime(int id) const override;

    // Timers started and not yet killed.
    int activeCount() const;
    // Threads started since construction (one per setEvent that succeeded).
    int threadsStarted() const;

private:
    struct Timer;
    void run(Timer *timer);
    bool retime(int id, int periodMs, bool fromNow);
    // Takes the threads of timers whose thread has ended out of the table;
    // the caller joins them after releasing the lock.
    void collectFinished(std::vector<std::thread> &done);

    mutable std::mutex m_mutex;
    std::map<int, std::shared_ptr<Timer>> m_timers;
    int m_nextId = 1;
    int m_threadsStarted = 0;
    bool m_shuttingDown = false;
};

// The process-wide service: a RealStepTimer unless a test installed another.
StepTimerService &stepTimer();
// Replace the process-wide service (tests); nullptr restores the real one.
void setStepTimer(StepTimerService *service);

}  // namespace velorin
