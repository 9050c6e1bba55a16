// VELORIN_MIDI_TRACE: a decorator that appends one line per event on any
// device, "<microseconds since start> <device id> 0x<8 hex digits>" or
// open/reset/close in place of the message.
//
// A step timer sends through it, so a call only puts its event into a ring
// made up front and wakes a writer thread; the writer keeps the handle to
// device table and does the file writes. The file gets the lines a moment
// later, all of them by the time the decorator is destroyed.

#include "sound/MidiSystem.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

namespace velorin {

namespace {

class TracedMidiSystem : public MidiSystem {
public:
    TracedMidiSystem(std::unique_ptr<MidiSystem> inner, const QString &path)
        : m_inner(std::move(inner)), m_start(std::chrono::steady_clock::now()), m_ring(new Cell[RingSize])
    {
        for (std::uint64_t i = 0; i < RingSize; ++i)
            m_ring[i].sequence.store(i, std::memory_order_relaxed);
        m_file = std::fopen(QFile::encodeName(path).constData(), "a");
        m_writer = std::thread([this] { write(); });
    }
    ~TracedMidiSystem() override
    {
        m_stop.store(true);
        wake();
        m_writer.join();
        if (m_file)
            std::fclose(m_file);
    }

    int deviceCount() override { return m_inner->deviceCount(); }
    int deviceName(int id, QString *name) override { return m_inner->deviceName(id, name); }
    int open(int id, MidiHandle *handle) override
    {
        const int rc = m_inner->open(id, handle);
        if (rc == MidiOk)
            post(Kind::Open, *handle, static_cast<std::uint32_t>(id));
        return rc;
    }
    int sendShort(MidiHandle handle, std::uint32_t message) override
    {
        const int rc = m_inner->sendShort(handle, message);
        post(Kind::Message, handle, message);
        return rc;
    }
    // The line is stamped when the message is sent, not when it is due.
    int sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due) override
    {
        const int rc = m_inner->sendShortAt(handle, message, due);
        post(Kind::Message, handle, message);
        return rc;
    }
    int reset(MidiHandle handle) override
    {
        const int rc = m_inner->reset(handle);
        post(Kind::Reset, handle, 0);
        return rc;
    }
    int close(MidiHandle handle) override
    {
        const int rc = m_inner->close(handle);
        post(Kind::Close, handle, 0);
        return rc;
    }
    QString errorText(int code) override { return m_inner->errorText(code); }

private:
    enum class Kind : std::uint8_t { Open, Message, Reset, Close };
    struct Event {
        long long us = 0;
        MidiHandle handle = 0;
        std::uint32_t value = 0;   // the message, or the device id of an open
        Kind kind = Kind::Message;
    };
    // A bounded multi-producer ring: a cell is free for the producer whose
    // position equals its sequence, and ready for the writer at position + 1.
    struct Cell {
        std::atomic<std::uint64_t> sequence{0};
        Event event;
    };
    static constexpr std::uint64_t RingSize = 8192;

    void post(Kind kind, MidiHandle handle, std::uint32_t value)
    {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start)
                            .count();
        const std::uint64_t position = m_head.fetch_add(1, std::memory_order_relaxed);
        Cell &cell = m_ring[position % RingSize];
        // Only when the writer is a whole ring behind does an event wait for room.
        while (cell.sequence.load(std::memory_order_acquire) != position)
            std::this_thread::yield();
        cell.event = Event{us, handle, value, kind};
        cell.sequence.store(position + 1, std::memory_order_release);
        wake();
    }

    void wake()
    {
        m_posted.fetch_add(1, std::memory_order_release);
        m_posted.notify_one();
    }

    void write()
    {
        std::map<MidiHandle, int> devices;
        std::uint64_t tail = 0;
        long long last = 0;
        for (;;) {
            const std::uint32_t seen = m_posted.load(std::memory_order_acquire);
            const bool stopping = m_stop.load();
            bool wrote = false;
            for (;;) {
                Cell &cell = m_ring[tail % RingSize];
                if (cell.sequence.load(std::memory_order_acquire) != tail + 1)
                    break;
                const Event event = cell.event;
                cell.sequence.store(tail + RingSize, std::memory_order_release);
                ++tail;
                // Two threads may stamp their events in the other order than
                // they took their places; keep the file's times in line order.
                last = std::max(last, event.us);
                line(devices, event, last);
                wrote = true;
            }
            if (wrote && m_file)
                std::fflush(m_file);
            // Stop once every event posted before the stop was written.
            if (stopping && tail == m_head.load())
                return;
            m_posted.wait(seen, std::memory_order_acquire);
        }
    }

    // Sends on a handle that is not open are traced too, under device id -2,
    // so a trace shows what a window tried to send while nothing was open.
    void line(std::map<MidiHandle, int> &devices, const Event &event, long long us)
    {
        auto it = devices.find(event.handle);
        int device = it == devices.end() ? -2 : it->second;
        char what[16];
        switch (event.kind) {
        case Kind::Open:
            device = static_cast<int>(event.value);
            devices[event.handle] = device;
            std::snprintf(what, sizeof what, "open");
            break;
        case Kind::Message:
            std::snprintf(what, sizeof what, "0x%08x", event.value);
            break;
        case Kind::Reset:
            std::snprintf(what, sizeof what, "reset");
            break;
        case Kind::Close:
            std::snprintf(what, sizeof what, "close");
            if (it != devices.end())
                devices.erase(it);
            break;
        }
        if (m_file)
            std::fprintf(m_file, "%lld %d %s\n", us, device, what);
    }

    std::unique_ptr<MidiSystem> m_inner;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<Cell[]> m_ring;
    std::atomic<std::uint64_t> m_head{0};
    std::atomic<std::uint32_t> m_posted{0};
    std::atomic<bool> m_stop{false};
    std::FILE *m_file = nullptr;
    std::thread m_writer;
};

}  // namespace

std::unique_ptr<MidiSystem> wrapWithTrace(std::unique_ptr<MidiSystem> inner, const QString &path)
{
    return std::make_unique<TracedMidiSystem>(std::move(inner), path);
}

}  // namespace velorin
