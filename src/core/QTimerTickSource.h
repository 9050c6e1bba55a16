#pragma once
// The real tick source: each tick is a QTimer owned by a QObject of the
// window (so it runs on the window thread and carries the tick's name as its
// object name).

#include "core/TickSource.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace velorin {

class QTimerTickSource final : public TickSource {
public:
    // owner parents every timer and must outlive the ticks.
    explicit QTimerTickSource(QObject *owner) : m_owner(owner) {}

    std::unique_ptr<Tick> makeTick(const QString &name, int intervalMs, Precision precision,
                                   std::function<void()> onTick) override;
    // Stops every tick made here (a closing window), leaving the models as they are.
    void stopAll();

private:
    QObject *m_owner;
    QList<QPointer<QTimer>> m_timers;
};

}  // namespace velorin
