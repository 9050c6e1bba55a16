#pragma once
// The stage's two automatic voices: a broken-chord accompaniment on channel 1
// (nylon guitar) and a drum beat on channel 2, both playing keys of the
// 65-key keyboard, so they follow the NotePlayer's BaseNote and Velocity and
// share its repeat permission. Steps come from two precise ticks of the tick
// source it is given (Timer2 for the chord, Timer8 for the beat), which it
// starts, stops and re-times itself.

#include "core/TickSource.h"
#include "sound/MidiOut.h"
#include "stage/NotePlayer.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velorin {

// One tempo button: its control, its pictured word and the step time it sets.
struct TempoButton {
    const char *control;
    const char *caption;  // UTF-8
    int stepMs;
};
// Left to right: 极慢 稍慢 慢 中 稍快 快速 极快 (Picture43..Picture49).
extern const std::array<TempoButton, 7> TempoButtons;

// One chord button: its control, its pictured word and the ChordType it selects.
struct ChordButton {
    const char *control;
    const char *caption;  // UTF-8
    std::int16_t chordType;
};
// Row by row (4/4, 3/4, 2/4), left to right within a row.
extern const std::array<ChordButton, 24> ChordButtons;

// What the window shows for the accompaniment.
class AccompanimentListener {
public:
    virtual ~AccompanimentListener() = default;
    // Label114's new text.
    virtual void showChordLabel(const QString &text) = 0;
};

class Accompaniment {
public:
    static constexpr int ChordChannel = 1;
    static constexpr int BeatChannel = 2;
    static constexpr int GuitarProgram = 24;     // nylon-string guitar
    static constexpr int SynthDrumProgram = 118;  // beats 1 and 2
    static constexpr int MelodicTomProgram = 117; // beats 3 to 8
    static constexpr int InitialStepMs = 260;
    static constexpr int VelocityDrop = 50;       // the voices play softer than the melody
    static constexpr const char *ChordTickName = "Timer2";
    static constexpr const char *BeatTickName = "Timer8";

    Accompaniment(MidiOut &out, NotePlayer &player, TickSource &ticks, AccompanimentListener *listener = nullptr);
    void setListener(AccompanimentListener *listener) { m_listener = listener; }

    // --- buttons ---
    // A chord button (Picture19..Picture42) with its ChordType 2..25; others ignored.
    void chordButton(int chordType);
    // 关 of the chord row (Picture18).
    void chordOff();
    // Tempo button 0..6 of TempoButtons (Picture43..Picture49): sets the step time only.
    void tempoButton(int button);
    // Beat button 1..8 (Picture51..Picture58); others ignored.
    void beatButton(int pattern);
    // 关 of the beat row (Picture50). Timer8 keeps running and idles.
    void beatOff();

    // --- ticks: the tick source calls these ---
    void chordTick();  // Timer2
    void beatTick();   // Timer8

    // --- the voices ---
    void ksvia(int index);  // channel 1
    void ksvib(int index);  // channel 2

    // --- state the window shows ---
    std::int16_t ChordType() const { return m_chordType; }
    std::int16_t ChordStep() const { return m_chordStep; }
    std::int16_t RhythmPattern() const { return m_rhythmPattern; }
    std::int16_t RhythmStep() const { return m_rhythmStep; }
    int chordIntervalMs() const { return m_chordInterval; }  // Timer2
    int beatIntervalMs() const { return m_beatInterval; }    // Timer8
    bool chordTimerRunning() const { return m_chordTick->isActive(); }
    bool beatTimerRunning() const { return m_beatTick->isActive(); }
    const QString &Label114() const { return m_label114; }
    std::int16_t chordLastKey() const { return m_chordLastKey; }
    std::int16_t beatLastKey() const { return m_beatLastKey; }

    // The keys of chord type t's cycle (2..25), one per tick; empty for others.
    static const std::vector<int> &chordCycle(int chordType);
    // The keys beat pattern p (1..8) plays at tick 1..cycle length.
    static int beatCycleLength(int pattern);
    static std::vector<int> beatKeysAt(int pattern, int tick);

private:
    void voice(int channel, std::int16_t &lastKey, int index);
    void silence(int channel);
    // Runs or stops a tick at intervalMs, touching the interval only when it
    // changes (setting it restarts a running tick and would stretch its step).
    static void run(Tick &tick, bool running, int intervalMs);

    MidiOut &m_out;
    NotePlayer &m_player;
    AccompanimentListener *m_listener;
    std::unique_ptr<Tick> m_chordTick;  // Timer2
    std::unique_ptr<Tick> m_beatTick;   // Timer8
    std::int16_t m_chordType = 1;
    std::int16_t m_chordStep = 0;
    std::int16_t m_rhythmPattern = 0;
    std::int16_t m_rhythmStep = 0;
    int m_chordInterval = InitialStepMs;
    int m_beatInterval = InitialStepMs;
    std::int16_t m_chordLastKey = 0;
    std::int16_t m_beatLastKey = 0;
    QString m_label114 = QStringLiteral("no");
};

}  // namespace velorin
