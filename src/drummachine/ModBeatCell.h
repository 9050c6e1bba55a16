#pragma once
// The drum machine's song in memory (100 patterns of 16 tracks x 16 steps, a
// song list, tempo and loop flag), the rules that edit it, and the sequencer
// that plays it on the step timer. No widgets: the drum window draws this
// model and turns user events into calls of the routines below.
//
// Threads: every routine here is for the window thread, except PatternStep
// and SongTick, which run on the step timer's thread. The fields those two
// read or advance are std::atomic, each read and written whole, so a step
// never waits on a lock the window thread holds. Allocate the model on the
// heap (it holds 1600 x 16 cells): std::make_unique<ModBeatCell>(...).

#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace velorin {

inline constexpr int DrumPatternCount = 100;
inline constexpr int DrumStepsPerPattern = 16;
inline constexpr int DrumTrackCount = 16;
inline constexpr int DrumStepCount = DrumPatternCount * DrumStepsPerPattern;  // 1600
inline constexpr int DrumSongLength = 100;
inline constexpr int DrumLeastTempo = 40;
inline constexpr int DrumGreatestTempo = 255;
inline constexpr int DrumDefaultTempo = 120;
inline constexpr int DrumLeastInst = 35;
inline constexpr int DrumGreatestInst = 81;
inline constexpr int DrumGreatestVol = 127;
inline constexpr std::uint32_t DrumProgramChange = 0xC9;  // program 0 on channel 10

// The instrument of each track in a new song.
inline constexpr std::array<std::int16_t, DrumTrackCount> DrumDefaultKit = {
    35, 37, 38, 39, 40, 42, 44, 46, 45, 47, 48, 50, 49, 51, 54, 56};

// Note on, channel 10: Vol * 65536 + Inst * 256 + 0x99.
constexpr std::int32_t drumNoteOn(int inst, int vol) { return vol * 65536 + inst * 256 + 0x99; }
// Note off, channel 10, velocity 0, for the key of a hit.
constexpr std::uint32_t drumRelease(int inst) { return 0x89u + std::uint32_t(inst) * 256u; }
// Step period in ms for a tempo: 60000 / tempo / 4, halves to the even
// neighbour (120 -> 125, 48 -> 312, 80 -> 188, 240 -> 62).
int drumPeriodForTempo(int tempo);

// One step of one track, as a plain value (clipboard, files, reading a cell).
struct StepCell {
    std::int16_t Active = 0;  // 0 silent, -1 a hit (any non-zero counts as a hit)
    std::int16_t Inst = DrumLeastInst;
    std::int16_t Vol = DrumGreatestVol;
    std::int32_t NoteOnMsg = drumNoteOn(DrumLeastInst, DrumGreatestVol);

    static StepCell make(bool active, int inst, int vol)
    {
        return {std::int16_t(active ? -1 : 0), std::int16_t(inst), std::int16_t(vol), drumNoteOn(inst, vol)};
    }
    bool operator==(const StepCell &) const = default;
};

// A whole song as plain values: what a file holds, read into this before the
// model is touched.
struct SongData {
    int tempo = DrumDefaultTempo;
    bool loop = false;
    std::vector<std::array<StepCell, DrumTrackCount>> cells =
        std::vector<std::array<StepCell, DrumTrackCount>>(DrumStepCount);
    std::array<std::int16_t, DrumSongLength> songList{};
};

// A cell as the model stores it: each field atomic, because the step timer
// reads cells while the window edits them.
struct SharedStepCell {
    std::atomic<std::int16_t> Active{0};
    std::atomic<std::int16_t> Inst{DrumLeastInst};
    std::atomic<std::int16_t> Vol{DrumGreatestVol};
    std::atomic<std::int32_t> NoteOnMsg{drumNoteOn(DrumLeastInst, DrumGreatestVol)};

    StepCell load() const;
    void store(const StepCell &cell);
};

// What the sequencer reports from the timer thread (see setSequencerListener).
struct SequencerEvent {
    enum Kind {
        PatternStepPlayed,  // step = the global step just sounded by pattern playback
        PatternSwitched,    // a queued pattern became current; step = its first global step
        SongStepPlayed,     // step = the global step just sounded by song playback
        SongEnded,          // the song ran out without looping; its timer is gone and the device reset
    };
    Kind kind;
    int step;
};

// The result of the device part of the drum machine's start-up.
struct DrumStartResult {
    enum Failure { None, NoOutputDevice, NoTimer, DeviceOpenFailed };
    Failure failure = None;
    QString message;  // the message box text; empty on success
    QString caption;  // the message box caption ("鼓点编辑器 - 错误状态"); error icon
    bool ok() const { return failure == None; }
};

// Fixed texts of the start-up the window shows itself.
inline const QString DrumCaption = QStringLiteral("鼓点编辑器");
inline const QString DrumAlreadyRunningText = QStringLiteral("鼓点编辑器正在运行.");  // information icon, caption DrumCaption
inline const QString DrumErrorCaption = QStringLiteral("鼓点编辑器 - 错误状态");

