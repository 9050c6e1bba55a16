#pragma once
// A step timer driven by hand, for tests: time only moves when advance() is
// called, and every callback that falls due runs in the calling thread, in
// time order. Use it from one thread.

#include "sound/StepTimer.h"

#include <cstdint>
#include <map>
#include <memory>

namespace velorin {

class ManualStepTimer final : public StepTimerService {
public:
    int setEvent(int delayMs, Callback callback) override;
    void killEvent(int id) override;
    bool setPeriod(int id, int periodMs) override;
    bool restartPeriod(int id, int periodMs) override;
    // The manual clock's time (nowMs() after the clock's epoch); inside a
    // callback that is the tick's own time.
    std::chrono::steady_clock::time_point dueTime(int id) const override;

    // Moves the clock forward by ms, firing every due callback at its own
    // time (nowMs() reads that time inside the callback). Timers due at the
    // same instant fire in the order they were started. Kills, starts and
    // retimes made by the callbacks take effect at once: a timer started inside advance()
    // fires within it when it falls due. Not to be called from a callback.
    void advance(std::int64_t ms);
    std::int64_t nowMs() const { return m_now; }

    bool isActive(int id) const { return m_timers.count(id) != 0; }
    int activeCount() const { return int(m_timers.size()); }
    // The period of a running timer, 0 for one that is not running.
    int periodMs(int id) const;

private:
    struct Entry {
        int periodMs = 0;
        std::int64_t lastDueMs = 0;  // the tick last run, or the start
        std::int64_t dueMs = 0;
        Callback callback;
    };
    // The running timer id, its period set to periodMs; null (and nothing
    // changed) for an unknown id or a period outside devCaps().
    Entry *retimable(int id, int periodMs);
    std::map<int, std::shared_ptr<Entry>> m_timers;
    std::int64_t m_now = 0;
    int m_nextId = 1;
};

}  // namespace velorin
