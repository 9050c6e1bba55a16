#pragma once
// A bounded lock-free queue of trivially copyable values: many producers on
// any thread, one consumer. All cells are made up front, so pushing never
// allocates and never takes a lock. What a push does when every cell is
// taken is the ring's parameter:
//   RingFull::Drop  the value is dropped and counted (a report the consumer
//                   can do without);
//   RingFull::Wait  the producer yields until the consumer frees its cell
//                   (a message that must not be lost; only a consumer that
//                   stopped consuming makes it wait).
// Values come out in the order their producers claimed cells; one
// producer's values keep its order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>

namespace velorin {

enum class RingFull { Drop, Wait };

template <typename T, RingFull WhenFull>
class BoundedRing {
    static_assert(std::is_trivially_copyable_v<T>, "values are copied into preallocated cells");

public:
    // capacity is rounded up to a power of two.
    explicit BoundedRing(std::size_t capacity)
        : m_capacity(roundUp(capacity)), m_mask(m_capacity - 1), m_cells(new Cell[m_capacity])
    {
        for (std::size_t i = 0; i < m_capacity; ++i)
            m_cells[i].sequence.store(i, std::memory_order_relaxed);
    }
    BoundedRing(const BoundedRing &) = delete;
    BoundedRing &operator=(const BoundedRing &) = delete;

    std::size_t capacity() const { return m_capacity; }

    // Any thread. False only for a dropped value (RingFull::Drop).
    bool push(const T &value)
    {
        // A cell is free for the producer whose position equals its
        // sequence, and ready for the consumer at position + 1.
        if constexpr (WhenFull == RingFull::Wait) {
            const std::size_t position = m_tail.fetch_add(1, std::memory_order_relaxed);
            Cell &cell = m_cells[position & m_mask];
            while (cell.sequence.load(std::memory_order_acquire) != position)
                std::this_thread::yield();
            publish(cell, position, value);
            return true;
        } else {
            std::size_t position = m_tail.load(std::memory_order_relaxed);
            for (;;) {
                Cell &cell = m_cells[position & m_mask];
                const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
                const auto difference = std::intptr_t(sequence) - std::intptr_t(position);
                if (difference == 0) {
                    if (m_tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                        publish(cell, position, value);
                        return true;
                    }
                } else if (difference < 0) {
                    m_dropped.fetch_add(1, std::memory_order_relaxed);
                    return false;
                } else {
                    position = m_tail.load(std::memory_order_relaxed);
                }
            }
        }
    }

    // The consumer only. False when the next value is not there yet (empty,
    // or its producer is still writing it: later values wait for it).
    bool pop(T &value)
    {
        Cell &cell = m_cells[m_head & m_mask];
        if (cell.sequence.load(std::memory_order_acquire) != m_head + 1)
            return false;
        value = cell.value;
        cell.sequence.store(m_head + m_capacity, std::memory_order_release);
        ++m_head;
        return true;
    }

    // Values dropped for a full ring (RingFull::Drop) since it was made.
    std::size_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    struct Cell {
        std::atomic<std::size_t> sequence{0};
        T value{};
    };

    static std::size_t roundUp(std::size_t n)
    {
        std::size_t c = 2;
        while (c < n)
            c <<= 1;
        return c;
    }
    static void publish(Cell &cell, std::size_t position, const T &value)
    {
        cell.value = value;
        cell.sequence.store(position + 1, std::memory_order_release);
    }

    const std::size_t m_capacity;
    const std::size_t m_mask;
    std::unique_ptr<Cell[]> m_cells;
    alignas(64) std::atomic<std::size_t> m_tail{0};
    alignas(64) std::size_t m_head = 0;
    std::atomic<std::size_t> m_dropped{0};
};

}  // namespace velorin