class ModBeatCell {
public:
    // The model keeps references to both services; they must outlive it.
    // The song starts as ResetSong leaves it; the random generator is seeded
    // from the clock.
    ModBeatCell(MidiSystem &midi, StepTimerService &timer);
    // Stops any playback and, if the device is still open, does what
    // CloseDrumDevice does, so no note is left sounding.
    ~ModBeatCell();
    ModBeatCell(const ModBeatCell &) = delete;
    ModBeatCell &operator=(const ModBeatCell &) = delete;

    // ------------------------------------------------------------ state
    // Read freely (atomics with .load()); change only through the routines
    // below. Fields marked (timer) are also read or advanced on the timer thread.

    // (timer) All 100 patterns: Cells[(pattern - 1) * 16 + step][track].
    std::array<std::array<SharedStepCell, DrumTrackCount>, DrumStepCount> Cells;
    // (timer) Pattern numbers 1..100 in playing order; the first 0 ends the song.
    std::array<std::atomic<std::int16_t>, DrumSongLength> SongList;
    // (timer) Song playback starts again at the first entry after the last.
    std::atomic<bool> LoopSong{false};

    bool Dirty = false;       // the song has unsaved changes
    bool LastSaveOk = false;  // the most recent save succeeded; false after a failed save, New or a load
    int Tempo = DrumDefaultTempo;  // beats per minute, 40..255

    // Sequencer (timer).
    std::atomic<MidiHandle> hMidiOut{0};
    std::atomic<int> TimerPeriod{125};
    std::atomic<int> WantedPeriod{125};
    std::atomic<int> TimerId{0};
    int TimerRes = 0;  // least period of the timer, begun by StartDrumDevice
    std::atomic<int> PtrnFirst{0}, PtrnLast{15}, PlayStep{0};
    std::atomic<bool> PatternQueued{false};
    std::atomic<int> QueuedFirst{0}, QueuedLast{15};
    std::atomic<int> SongStep{0}, SongPtrnFirst{0}, SongPtrnLast{15}, SongIndex{0};
    bool Playing = false;                  // pattern playback runs
    std::atomic<bool> SongPlaying{false};  // song playback runs (cleared by the timer at a song's end)

    // First global step of the pattern the window shows and edits: the
    // queued pattern while one waits to play, else the current one. Cell
    // painting and the track controls address this pattern, so what the
    // user sees is what changes; the Edit commands stop playback first,
    // after which it equals PtrnFirst.
    int EditFirst = 0;
    // The pattern number (1..100) the window shows.
    int shownPattern() const { return EditFirst / DrumStepsPerPattern + 1; }

    // Pattern clipboard; survives New and loading a song.
    std::array<std::array<StepCell, DrumTrackCount>, DrumStepsPerPattern> ClipCells{};
    bool ClipFull = false;  // Paste is offered only while set

    StepCell cell(int globalStep, int track) const { return Cells[globalStep][track].load(); }
    // The instrument and volume of a track in the shown pattern: set the
    // track's controls (under the window's Loading guard) from these after
    // New, a load, SelectPattern, Paste, Randomize Kit/Volumes and Optimize.
    int TrackInst(int track) const { return Cells[EditFirst][track].Inst.load(std::memory_order_relaxed); }
    int TrackVol(int track) const { return Cells[EditFirst][track].Vol.load(std::memory_order_relaxed); }

    // ------------------------------------------------------------ song
    // A new song: every cell silent, volume 127, the default kit on every
    // pattern; empty song list, no loop, pattern 1, tempo 120 (period 125),
    // nothing queued, Dirty and LastSaveOk false. Stops playback first.
    // The window then sets its names, caption and controls (from TrackInst,
    // TrackVol, Tempo; pattern chooser 1) without calling back in.
    void ResetSong();
    // A song read from a file replaces this one (ReadSongFile calls it after
    // validating everything): tempo and WantedPeriod, loop flag, all cells,
    // song list; pattern 1 current; nothing queued; Dirty and LastSaveOk
    // false. Stops playback first. The window then sets its caption
    // "鼓点编辑器 - " + FileTitle, pattern chooser 1, tempo and track
    // controls under Loading, redraws, and calls NoteRecentFile(FilePath).
    void ApplyLoadedSong(const SongData &song);
    // The song as plain values (for writing it).
    SongData Snapshot() const;
    // Pattern n (1..100, clamped) becomes the shown pattern. While pattern
    // playback runs it is queued and plays from the next pattern boundary;
    // otherwise it is current at once. Not a change to the song. The window
    // shows n as "001", sets the track controls from TrackInst/TrackVol
    // under Loading and redraws the grid from EditFirst.
    void SelectPattern(int n);
    // The user moved a track's instrument control (35..81, clamped): all 16
    // steps of the shown pattern take it, message recomputed; Dirty. Do not
    // call while the window itself sets controls (Loading).
    void SetTrackInst(int track, int inst);
    // The same for the volume control (0..127, clamped); 0 is a valid volume.
    void SetTrackVol(int track, int vol);
    // The user clicked (released inside) step 0..15 of a track: the step of
    // the shown pattern toggles; Dirty. Returns whether it is now a hit.
    bool ToggleCell(int step, int track);
    // Looping of song playback (the song window's loop box); Dirty.
    void SetLoopSong(bool loop);

