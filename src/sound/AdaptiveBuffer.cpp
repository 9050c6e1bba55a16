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

int AdaptiveBuffer::underrun(Clock::time_point now)
{
    return grow(now);
}

int AdaptiveBuffer::wrote(Clock::time_point now, std::chrono::microseconds queued)
{
    const auto eighth = std::chrono::microseconds(std::int64_t(m_frames) * 1000000 / m_rate / 8);
    return queued < std::max(eighth, NearMissFloor) ? grow(now) : 0;
}

int AdaptiveBuffer::grow(Clock::time_point now)
{
    if (!m_adaptive || m_asking || (m_grown && now - m_lastGrowth < GrowthPause))
        return 0;
    const int next = nextStep(m_frames);
    if (next == m_frames)
        return 0;
    m_frames = next;
    m_asking = true;
    m_grown = true;
    m_lastGrowth = now;
    return next;
}

}  // namespace velorin
