#include "sound/ManualStepTimer.h"

#include <algorithm>
#include <climits>

namespace velorin {

int ManualStepTimer::setEvent(int delayMs, Callback callback)
{
    if (delayMs < LeastPeriodMs || delayMs > GreatestPeriodMs || !callback)
        return 0;
    const int id = m_nextId;
    m_nextId = m_nextId == INT_MAX ? 1 : m_nextId + 1;
    m_timers.emplace(id, std::make_shared<Entry>(Entry{delayMs, m_now, m_now + delayMs, std::move(callback)}));
    return id;
}

void ManualStepTimer::killEvent(int id)
{
    m_timers.erase(id);
}

ManualStepTimer::Entry *ManualStepTimer::retimable(int id, int periodMs)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end() || periodMs < LeastPeriodMs || periodMs > GreatestPeriodMs)
        return nullptr;
    it->second->periodMs = periodMs;
    return it->second.get();
}

bool ManualStepTimer::setPeriod(int id, int periodMs)
{
    Entry *entry = retimable(id, periodMs);
    // A next tick already past fires at once, as on the real clock.
    if (entry)
        entry->dueMs = std::max(entry->lastDueMs + periodMs, m_now);
    return entry;
}

bool ManualStepTimer::restartPeriod(int id, int periodMs)
{
    Entry *entry = retimable(id, periodMs);
    if (entry) {
        entry->lastDueMs = m_now;
        entry->dueMs = m_now + periodMs;
    }
    return entry;
}

std::chrono::steady_clock::time_point ManualStepTimer::dueTime(int) const
{
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_now));
}

int ManualStepTimer::periodMs(int id) const
{
    auto it = m_timers.find(id);
    return it == m_timers.end() ? 0 : it->second->periodMs;
}

void ManualStepTimer::advance(std::int64_t ms)
{
    const std::int64_t target = m_now + (ms > 0 ? ms : 0);
    for (;;) {
        // Ids grow with start order, so the first of equal due times in id
        // order is the one started first.
        int dueId = 0;
        std::shared_ptr<Entry> due;
        for (const auto &[id, entry] : m_timers) {
            if (entry->dueMs <= target && (!due || entry->dueMs < due->dueMs)) {
                dueId = id;
                due = entry;
            }
        }
        if (!due)
            break;
        m_now = due->dueMs;
        due->lastDueMs = m_now;
        due->dueMs += due->periodMs;
        // `due` keeps the callback alive if it kills its own timer.
        due->callback(dueId);
    }
    m_now = target;
}

}  // namespace velorin
