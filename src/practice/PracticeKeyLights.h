#pragma once
// What a keyboard shows while a song is practised on it: the keys of the
// step to press now in a colour of their own, the step after it fainter,
// and a short green or red flash on a key judged right or wrong. Keys are
// indices from the keyboard's lowest pitch; pitches off the keyboard are
// not shown. Also how a song is moved by octaves onto such a keyboard.

#include "practice/KeyLight.h"
#include "practice/PracticeRun.h"
#include "practice/PracticeSong.h"

#include <vector>

namespace velorin {

// The octave shift that puts the most of a part's keys on a keyboard of
// keyCount keys from lowestPitch (the smallest shift among equals), and how
// many keys of its steps stay off it even so.
struct KeyboardFit {
    int transpose = 0;
    int unreachable = 0;
};
KeyboardFit fitToKeyboard(const PracticeSong &song, int lowestPitch, int keyCount);

class PracticeKeyLights {
public:
    static constexpr double FlashMs = 300;

    PracticeKeyLights(int lowestPitch, int keyCount);

    int lowestPitch() const { return m_lowest; }
    int keyCount() const { return int(m_flashUntil.size()); }
    // The step to press now and the one after it (-1: none) of song, its
    // pitches moved by shift semitones (the run's, after a key change).
    void showSteps(const PracticeSong &song, int current, int after, int shift = 0);
    // A key judged at nowMs: right, early and late flash green, wrong red;
    // a missed key does not flash.
    void judged(const NoteResult &result, double nowMs);
    void clear();

    // A flash outshines the lighting of the steps while it lasts.
    KeyLight light(int key, double nowMs) const;
    std::vector<KeyLight> lights(double nowMs) const;

private:
    int keyOf(int pitch) const;

    int m_lowest;
    std::vector<KeyLight> m_steps;
    std::vector<KeyLight> m_flash;
    std::vector<double> m_flashUntil;
};

}  // namespace velorin
