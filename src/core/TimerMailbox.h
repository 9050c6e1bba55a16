#pragma once
// Hands small values from timer threads to the window thread without
// allocating and without any lock the window thread may hold: a fixed ring
// of slots (many senders, one receiver) and an eventfd whose readiness wakes
// the window's event loop through a QSocketNotifier. A sequencer step posts
// its report here; the window drains the ring when woken.
//
// When the ring is full the value is dropped and counted: the window only
// shows what was played, it never decides what is played.

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/eventfd.h>
#include <type_traits>
#include <unistd.h>

namespace velorin {

template <typename T, std::size_t Capacity = 256>
class TimerMailbox {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "values are copied into preallocated slots");

public:
    // Made on the window thread; receive() runs there for every value posted.
    explicit TimerMailbox(std::function<void(const T &)> receive) : m_receive(std::move(receive))
    {
        for (std::size_t i = 0; i < Capacity; ++i)
            m_slots[i].sequence.store(i, std::memory_order_relaxed);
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
        std::size_t position = m_tail.load(std::memory_order_relaxed);
        for (;;) {
            Slot &slot = m_slots[position & (Capacity - 1)];
            const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const auto difference = std::intptr_t(sequence) - std::intptr_t(position);
            if (difference == 0) {
                if (m_tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    slot.value = value;
                    slot.sequence.store(position + 1, std::memory_order_release);
                    break;
                }
            } else if (difference < 0) {
                m_dropped.fetch_add(1, std::memory_order_relaxed);
                return;
            } else {
                position = m_tail.load(std::memory_order_relaxed);
            }
        }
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
        for (;;) {
            Slot &slot = m_slots[m_head & (Capacity - 1)];
            if (slot.sequence.load(std::memory_order_acquire) != m_head + 1)
                return;
            const T value = slot.value;
            slot.sequence.store(m_head + Capacity, std::memory_order_release);
            ++m_head;
            m_receive(value);
        }
    }

    // Values lost to a full ring since the mailbox was made.
    std::size_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::atomic<std::size_t> sequence{0};
        T value{};
    };

    std::array<Slot, Capacity> m_slots;
    alignas(64) std::atomic<std::size_t> m_tail{0};
    alignas(64) std::size_t m_head = 0;
    std::atomic<std::size_t> m_dropped{0};
    std::function<void(const T &)> m_receive;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace velorin
