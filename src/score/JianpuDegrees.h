#pragma once
// What the jianpu text reader and writer agree on: where the degrees sit
// in a key, and the tuplets the text can say.

#include <array>
#include <cstddef>

namespace velorin::jianpu {

constexpr std::array<int, 7> kScale = {0, 2, 4, 5, 7, 9, 11};  // semitones of 1..7 above 1

inline int mod12(int v)
{
    return ((v % 12) + 12) % 12;
}

// The MIDI note of the undotted 1: the tonic nearest middle C, as the
// note editor's sheet places it (F and lower at or above, F♯ and up below).
inline int tonicMidi(int tonic)
{
    return tonic <= 5 ? 60 + tonic : 48 + tonic;
}

// The tuplet "N[": N notes in the time of this many (2..9).
inline int tupletNormal(int actual)
{
    static constexpr std::array<int, 10> normal = {0, 0, 3, 2, 3, 4, 4, 4, 6, 8};
    return normal[std::size_t(actual)];
}

}  // namespace velorin::jianpu
