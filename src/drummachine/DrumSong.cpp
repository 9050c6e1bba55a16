/*
 * Holds the song for both the editing window and the step timer. reset and apply replace the whole
 * song and clear the unsaved mark, snapshot copies it out as plain values, and the track, toggle,
 * loop and tempo routines change one part and set the mark. Instrument and volume are stored in
 * each step but edited per pattern, so applyTrack writes them to all 16 steps.
 */
#include "drummachine/DrumSong.h"

#include <algorithm>

namespace velorin {

DrumSong::DrumSong()
{
    for (auto &entry : m_songList)
        entry.store(0);
    reset();
}

void DrumSong::reset()
{
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            m_cells[step][t].store(StepCell::make(false, DrumDefaultKit[t], DrumGreatestVol));
    for (auto &entry : m_songList)
        entry.store(0, std::memory_order_relaxed);
    m_loop = false;
    m_tempo = DrumDefaultTempo;
    m_wantedPeriod = drumPeriodForTempo(DrumDefaultTempo);
    m_dirty = false;
}

void DrumSong::apply(const SongData &song)
{
    // Only the tempo is clamped. Cells and list entries are copied as given, so song.cells must
    // have DrumStepCount rows.
    m_tempo = std::clamp(song.tempo, DrumLeastTempo, DrumGreatestTempo);
    m_wantedPeriod = drumPeriodForTempo(m_tempo);
    m_loop = song.loop;
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            m_cells[step][t].store(song.cells[step][t]);
    for (int i = 0; i < DrumSongLength; ++i)
        m_songList[i].store(song.songList[i], std::memory_order_relaxed);
    m_dirty = false;
}

SongData DrumSong::snapshot() const
{
    SongData song;
    song.tempo = m_tempo;
    song.loop = m_loop.load();
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            song.cells[step][t] = m_cells[step][t].load();
    for (int i = 0; i < DrumSongLength; ++i)
        song.songList[i] = m_songList[i].load(std::memory_order_relaxed);
    return song;
}

int DrumSong::trackInst(int first, int track) const
{
    // The pattern's first step answers for all 16, since applyTrack gives them the same
    // instrument.
    return m_cells[first][track].Inst.load(std::memory_order_relaxed);
}

int DrumSong::trackVol(int first, int track) const
{
    return m_cells[first][track].Vol.load(std::memory_order_relaxed);
}

// Active is left alone, so the track's hits survive. The message has to be stored along with its
// parts: key 35 at volume 127 gives 0x7F2399.
void DrumSong::applyTrack(int first, int track, int inst, int vol)
{
    for (int s = 0; s < DrumStepsPerPattern; ++s) {
        SharedStepCell &c = m_cells[first + s][track];
        c.Inst.store(std::int16_t(inst), std::memory_order_relaxed);
        c.Vol.store(std::int16_t(vol), std::memory_order_relaxed);
        c.NoteOnMsg.store(drumNoteOn(inst, vol), std::memory_order_relaxed);
    }
}

void DrumSong::setTrackInst(int first, int track, int inst)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    applyTrack(first, track, std::clamp(inst, DrumLeastInst, DrumGreatestInst), trackVol(first, track));
    m_dirty = true;
}

void DrumSong::setTrackVol(int first, int track, int vol)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    applyTrack(first, track, trackInst(first, track), std::clamp(vol, 0, DrumGreatestVol));
    m_dirty = true;
}

bool DrumSong::toggle(int first, int step, int track)
{
    if (step < 0 || step >= DrumStepsPerPattern || track < 0 || track >= DrumTrackCount)
        return false;
    auto &active = m_cells[first + step][track].Active;
    // Any non-zero value counts as a hit and goes to 0. The separate load and store lose no change
    // as long as only the window thread writes cells.
    const bool hit = active.load(std::memory_order_relaxed) == 0;
    active.store(hit ? -1 : 0, std::memory_order_relaxed);
    m_dirty = true;
    return hit;
}

void DrumSong::setLoop(bool loop)
{
    m_loop = loop;
    m_dirty = true;
}

void DrumSong::setTempo(int tempo)
{
    m_tempo = std::clamp(tempo, DrumLeastTempo, DrumGreatestTempo);
    // Uses the clamped tempo: 300 becomes 255, and 15000 / 255 is 58 remainder 210, which rounds
    // to 59 ms.
    m_wantedPeriod = drumPeriodForTempo(m_tempo);
    m_dirty = true;
}

}  // namespace velorin
