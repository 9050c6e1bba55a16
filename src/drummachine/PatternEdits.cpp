/*
 * Applies edit commands to one pattern's block of steps and tracks, written straight into the
 * song's shared cells through their atomics. Hits are the non-zero Active values, and the random
 * commands leave tracks without hits alone. Those commands all draw through random() and
 * drawDistinct(), so one replaced or reseeded source steers them. A command that refuses returns
 * before its first write, leaving both the cells and the changed flag as they were.
 */
#include "drummachine/PatternEdits.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace velorin {

namespace {

// Draws distinct values: floor(random * span) + offset, drawing again while
// the value was already taken. A generator stuck on taken values (only a
// test's) falls back to the first free value, so this always ends.
template <typename Random>
int drawDistinct(Random &&random, int span, int offset, const std::vector<int> &taken)
{
    // The limit only matters for a source that keeps repeating itself; a uniform one finds a free
    // value long before.
    for (int tries = 0; tries < 100000; ++tries) {
        // With span 47 and offset 35, a random value of 0.5 gives floor(23.5) = 23 and so 58. The
        // clamp keeps a source that returns 1.0 or more inside the span.
        const int v = std::clamp(int(std::floor(random() * span)), 0, span - 1) + offset;
        if (std::find(taken.begin(), taken.end(), v) == taken.end())
            return v;
    }
    for (int v = offset; v < offset + span; ++v)
        if (std::find(taken.begin(), taken.end(), v) == taken.end())
            return v;
    // Reached only when the whole span is taken, and then a duplicate comes back. The callers here
    // draw at most one value per track or per hit, fewer than or equal to their span.
    return offset;
}

}  // namespace

PatternEdits::PatternEdits(DrumSong &song) : m_song(song)
{
    // The cast keeps the low 32 bits of the clock count, the part that changes fastest.
    m_rng.seed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Any non-zero Active counts as a hit, not only the -1 that randomizePattern writes.
bool PatternEdits::trackHasHits(int first, int track) const
{
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        if (m_song.shared(first + s, track).Active.load(std::memory_order_relaxed) != 0)
            return true;
    return false;
}

double PatternEdits::random()
{
    // A replaced source is held to [0, 1); anything else, NaN included since its comparisons fail,
    // becomes 0.
    if (m_randomSource) {
        const double r = m_randomSource();
        return r >= 0.0 && r < 1.0 ? r : 0.0;
    }
    // The generator yields 0 to 4294967295, so dividing by 2^32 stays below 1.
    return double(m_rng()) / 4294967296.0;
}

bool PatternEdits::copy(int first)
{
    // The cells are copied by value, so later edits to the song leave the clipboard alone.
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        for (int t = 0; t < DrumTrackCount; ++t)
            m_clip[s][t] = m_song.cell(first + s, t);
    m_clipFull = true;
    return true;
}

bool PatternEdits::cut(int first)
{
    // The copy has to come first, because remove() clears the hits it needs to keep.
    copy(first);
    return remove(first);
}

bool PatternEdits::paste(int first)
{
    if (!m_clipFull)
        return false;
    // Whole cells are stored, so a paste replaces more than the hits, unlike remove() and the
    // shifts, which touch Active alone.
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        for (int t = 0; t < DrumTrackCount; ++t)
            m_song.shared(first + s, t).store(m_clip[s][t]);
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::remove(int first)
{
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        for (int t = 0; t < DrumTrackCount; ++t)
            m_song.shared(first + s, t).Active.store(0, std::memory_order_relaxed);
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::shiftLeft(int first)
{
    for (int t = 0; t < DrumTrackCount; ++t) {
        auto active = [&](int s) -> std::atomic<std::int16_t> & { return m_song.shared(first + s, t).Active; };
        // Step 0 is saved before the loop overwrites it. Going upwards, each step reads a
        // neighbour that has not moved yet: hits on 0 and 5 end on 15 and 4.
        const auto wrapped = active(0).load(std::memory_order_relaxed);
        for (int s = 0; s < DrumStepsPerPattern - 1; ++s)
            active(s).store(active(s + 1).load(std::memory_order_relaxed), std::memory_order_relaxed);
        active(DrumStepsPerPattern - 1).store(wrapped, std::memory_order_relaxed);
    }
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::shiftRight(int first)
{
    for (int t = 0; t < DrumTrackCount; ++t) {
        auto active = [&](int s) -> std::atomic<std::int16_t> & { return m_song.shared(first + s, t).Active; };
        const auto wrapped = active(DrumStepsPerPattern - 1).load(std::memory_order_relaxed);
        // Runs downwards for the same reason; upwards, the value of step 0 would spread over the
        // whole track. Hits on 15 and 3 end on 0 and 4.
        for (int s = DrumStepsPerPattern - 1; s > 0; --s)
            active(s).store(active(s - 1).load(std::memory_order_relaxed), std::memory_order_relaxed);
        active(0).store(wrapped, std::memory_order_relaxed);
    }
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::randomizePattern(int first)
{
    auto rnd = [this] { return random(); };
    for (int t = 0; t < DrumTrackCount; ++t) {
        // Counts and clears in one pass, so the old hits are gone before new ones are placed. A
        // track with every step hit gets every step back.
        int hits = 0;
        for (int s = 0; s < DrumStepsPerPattern; ++s) {
            auto &active = m_song.shared(first + s, t).Active;
            if (active.load(std::memory_order_relaxed) != 0)
                ++hits;
            active.store(0, std::memory_order_relaxed);
        }
        std::vector<int> chosen;
        for (int i = 0; i < hits; ++i) {
            const int s = drawDistinct(rnd, DrumStepsPerPattern, 0, chosen);
            chosen.push_back(s);
            m_song.shared(first + s, t).Active.store(-1, std::memory_order_relaxed);
        }
    }
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::randomizeKit(int first)
{
    auto rnd = [this] { return random(); };
    // Shared by all tracks, so no two tracks end on the same instrument; a track may still draw
    // the one it had.
    std::vector<int> drawn;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(first, t))
            continue;
        const int inst = drawDistinct(rnd, DrumGreatestInst - DrumLeastInst + 1, DrumLeastInst, drawn);
        drawn.push_back(inst);
        m_song.applyTrack(first, t, inst, m_song.trackVol(first, t));
    }
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::randomizeVolumes(int first)
{
    auto rnd = [this] { return random(); };
    std::vector<int> drawn;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(first, t))
            continue;
        // 65 * random + 63: 63..127.
        const int vol = drawDistinct(rnd, 65, 63, drawn);
        drawn.push_back(vol);
        m_song.applyTrack(first, t, m_song.trackInst(first, t), vol);
    }
    m_song.setDirty(true);
    return true;
}

bool PatternEdits::optimize(int first)
{
    // Stays -1 when no track has hits. This first pass only reads, so a refusal halfway through
    // has changed nothing.
    int loudest = -1;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(first, t))
            continue;
        const int vol = m_song.trackVol(first, t);
        if (vol >= DrumGreatestVol)
            return false;
        loudest = std::max(loudest, vol);
    }
    if (loudest >= 0) {
        // Volumes 90 and 110 give a raise of 17 and become 107 and 127; no track can pass the
        // maximum, as none is louder than the loudest.
        const int raise = DrumGreatestVol - loudest;
        for (int t = 0; t < DrumTrackCount; ++t)
            if (trackHasHits(first, t))
                m_song.applyTrack(first, t, m_song.trackInst(first, t), m_song.trackVol(first, t) + raise);
    }
    m_song.setDirty(true);
    return true;
}

}  // namespace velorin
