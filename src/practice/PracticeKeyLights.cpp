#include "practice/PracticeKeyLights.h"

#include <cstdlib>
#include <limits>

namespace velorin {

KeyboardFit fitToKeyboard(const PracticeSong &song, int lowestPitch, int keyCount)
{
    const int highestPitch = lowestPitch + keyCount - 1;
    KeyboardFit best;
    best.unreachable = std::numeric_limits<int>::max();
    // Any shift further than the MIDI range cannot help.
    for (int octaves = 0; octaves <= 10; ++octaves) {
        for (int sign : {1, -1}) {
            if (octaves == 0 && sign < 0)
                continue;
            const int shift = sign * octaves * 12;
            int off = 0;
            for (const PracticeStep &step : song.steps())
                for (int pitch : step.pitches)
                    if (pitch + shift < lowestPitch || pitch + shift > highestPitch)
                        ++off;
            if (off < best.unreachable) {
                best.transpose = shift;
                best.unreachable = off;
            }
        }
    }
    if (song.steps().empty())
        best.unreachable = 0;
    return best;
}

PracticeKeyLights::PracticeKeyLights(int lowestPitch, int keyCount)
    : m_lowest(lowestPitch), m_steps(std::size_t(keyCount)), m_flash(std::size_t(keyCount)),
      m_flashUntil(std::size_t(keyCount), -std::numeric_limits<double>::infinity())
{
}

int PracticeKeyLights::keyOf(int pitch) const
{
    const int key = pitch - m_lowest;
    return key >= 0 && key < keyCount() ? key : -1;
}

void PracticeKeyLights::showSteps(const PracticeSong &song, int current, int after, int shift)
{
    std::fill(m_steps.begin(), m_steps.end(), KeyLight::None);
    const auto &steps = song.steps();
    // The step now wins where both share a key.
    for (auto [step, light] : {std::pair{after, KeyLight::After}, std::pair{current, KeyLight::Next}}) {
        if (step < 0 || std::size_t(step) >= steps.size())
            continue;
        for (int pitch : steps[std::size_t(step)].pitches)
            if (const int key = keyOf(pitch + shift); key >= 0)
                m_steps[std::size_t(key)] = light;
    }
}

void PracticeKeyLights::judged(const NoteResult &result, double nowMs)
{
    if (result.judgement == NoteJudgement::Missed)
        return;
    const int key = keyOf(result.pitch);
    if (key < 0)
        return;
    m_flash[std::size_t(key)] = result.judgement == NoteJudgement::Wrong ? KeyLight::Wrong : KeyLight::Right;
    m_flashUntil[std::size_t(key)] = nowMs + FlashMs;
}

void PracticeKeyLights::clear()
{
    std::fill(m_steps.begin(), m_steps.end(), KeyLight::None);
    std::fill(m_flashUntil.begin(), m_flashUntil.end(), -std::numeric_limits<double>::infinity());
}

KeyLight PracticeKeyLights::light(int key, double nowMs) const
{
    if (key < 0 || key >= keyCount())
        return KeyLight::None;
    if (nowMs < m_flashUntil[std::size_t(key)])
        return m_flash[std::size_t(key)];
    return m_steps[std::size_t(key)];
}

std::vector<KeyLight> PracticeKeyLights::lights(double nowMs) const
{
    std::vector<KeyLight> all(m_steps.size());
    for (int key = 0; key < keyCount(); ++key)
        all[std::size_t(key)] = light(key, nowMs);
    return all;
}

}  // namespace velorin
