#include "sound/TimingReadings.h"

#include <algorithm>

namespace velorin {

namespace {

std::chrono::microseconds distance(std::chrono::microseconds a, std::chrono::microseconds b)
{
    return a > b ? a - b : b - a;
}

}  // namespace

bool TimingReadings::take(std::chrono::microseconds later)
{
    const bool confirmed = m_suspect && distance(later, m_suspectLater) <= Agreement;
    if (m_trusted > 0 || confirmed || distance(later, {}) <= Disagreement) {
        m_trusted = std::max(0, m_trusted - 1);
        m_suspect = false;
        return true;
    }
    // The first of its kind, or one that agrees with neither: it waits.
    m_suspect = true;
    m_suspectLater = later;
    return false;
}

}  // namespace velorin
