#pragma once
// A tick source driven by hand, for tests: time only moves when advance() is
// called, and every tick that falls due runs in the calling thread, in time
// order (ticks due at the same instant in the order they were made). Starts,
// stops and new intervals set by a tick's own callback take effect at once.

#include "core/TickSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velorin {

class ManualTickSource final : public TickSource {
public:
    ManualTickSource();
    ~ManualTickSource() override;

    std::unique_ptr<Tick> makeTick(const QString &name, int intervalMs, Precision precision,
                                   std::function<void()> onTick) override;

    // Moves the clock forward by ms, firing every due tick at its own time.
    void advance(std::int64_t ms);
    std::int64_t nowMs() const;

    // The tick of that name made last, for a test to look at; nullptr if none.
    const Tick *find(const QString &name) const;
    bool isActive(const QString &name) const;
    // 0 for a name never made.
    int interval(const QString &name) const;
    Precision precision(const QString &name) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace velorin