    // ------------------------------------------------------------ edit commands
    // Each stops pattern playback first (the window should also call
    // StopIfPlaying itself and update its Play/Stop buttons), works on the 16
    // steps of the shown pattern on all 16 tracks, and sets Dirty unless
    // said otherwise. Redraw the grid afterwards; where TrackInst/TrackVol
    // can change, refresh the track controls too.
    void CopyPattern();        // clipboard = the pattern; Dirty unchanged
    void CutPattern();         // copy, then every step silent
    bool PastePattern();       // false (and nothing changes) while the clipboard is empty
    void DeletePattern();      // every step silent; instruments and volumes stay
    void ShiftPatternLeft();   // hits rotate one step left, step 15 takes step 0's
    void ShiftPatternRight();  // hits rotate one step right, step 0 takes step 15's
    void RandomizePattern();   // each track keeps its hit count on new random steps
    void RandomizeKit();       // tracks with hits get different random instruments 35..81
    void RandomizeVolumes();   // tracks with hits get different random volumes 63..127
    // Raises the tracks with hits so the loudest is 127, keeping the
    // differences. Returns false (and leaves Dirty as it was) when one of
    // them is already at 127; a pattern without hits is still marked changed.
    bool OptimizePattern();

    // The generator behind the random commands: uniform on [0, 1).
    void SeedRandom(std::uint32_t seed) { m_rng.seed(seed); }
    // Tests may replace it; an empty function restores the seeded generator.
    void setRandomSource(std::function<double()> source) { m_randomSource = std::move(source); }

    // ------------------------------------------------------------ device
    // The device part of the start-up, in order: an output device exists,
    // the timer's capabilities (TimerRes = least period) and beginning that
    // period, opening the default device (-1) and sending program change 0
    // on channel 10. On failure nothing stays open or begun; the window shows
    // result.message with an error icon and result.caption, and the program
    // ends. The platform and single-instance checks come before, in the window.
    DrumStartResult StartDrumDevice();
    // The device part of closing, after the window stopped playback and the
    // save prompt agreed: cancel the timer, end the period, reset and close
    // the device. Safe to call twice.
    void CloseDrumDevice();

    // ------------------------------------------------------------ sequencer
    // The tempo control changed (40..255, clamped): WantedPeriod from it;
    // Dirty. A running pattern timer adopts the period at the end of its
    // current step.
    void SetTempo(int tempo);
    // Starts pattern playback of the current pattern from its first step,
    // one period from now; does nothing while it already runs. Returns
    // whether it started (the window then disables Play, enables Stop).
    bool PlayPattern();
    // Stops pattern playback: timer cancelled, device reset, Playing false,
    // a queued pattern becomes current. While nothing plays it only resets
    // the device. The window enables Play and disables Stop.
    void StopPattern();
    // StopPattern when Playing; every command that edits, loads, saves or
    // leaves the window calls it first.
    void StopIfPlaying();
    // Song playback from SongList(0) (the song window's Play). Returns false
    // when the song is empty (SongList(0) is 0: the window beeps) or
    // anything already plays.
    bool PlaySong();
    // The song window's Stop (and closing it while playing): timer cancelled,
    // device reset, SongPlaying false.
    void StopSong();

    // The two step routines, called by the step timer on its thread with
    // the id of the timer that fired. Public for tests and benchmarks.
    void PatternStep(int timerId);
    void SongTick(int timerId);

    // Called on the timer thread after each step and at a pattern switch or
    // a song's end; it must not block (post to the window thread, e.g. a
    // queued signal or QMetaObject::invokeMethod(..., Qt::QueuedConnection)).
    // Install it while nothing plays (the timer thread reads it unlocked).
    void setSequencerListener(std::function<void(const SequencerEvent &)> listener);

    MidiSystem &midi() const { return m_midi; }
    StepTimerService &timer() const { return m_timer; }

private:
    void setPatternCurrent(int first);
    void killTimer();
    void resetDevice();
    void sendStep(int globalStep);
    void notify(SequencerEvent::Kind kind, int step);
    double random();
    template <typename Fn> void forPattern(Fn fn);
    bool trackHasHits(int track) const;
    void applyTrack(int track, int inst, int vol);

    MidiSystem &m_midi;
    StepTimerService &m_timer;
    bool m_periodBegun = false;
    std::function<void(const SequencerEvent &)> m_listener;
    std::mt19937 m_rng;
    std::function<double()> m_randomSource;
};

}  // namespace velorin
