#pragma once
// A peak limiter for interleaved stereo that adds no delay (a key must sound
// at once): every sample leaves at most Ceiling in magnitude, however loud
// the input. The gain falls at once to what a peak needs, holds there for
// HoldMs (so a loud low tone is not pumped cycle by cycle), then recovers
// over about ReleaseMs; both channels share one gain, so the stereo image
// does not wander. Below the ceiling the signal passes untouched. One
// limiter serves one stream: the live output and every export run their
// frames through it in order. No allocation, no lock.

namespace velorin {

class Limiter {
public:
    // About -1 dBFS: room for a lossy encoder's overshoot, and a 16-bit
    // sample never reaches full scale.
    static constexpr float Ceiling = 0.89f;
    static constexpr double HoldMs = 20.0;
    static constexpr double ReleaseMs = 80.0;

    explicit Limiter(int sampleRate);

    // In place; frames of left, right pairs.
    void process(float *stereo, int frames);
    // Separate left and right arrays, as an audio driver's callback has them.
    void process(float *left, float *right, int frames);

    // The smallest gain applied since the last call (1: nothing was limited).
    float takeLeastGain();

private:
    void step(float &left, float &right);

    int m_holdFrames;
    float m_releaseCoefficient;
    float m_gain = 1.0f;
    int m_held = 0;   // frames the gain has been held since it last fell
    float m_leastGain = 1.0f;
};

}  // namespace velorin
