/*
 * Simulates timers on a millisecond counter that stands still between calls of advance(). A tick
 * enters itself in the shared State when made and takes itself out when destroyed, so the source
 * sees just the live ones. advance() picks the earliest tick due, sets the clock to its due time
 * and fires it, until none is due by the target. The lookups by name search the same list.
 */
#include "core/ManualTickSource.h"

#include <algorithm>

namespace velorin {

namespace {

class ManualTick;

}  // namespace

struct ManualTickSource::State {
    std::int64_t now = 0;
    // Not owned: the caller of makeTick() holds the tick, and its destructor removes the entry
    // here.
    std::vector<ManualTick *> ticks;  // in the order they were made
};

namespace {

class ManualTick final : public Tick {
public:
    ManualTick(std::shared_ptr<ManualTickSource::State> state, QString name, int intervalMs,
               TickSource::Precision precision, std::function<void()> onTick)
        : m_state(std::move(state)), m_name(std::move(name)), m_interval(intervalMs), m_precision(precision),
          m_onTick(std::move(onTick))
    {
        m_state->ticks.push_back(this);
    }
    ~ManualTick() override
    {
        auto &ticks = m_state->ticks;
        ticks.erase(std::remove(ticks.begin(), ticks.end(), this), ticks.end());
    }

    void setInterval(int ms) override
    {
        m_interval = ms;
        // A stopped tick keeps its old due time, which does no harm: advance() skips it and
        // start() sets a new one.
        if (m_active)
            m_due = m_state->now + m_interval;
    }
    int interval() const override { return m_interval; }
    void start() override
    {
        m_active = true;
        m_due = m_state->now + m_interval;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    const QString &name() const { return m_name; }
    TickSource::Precision precision() const { return m_precision; }
    std::int64_t due() const { return m_due; }
    // The next due time is set before the callback runs, so that a start() or setInterval() inside
    // it has the last word. It counts from the old due time: a 100 ms tick started at 0 fires at
    // 100 and 200 during advance(250) and is next due at 300.
    void fire()
    {
        // A zero period would fire forever within one advance; a QTimer of 0
        // ms fires once per event loop pass, so one tick per millisecond here.
        m_due += std::max(1, m_interval);
        m_onTick();
    }

private:
    std::shared_ptr<ManualTickSource::State> m_state;
    QString m_name;
    int m_interval;
    TickSource::Precision m_precision;
    std::function<void()> m_onTick;
    bool m_active = false;
    std::int64_t m_due = 0;
};

ManualTick *findTick(const ManualTickSource::State &state, const QString &name)
{
    for (auto it = state.ticks.rbegin(); it != state.ticks.rend(); ++it)
        if ((*it)->name() == name)
            return *it;
    return nullptr;
}

}  // namespace

ManualTickSource::ManualTickSource() : m_state(std::make_shared<State>()) {}

ManualTickSource::~ManualTickSource() = default;

std::unique_ptr<Tick> ManualTickSource::makeTick(const QString &name, int intervalMs, Precision precision,
                                                 std::function<void()> onTick)
{
    return std::make_unique<ManualTick>(m_state, name, intervalMs, precision, std::move(onTick));
}

void ManualTickSource::advance(std::int64_t ms)
{
    // A negative ms counts as 0. Even advance(0) fires what is due now, such as a tick of 0 ms
    // just started.
    const std::int64_t target = m_state->now + std::max<std::int64_t>(ms, 0);
    // The list is searched afresh after each callback, which may have started, stopped, made or
    // destroyed ticks. The strict comparison keeps the tick made first when two are due together.
    for (;;) {
        ManualTick *due = nullptr;
        for (ManualTick *tick : m_state->ticks)
            if (tick->isActive() && tick->due() <= target && (!due || tick->due() < due->due()))
                due = tick;
        if (!due)
            break;
        m_state->now = due->due();
        due->fire();
    }
    m_state->now = target;
}

std::int64_t ManualTickSource::nowMs() const
{
    return m_state->now;
}

const Tick *ManualTickSource::find(const QString &name) const
{
    return findTick(*m_state, name);
}

bool ManualTickSource::isActive(const QString &name) const
{
    const ManualTick *tick = findTick(*m_state, name);
    return tick && tick->isActive();
}

int ManualTickSource::interval(const QString &name) const
{
    const ManualTick *tick = findTick(*m_state, name);
    return tick ? tick->interval() : 0;
}

// Coarse is also the answer for an unknown name; find() tells the two apart.
TickSource::Precision ManualTickSource::precision(const QString &name) const
{
    const ManualTick *tick = findTick(*m_state, name);
    return tick ? tick->precision() : Precision::Coarse;
}

}  // namespace velorin
