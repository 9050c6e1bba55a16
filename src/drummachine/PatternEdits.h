#pragma once
// The Edit commands of the drum machine: each works on the 16 steps of one
// pattern (given by its first global step) on all 16 tracks of a song, and
// marks the song changed unless said otherwise. The pattern clipboard lives
// here and survives a new song and loading one. Playback must be stopped
// first (DrumMachine::edit does that).

#include "drummachine/DrumSong.h"

#include <functional>
#include <random>

namespace velorin {

class PatternEdits {
public:
    // One command, as the Edit menu's table names it: true when it did its
    // work (Paste with an empty clipboard and a refused Optimize do nothing).
    using Operation = bool (PatternEdits::*)(int first);

    // Keeps a reference to the song. The random generator is seeded from the clock.
    explicit PatternEdits(DrumSong &song);

    bool copy(int first);              // clipboard = the pattern; no change to the song  // CopyPattern
    bool cut(int first);               // copy, then every step silent  // CutPattern
    bool paste(int first);             // false (and nothing changes) while the clipboard is empty  // PastePattern
    bool remove(int first);            // every step silent; instruments and volumes stay  // DeletePattern
    bool shiftLeft(int first);         // hits rotate one step left, step 15 takes step 0's
    bool shiftRight(int first);        // hits rotate one step right, step 0 takes step 15's
    bool randomizePattern(int first);  // each track keeps its hit count on new random steps
    bool randomizeKit(int first);      // tracks with hits get different random instruments 35..81
    bool randomizeVolumes(int first);  // tracks with hits get different random volumes 63..127
    // Raises the tracks with hits so the loudest is 127, keeping the
    // differences. False (and the song's changed flag as it was) when one of
    // them is already at 127; a pattern without hits is still marked changed.  // OptimizePattern
    bool optimize(int first);

    bool hasClip() const { return m_clipFull; }  // Paste is offered only while set  // ClipFull

    // The generator behind the random commands: uniform on [0, 1).
    void seedRandom(std::uint32_t seed) { m_rng.seed(seed); }
    // Tests may replace it; an empty function restores the seeded generator.
    void setRandomSource(std::function<double()> source) { m_randomSource = std::move(source); }

private:
    double random();
    bool trackHasHits(int first, int track) const;

    DrumSong &m_song;
    std::array<std::array<StepCell, DrumTrackCount>, DrumStepsPerPattern> m_clip{};  // ClipCells
    bool m_clipFull = false;
    std::mt19937 m_rng;
    std::function<double()> m_randomSource;
};

}  // namespace velorin
