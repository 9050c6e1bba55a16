#include "sound/AdaptiveBuffer.h"

#include <algorithm>

namespace velorin {

namespace {

constexpr auto NearMissFloor = std::chrono::microseconds(1000);

}  // namespace

AdaptiveBuffer::AdaptiveBuffer(int sampleRate, int frames, bool adaptive)
    : m_rate(sampleRate), m_adaptive(adaptive), m_frames(std::clamp(frames, SmallestFrames / 8, LargestFrames))
{
}

int AdaptiveBuffer::nextStep(int frames)
{
    return std::min(LargestFrames, std::max(frames + 1, frames * 3 / 2));
}

int AdaptiveBuffer::previousStep(int frames)
{
    // Rounded up, so that 661 goes back to 441 and 991 to 661.
    return std::min(frames, std::max(SmallestFrames, (frames * 2 + 2) / 3));
}

int AdaptiveBuffer::underrun(Clock::time_point now)
{
    if (!m_adaptive)
        return 0;
    startStretch(now);
    return grow(now, Reason::RanDry);
}

int AdaptiveBuffer::wrote(Clock::time_point now, std::chrono::microseconds queued)
{
    if (!m_adaptive)
        return 0;
    if (!m_stretchStarted)
        startStretch(now);
    if (queued < nearMissBar(m_frames)) {
        startStretch(now);
        return nearMissesCameBack(now) ? grow(now, Reason::NearMisses) : 0;
    }
    if (!m_anyWrite || queued < m_lowest)
        m_lowest = queued;
    if (!m_anyWrite || queued > m_highest)
        m_highest = queued;
    m_anyWrite = true;
    if (m_asking || now - m_stretchStart < m_stretch)
        return 0;
    // The server asks for more when the queue has run down to a share of
    // the buffer (the most seen at a write, about 0.5 to 0.7 here); a late
    // write finds less. The smaller buffer would have held that share of
    // the difference less at every write of the stretch.
    const int smaller = previousStep(m_frames);
    const auto less = m_highest * (m_frames - smaller) / m_frames;
    const bool wouldHold = smaller < m_frames && m_lowest - less >= nearMissBar(smaller);
    startStretch(now);
    if (!wouldHold)
        return 0;
    m_shrunk = true;
    m_lastShrink = now;
    return resize(now, smaller, Reason::CleanStretch);
}

bool AdaptiveBuffer::nearMissesCameBack(Clock::time_point now)
{
    // A moment is counted from its first near miss, so that near misses
    // that go on and on count again and again.
    if (m_anyNearMiss && now - m_lastNearMiss < NearMissMoment)
        return false;
    m_anyNearMiss = true;
    m_lastNearMiss = now;
    int kept = 0;
    for (int i = 0; i < m_moments; ++i)
        if (now - m_nearMisses[i] < NearMissWindow)
            m_nearMisses[kept++] = m_nearMisses[i];
    m_moments = kept;
    if (m_moments == NearMissesToGrow) {
        std::rotate(m_nearMisses.begin(), m_nearMisses.begin() + 1, m_nearMisses.end());
        --m_moments;
    }
    m_nearMisses[m_moments++] = now;
    return m_moments == NearMissesToGrow;
}

int AdaptiveBuffer::grow(Clock::time_point now, Reason reason)
{
    if (m_asking || (m_grown && now - m_lastGrowth < GrowthPause))
        return 0;
    const int next = nextStep(m_frames);
    if (next == m_frames)
        return 0;
    // Trouble soon after a shrink: that size was too small after all.
    if (m_shrunk && now - m_lastShrink < m_stretch)
        m_stretch = std::min<std::chrono::microseconds>(m_stretch * 2, LongestCleanStretch);
    m_shrunk = false;
    m_grown = true;
    m_lastGrowth = now;
    m_moments = 0;
    return resize(now, next, reason);
}

int AdaptiveBuffer::resize(Clock::time_point now, int frames, Reason reason)
{
    m_frames = frames;
    m_reason = reason;
    m_asking = true;
    startStretch(now);
    return frames;
}

void AdaptiveBuffer::startStretch(Clock::time_point now)
{
    m_stretchStarted = true;
    m_stretchStart = now;
    m_anyWrite = false;
}

std::chrono::microseconds AdaptiveBuffer::duration(int frames) const
{
    return std::chrono::microseconds(std::int64_t(frames) * 1000000 / m_rate);
}

std::chrono::microseconds AdaptiveBuffer::nearMissBar(int frames) const
{
    return std::max(duration(frames) / 8, NearMissFloor);
}

}  // namespace velorin
