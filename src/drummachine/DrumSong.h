#pragma once
// The drum song in memory: 100 patterns of 16 tracks x 16 steps, the song
// list, the loop flag and the tempo, and whether it has unsaved changes.
//
// Threads: every routine is for the window thread. The step timer reads the
// cells, the song list, the loop flag and the wanted period while the window
// edits them; those are std::atomic, each read and written whole, so a step
// never waits on a lock. Allocate it on the heap (it holds 1600 x 16 cells).

#include "drummachine/ModBeatCell.h"

namespace velorin {

class DrumSong {
public:
    // A new song, as reset() leaves it.
    DrumSong();
    DrumSong(const DrumSong &) = delete;
    DrumSong &operator=(const DrumSong &) = delete;

    // Every cell silent, volume 127, the default kit on every pattern; empty
    // song list, no loop, tempo 120 (period 125); no unsaved changes.
    void reset();
    // A song read from a file replaces this one; no unsaved changes.
    void apply(const SongData &song);
    // The song as plain values (for writing it).
    SongData snapshot() const;

    StepCell cell(int globalStep, int track) const { return m_cells[globalStep][track].load(); }
    // The cell the sequencer and the Edit commands read and write in place.
    SharedStepCell &shared(int globalStep, int track) { return m_cells[globalStep][track]; }
    const SharedStepCell &shared(int globalStep, int track) const { return m_cells[globalStep][track]; }

    // A track's instrument and volume in the pattern starting at `first`.
    int trackInst(int first, int track) const;
    int trackVol(int first, int track) const;
    // All 16 steps of a track in that pattern take the instrument and
    // volume, message recomputed; not marked as a change (callers do).
    void applyTrack(int first, int track, int inst, int vol);
    // The user moved a track's instrument control (35..81, clamped); a change.
    void setTrackInst(int first, int track, int inst);
    // The same for the volume control (0..127, clamped); 0 is a valid volume.
    void setTrackVol(int first, int track, int vol);
    // Step 0..15 of a track in the pattern toggles; a change. Returns
    // whether it is now a hit.
    bool toggle(int first, int step, int track);

    // Pattern numbers 1..100 in playing order; the first 0 ends the song.  // SongList
    int songEntry(int index) const { return m_songList[index].load(std::memory_order_relaxed); }
    void setSongEntry(int index, int pattern) { m_songList[index].store(std::int16_t(pattern)); }
    // Song playback starts again at the first entry after the last.  // LoopSong
    bool loops() const { return m_loop.load(); }
    void setLoop(bool loop);  // a change

    int tempo() const { return m_tempo; }  // beats per minute, 40..255  // Tempo
    // The tempo control changed (40..255, clamped): the wanted period from
    // it; a change.
    void setTempo(int tempo);
    // The step period the tempo asks for, in ms; the timer thread reads it.  // WantedPeriod
    int wantedPeriod() const { return m_wantedPeriod.load(); }

    bool isDirty() const { return m_dirty; }  // unsaved changes  // Dirty
    void setDirty(bool dirty) { m_dirty = dirty; }

private:
    std::array<std::array<SharedStepCell, DrumTrackCount>, DrumStepCount> m_cells;
    std::array<std::atomic<std::int16_t>, DrumSongLength> m_songList;
    std::atomic<bool> m_loop{false};
    std::atomic<int> m_wantedPeriod{125};
    int m_tempo = DrumDefaultTempo;
    bool m_dirty = false;
};

}  // namespace velorin
