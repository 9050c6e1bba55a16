#include "sound/Limiter.h"

#include <algorithm>
#include <cmath>

namespace velorin {

Limiter::Limiter(int sampleRate)
    : m_holdFrames(int(HoldMs * sampleRate / 1000.0)),
      m_releaseCoefficient(float(1.0 - std::exp(-1000.0 / (ReleaseMs * sampleRate))))
{
}

void Limiter::process(float *stereo, int frames)
{
    for (int i = 0; i < frames; ++i)
        step(stereo[2 * i], stereo[2 * i + 1]);
}

void Limiter::process(float *left, float *right, int frames)
{
    for (int i = 0; i < frames; ++i)
        step(left[i], right[i]);
}

float Limiter::takeLeastGain()
{
    const float least = m_leastGain;
    m_leastGain = 1.0f;
    return least;
}

void Limiter::step(float &left, float &right)
{
    if (m_held < m_holdFrames)
        ++m_held;
    else if (m_gain < 1.0f)
        m_gain = std::min(1.0f, m_gain + (1.0f - m_gain) * m_releaseCoefficient + 1e-7f);
    const float peak = std::max(std::fabs(left), std::fabs(right)) * m_gain;
    if (peak > Ceiling) {
        m_gain *= Ceiling / peak;
        m_held = 0;
        m_leastGain = std::min(m_leastGain, m_gain);
    }
    if (m_gain < 1.0f) {
        left *= m_gain;
        right *= m_gain;
    }
    // Rounding in the gain can only leave a hair over; the ceiling is a promise.
    left = std::clamp(left, -Ceiling, Ceiling);
    right = std::clamp(right, -Ceiling, Ceiling);
}

}  // namespace velorin
