/*
 * Wraps one QTimer per tick, deleted by whichever goes first, the tick or m_owner as its parent.
 * The QPointers in the tick and in m_timers turn null at that moment, so the tick's destructor and
 * stopAll() never touch a dead timer.
 */
#include "core/QTimerTickSource.h"

namespace velorin {

namespace {

class TimerTick final : public Tick {
public:
    explicit TimerTick(QTimer *timer) : m_timer(timer) {}
    ~TimerTick() override { delete m_timer.data(); }

    void setInterval(int ms) override { m_timer->setInterval(ms); }
    int interval() const override { return m_timer->interval(); }
    void start() override { m_timer->start(); }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

}  // namespace

std::unique_ptr<Tick> QTimerTickSource::makeTick(const QString &name, int intervalMs, Precision precision,
                                                 std::function<void()> onTick)
{
    auto *timer = new QTimer(m_owner);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    timer->setTimerType(precision == Precision::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    // With the timer as context object, the callback runs in the timer's thread and the connection
    // ends with it.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(onTick));
    // Entries of deleted timers go first, or the list would grow as ticks are remade.
    m_timers.removeAll(QPointer<QTimer>());
    m_timers.append(timer);
    return std::make_unique<TimerTick>(timer);
}

void QTimerTickSource::stopAll()
{
    for (const QPointer<QTimer> &timer : m_timers)
        if (timer)
            timer->stop();
}

}  // namespace velorin
