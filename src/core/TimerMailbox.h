#pragma once
// Hands small values from timer threads to the window thread without
// allocating and without any lock the window thread may hold: a fixed ring
// of slots (many senders, one receiver) and an eventfd whose readiness wakes
// the window's event loop through a QSocketNotifier. A sequencer step posts
// its report here; the window drains the ring when woken.
//
// When the ring is full the value is dropped and counted: the window only
// shows what was played, it never decides what is played.

#include "core/BoundedRing.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/eventfd.h>
#include <unistd.h>

namespace velorin {

template <typename T, std::size_t Capacity = 256>
class TimerMailbox {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Made on the window thread; receive() runs there for every value posted.
    explicit TimerMailbox(std::function<void(const T &)> receive) : m_receive(std::move(receive))
    {
        m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
        }
    }
    ~TimerMailbox()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TimerMailbox(const TimerMailbox &) = delete;
    TimerMailbox &operator=(const TimerMailbox &) = delete;

    // Any thread. Never blocks, never allocates.
    void post(const T &value)
    {
        if (!m_ring.push(value))
            return;
        if (m_fd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(m_fd, &one, sizeof one);
        }
    }

    // Window thread: delivers every value posted so far, in order. The
    // notifier calls it; tests may call it after driving a manual clock.
    void drain()
    {
        if (m_fd >= 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(m_fd, &count, sizeof count);
        }
        for (T value; m_ring.pop(value);)
            m_receive(value);
    }

    // Values lost to a full ring since the mailbox was made.
    std::size_t dropped() const { return m_ring.dropped(); }

private:
    BoundedRing<T, RingFull::Drop> m_ring{Capacity};
    std::function<void(const T &)> m_receive;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace velorin
