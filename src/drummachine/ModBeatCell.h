#pragma once
// The drum machine's sizes, limits and plain values: a step of one track, a
// whole song as a file holds it, what the sequencer reports, the result of
// the device start-up and the fixed texts. The parts that hold and change
// them are DrumSong (the song), DrumSequencer (playback), PatternEdits (the
// Edit commands), DrumMachine (the three together) and DrumDocument (files).

#include "sound/ShortMessage.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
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
inline constexpr std::uint32_t DrumProgramChange = midi::programChange(midi::PercussionChannel, 0);  // program 0 on channel 10

// The instrument of each track in a new song.
inline constexpr std::array<std::int16_t, DrumTrackCount> DrumDefaultKit = {
    35, 37, 38, 39, 40, 42, 44, 46, 45, 47, 48, 50, 49, 51, 54, 56};

// Note on, channel 10, at the step's volume.
constexpr std::int32_t drumNoteOn(int inst, int vol) { return std::int32_t(midi::noteOn(midi::PercussionChannel, inst, vol)); }
// Note off, channel 10, velocity 0, for the key of a hit.
constexpr std::uint32_t drumRelease(int inst) { return midi::noteOff(midi::PercussionChannel, inst); }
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
// song is touched.
struct SongData {
    int tempo = DrumDefaultTempo;
    bool loop = false;
    std::vector<std::array<StepCell, DrumTrackCount>> cells =
        std::vector<std::array<StepCell, DrumTrackCount>>(DrumStepCount);
    std::array<std::int16_t, DrumSongLength> songList{};
};

// A cell as the song stores it: each field atomic, because the step timer
// reads cells while the window edits them.
struct SharedStepCell {
    std::atomic<std::int16_t> Active{0};
    std::atomic<std::int16_t> Inst{DrumLeastInst};
    std::atomic<std::int16_t> Vol{DrumGreatestVol};
    std::atomic<std::int32_t> NoteOnMsg{drumNoteOn(DrumLeastInst, DrumGreatestVol)};

    StepCell load() const;
    void store(const StepCell &cell);
};

// What the sequencer reports from the timer thread (see DrumSequencer::setListener).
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
    int deviceCode = 0;  // DeviceOpenFailed: the device layer's result, for its own explanation
    bool ok() const { return failure == None; }
};

// Fixed texts of the start-up.
inline QString drumCaption() { return QCoreApplication::translate("DrumMachine", "鼓点编辑器"); }
inline QString drumAlreadyRunningText() { return QCoreApplication::translate("DrumMachine", "鼓点编辑器正在运行."); }  // information icon, caption drumCaption()
inline QString drumErrorCaption() { return QCoreApplication::translate("DrumMachine", "鼓点编辑器 - 错误状态"); }
inline QString drumNotStartedText() { return QCoreApplication::translate("DrumMachine", "\n\n鼓点编辑器没有启动。"); }  // after each start-up failure

}  // namespace velorin
