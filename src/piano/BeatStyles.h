#pragma once
// The three fixed beat styles: a name, a step length and a pattern text of
// five sections (intro, main, fill, pause, ending) joined by ";", each a
// list of steps joined by "|", each step a list of percussion notes joined
// by ",". The texts are kept as stored; they are parsed once when loaded
// into fixed arrays, so a step on the timer thread reads without allocating.  // MidiBeat

#include <QString>
#include <array>
#include <cstdint>

namespace velorin {

inline constexpr int BeatStyleCount = 3;
inline constexpr int BeatSectionCount = 5;
inline constexpr int BeatMaxSteps = 32;
inline constexpr int BeatMaxNotes = 8;

enum BeatSection { Intro = 0, MainPattern = 1, Fill = 2, Pause = 3, Ending = 4 };

struct BeatStep {
    std::array<std::uint8_t, BeatMaxNotes> notes{};
    int noteCount = 0;
};

struct BeatSectionSteps {
    std::array<BeatStep, BeatMaxSteps> steps{};
    int stepCount = 0;
};

struct BeatStyle {
    QString name;
    int stepMs = 0;     // StepMs
    QString pattern;    // Pattern, as stored
    std::array<BeatSectionSteps, BeatSectionCount> sections{};
};

// Splits a pattern into its sections, steps and notes. False (and `out`
// untouched) when it does not follow the grammar or exceeds the fixed sizes.
bool parseBeatPattern(const QString &pattern, std::array<BeatSectionSteps, BeatSectionCount> &out);

// The table, parsed.  // BeatStyles, LoadBeatStyles
const std::array<BeatStyle, BeatStyleCount> &beatStyles();

}  // namespace velorin
