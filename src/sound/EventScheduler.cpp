#include "sound/EventScheduler.h"

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

std::int64_t nsOf(EventScheduler::Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// A callback stands for the time its first frame is due to be rendered, but
// it wakes up late by a varying amount, and drivers call several times in a
// burst to fill their buffer. The clock follows the earliest wake-up of the
// last two spans of this length, so it is never ahead of a callback and a
// message sent on time is always in before its block renders.
constexpr std::int64_t SpanNs = 500'000'000;
// When the earliest wake-up moves later (drift, or a start-up burst aging
// out), the clock follows at this rate, so messages already placed are not
// moved before a block just rendered; a jump beyond StallNs (the stream
// stalled and resumed later) is taken at once.
constexpr double SlewPerFrame = 1e-3;
constexpr double StallNs = 20e6;
// Anchor::Stream: a reading further than this from the clock is a real jump
// (a drop-out's gap is at least a few ms); nearer ones are jitter of the
// stream's timing estimate and pull the clock by a fraction.
constexpr double StreamJumpNs = 3e6;
constexpr double StreamPull = 1.0 / 16;

}  // namespace

EventScheduler::EventScheduler(int sampleRate, std::chrono::microseconds latency)
    : m_rate(sampleRate),
      m_latencyNs(latency.count() * 1000),
      m_pending(new Event[PendingSize])
{
}

EventScheduler::~EventScheduler() = default;

void EventScheduler::postLive(std::uint32_t message)
{
    post(message, Clock::time_point{}, true);
}

void EventScheduler::post(std::uint32_t message, Clock::time_point due)
{
    post(message, due, false);
}

void EventScheduler::post(std::uint32_t message, Clock::time_point due, bool live)
{
    Event event;
    event.dueNs = nsOf(due);
    event.message = message;
    event.live = live;
    m_ring.push(event);
}

void EventScheduler::drain()
{
    while (m_pendingCount < PendingSize) {
        Event &event = m_pending[m_pendingCount];
        if (!m_ring.pop(event))
            break;
        event.serial = m_taken++;
        ++m_pendingCount;
    }
}

std::int64_t EventScheduler::frameOf(std::int64_t dueNs) const
{
    const double ns = double(dueNs) + double(m_latencyNs.load(std::memory_order_relaxed)) - m_originNs;
    return std::int64_t(std::floor(ns * m_rate / 1e9));
}

void EventScheduler::render(Target &target, int frames, Clock::time_point at, Anchor anchor)
{
    if (frames <= 0)
        return;
    const std::int64_t atNs = nsOf(at);
    const double candidate = double(atNs) - double(m_frames) * 1e9 / m_rate;
    if (anchor == Anchor::Stream) {
        const bool jump = std::abs(candidate - m_originNs) > StreamJumpNs;
        if (!m_anchored || m_resync.exchange(false, std::memory_order_acq_rel) || jump)
            m_originNs = candidate;
        else
            m_originNs += (candidate - m_originNs) * StreamPull;
    } else if (!m_anchored || anchor == Anchor::Exact) {
        m_spanMin = m_previousSpanMin = candidate;
        m_spanStartNs = atNs;
    } else {
        m_spanMin = std::min(m_spanMin, candidate);
        if (atNs - m_spanStartNs > SpanNs) {
            m_previousSpanMin = m_spanMin;
            m_spanMin = candidate;
            m_spanStartNs = atNs;
        }
    }
    if (anchor != Anchor::Stream) {
        const double earliest = std::min(m_spanMin, m_previousSpanMin);
        if (!m_anchored || anchor == Anchor::Exact || earliest <= m_originNs || earliest - m_originNs > StallNs)
            m_originNs = earliest;
        else
            m_originNs = std::min(earliest, m_originNs + SlewPerFrame * frames * 1e9 / m_rate);
    }
    m_anchored = true;

    drain();
    const std::int64_t start = std::int64_t(m_frames);
    const std::int64_t end = start + frames;
    // The synth computes whole blocks: asked for frames that end inside a
    // block, it computes all of it and keeps the rest for the next call. So a
    // message goes in with the call in which its block begins, even when its
    // own frame lies in the next call; left for that one, it would sound a
    // whole block late.
    auto blockStart = [](std::int64_t frame) { return frame / BlockFrames * BlockFrames; };
    // Late messages (their block was computed already) play at the first
    // frame still to come; equal frames keep the post order.
    for (std::size_t i = 0; i < m_pendingCount; ++i) {
        if (m_pending[i].live) {
            m_pending[i].frame = start;
            continue;
        }
        const std::int64_t frame = frameOf(m_pending[i].dueNs);
        m_pending[i].late = frame < start || blockStart(frame) < start;
        m_pending[i].frame = std::max(start, frame);
    }
    std::sort(m_pending.get(), m_pending.get() + m_pendingCount, [](const Event &a, const Event &b) {
        return a.frame != b.frame ? a.frame < b.frame : a.serial < b.serial;
    });

    std::int64_t position = start;
    std::size_t applied = 0;
    for (; applied < m_pendingCount && blockStart(m_pending[applied].frame) < end; ++applied) {
        const Event &event = m_pending[applied];
        // Before the block that holds the event's frame.
        const std::int64_t block = std::max(position, blockStart(event.frame));
        if (block > position) {
            target.render(int(position - start), int(block - position));
            position = block;
        }
        target.apply(event.message);
        if (event.late)
            m_late.fetch_add(1, std::memory_order_relaxed);
    }
    if (end > position)
        target.render(int(position - start), int(end - position));
    std::move(m_pending.get() + applied, m_pending.get() + m_pendingCount, m_pending.get());
    m_pendingCount -= applied;
    m_frames = std::uint64_t(end);
}

}  // namespace velorin
