#pragma once
// Periodic ticks for models whose listeners draw widgets, so their ticks run
// on the window thread (the stage's recorder). A model asks
// its source for named ticks and starts, stops and re-times them itself; the
// program gives a QTimerTickSource, tests a ManualTickSource they advance by
// hand. Ticks behave as a QTimer does: setting the interval of a running tick
// starts its period over, and start() restarts a running tick.

#include <QString>
#include <functional>
#include <memory>

namespace velorin {

class Tick {
public:
    virtual ~Tick() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    // Ticks every interval from now on; a running tick starts over.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TickSource {
public:
    // Precise keeps each period to the millisecond (music); Coarse may drift
    // by a few percent (housekeeping).
    enum class Precision { Coarse, Precise };

    virtual ~TickSource() = default;
    // A stopped tick that calls onTick once per period while it runs. The name
    // identifies it to tests and tools ("Timer2"). A tick must not outlive
    // its source.
    virtual std::unique_ptr<Tick> makeTick(const QString &name, int intervalMs, Precision precision,
                                           std::function<void()> onTick) = 0;
};

}  // namespace velorin
