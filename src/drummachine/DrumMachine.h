#pragma once
// The drum machine's model: one song, the sequencer that plays it and the
// Edit commands on it, and the routines that need more than one of them
// (a new song, a loaded song, editing the pattern the window shows).
// Allocate it on the heap (the song holds 1600 x 16 cells):
// std::make_unique<DrumMachine>(midi, timer).

#include "drummachine/DrumSequencer.h"
#include "drummachine/DrumSong.h"
#include "drummachine/PatternEdits.h"

namespace velorin {

class DrumMachine {
public:
    // Keeps references to both services; they must outlive it.
    DrumMachine(MidiSystem &midi, StepTimerService &timer);

    DrumSong &song() { return m_song; }
    const DrumSong &song() const { return m_song; }
    DrumSequencer &sequencer() { return m_sequencer; }
    const DrumSequencer &sequencer() const { return m_sequencer; }
    PatternEdits &edits() { return m_edits; }
    const PatternEdits &edits() const { return m_edits; }

    // A new song (see DrumSong::reset), pattern 1 shown. Stops playback first.  // ResetSong
    void newSong();
    // A song read from a file replaces this one, pattern 1 shown. Stops
    // playback first.  // ApplyLoadedSong
    void loadSong(const SongData &song);

    // The pattern the window shows and edits (see DrumSequencer).
    int shownFirst() const { return m_sequencer.shownFirst(); }
    int shownPattern() const { return m_sequencer.shownPattern(); }
    void selectPattern(int n) { m_sequencer.selectPattern(n); }
    StepCell cell(int globalStep, int track) const { return m_song.cell(globalStep, track); }

    // The shown pattern's track controls and cells (see DrumSong).
    int trackInst(int track) const { return m_song.trackInst(shownFirst(), track); }  // TrackInst
    int trackVol(int track) const { return m_song.trackVol(shownFirst(), track); }    // TrackVol
    void setTrackInst(int track, int inst) { m_song.setTrackInst(shownFirst(), track, inst); }
    void setTrackVol(int track, int vol) { m_song.setTrackVol(shownFirst(), track, vol); }
    bool toggleCell(int step, int track) { return m_song.toggle(shownFirst(), step, track); }  // ToggleCell

    // One Edit command on the shown pattern, after stopping pattern playback.
    bool edit(PatternEdits::Operation operation);

private:
    DrumSong m_song;
    DrumSequencer m_sequencer;
    PatternEdits m_edits;
};

}  // namespace velorin
