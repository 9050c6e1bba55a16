#pragma once
// The drum machine's model: one song, the sequencer that plays it, the Edit
// commands on it and the edit history, and the routines that need more than
// one of them (a new song, a loaded song, editing the pattern the window
// shows). Every change a user makes goes through the history; the song
// counts as unsaved while the history is away from the point of the last
// load or save, or the tempo differs from the file's.
// Allocate it on the heap (the song holds 1600 x 16 cells):
// std::make_unique<DrumMachine>(midi, timer).

#include "drummachine/DrumSequencer.h"
#include "drummachine/DrumSong.h"
#include "drummachine/PatternEdits.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <functional>

namespace velorin {

class DrumMachine {
    Q_DECLARE_TR_FUNCTIONS(DrumMachine)

public:
    // Keeps references to both services; they must outlive it.
    DrumMachine(MidiSystem &midi, StepTimerService &timer);
    // The history reports its own clearing as it goes; nobody hears it.
    ~DrumMachine();
    DrumMachine(const DrumMachine &) = delete;
    DrumMachine &operator=(const DrumMachine &) = delete;

    DrumSong &song() { return m_song; }
    const DrumSong &song() const { return m_song; }
    DrumSequencer &sequencer() { return m_sequencer; }
    const DrumSequencer &sequencer() const { return m_sequencer; }
    PatternEdits &edits() { return m_edits; }
    const PatternEdits &edits() const { return m_edits; }

    // A new song (see DrumSong::reset), pattern 1 shown, a fresh history.
    // Stops playback first.  // ResetSong
    void newSong();
    // A song read from a file replaces this one, pattern 1 shown, a fresh
    // history. Stops playback first.  // ApplyLoadedSong
    void loadSong(const SongData &song);
    // The song as it is now is the one in its file (saved, or the user chose
    // to drop the changes).
    void markSaved();

    QUndoStack &history() { return m_history; }
    // Undo / redo one step; when it changed another pattern than the shown
    // one, that pattern is chosen so the change can be seen. False when
    // there was nothing to undo or redo.
    bool undo();
    bool redo();

    // The pattern the window shows and edits (see DrumSequencer).
    int shownFirst() const { return m_sequencer.shownFirst(); }
    int shownPattern() const { return m_sequencer.shownPattern(); }
    void selectPattern(int n) { m_sequencer.selectPattern(n); }
    StepCell cell(int globalStep, int track) const { return m_song.cell(globalStep, track); }

    // The shown pattern's track controls and cells (see DrumSong).
    int trackInst(int track) const { return m_song.trackInst(shownFirst(), track); }  // TrackInst
    int trackVol(int track) const { return m_song.trackVol(shownFirst(), track); }    // TrackVol
    // Consecutive changes of the same control of a track are one step.
    void setTrackInst(int track, int inst);
    void setTrackVol(int track, int vol);
    // Toggles a cell of the shown pattern; returns whether it is now a hit.
    // Toggles with the same stroke number (from newStroke()) pushed one after
    // another are one step; stroke 0 is a step of its own.  // ToggleCell
    bool toggleCell(int step, int track, int stroke = 0);
    int newStroke() { return ++m_lastStroke; }

    // One Edit command on the shown pattern, after stopping pattern
    // playback; `text` names its step in the history. Copy and a command
    // that did nothing leave the history alone.
    bool edit(PatternEdits::Operation operation, const QString &text = QString());

private:
    void pushCells(const QString &text, int firstTrack, int lastTrack, qint64 mergeKey,
                   const std::function<void()> &change);
    void updateDirty();
    bool step(bool back);

    DrumSong m_song;
    DrumSequencer m_sequencer;
    PatternEdits m_edits;
    QUndoStack m_history;
    int m_savedTempo = DrumDefaultTempo;
    int m_lastStroke = 0;
};

}  // namespace velorin
