#pragma once
// The stage's two automatic voices: a broken-chord accompaniment on channel 1
// (nylon guitar) and a drum beat on channel 2, both playing keys of the
// 65-key keyboard, so they follow the NotePlayer's BaseNote and Velocity and
// share its repeat permission. Each voice steps on its own timer of the step
// timer service (Timer2 for the chord, Timer8 for the beat) and sends its
// notes due at the step's scheduled time, so the built-in synth sounds them
// on the grid however late the timer thread ran.
//
// Threads: the buttons come from the window thread; chordTick and beatTick
// run on the step timer's threads. A voice's cursor (its step and last key)
// belongs to its timer: a button stops the voice's timer (which waits for a
// step in progress), changes the voice and starts the timer again, so the
// two threads never write the same field and no note starts after an off
// button's silence. The fields the other side reads are atomics. A step
// allocates nothing and takes no lock; a send that fails there goes to the
// failure listener, which posts it to the window thread (reportFailure).

#include "sound/MidiOut.h"
#include "sound/StepTimer.h"
#include "stage/NotePlayer.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace velorin {

// One tempo button: its control, its pictured word and the step time it sets.
struct TempoButton {
    const char *control;
    const char *caption;  // UTF-8, translated in context "Accompaniment"
    int stepMs;
};
// Left to right: 极慢 稍慢 慢 中 稍快 快速 极快 (Picture43..Picture49).
extern const std::array<TempoButton, 7> TempoButtons;

// One chord button: its control, its pictured word and the ChordType it selects.
struct ChordButton {
    const char *control;
    const char *caption;  // UTF-8, translated in context "Accompaniment"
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

// A voice's send that failed on the timer thread: the device layer's code and
// the handle it went to.
struct VoiceSendFailure {
    int code = MidiOk;
    MidiHandle handle = 0;
};

// The keys a beat pattern plays at one tick (at most two here, none for a rest).
struct BeatKeys {
    std::array<int, 2> keys{};
    int count = 0;
    const int *begin() const { return keys.data(); }
    const int *end() const { return keys.data() + count; }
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

    // All three must outlive it.
    Accompaniment(MidiOut &out, NotePlayer &player, StepTimerService &timer, AccompanimentListener *listener = nullptr);
    // Stops both timers; the notes are left to the device's close.
    ~Accompaniment();
    Accompaniment(const Accompaniment &) = delete;
    Accompaniment &operator=(const Accompaniment &) = delete;

    void setListener(AccompanimentListener *listener) { m_listener = listener; }
    // Called on the timer thread when a voice's send fails; it must not block
    // (post to the window thread, then call reportFailure there). Install it
    // while nothing plays.
    void setFailureListener(std::function<void(const VoiceSendFailure &)> listener);
    // Window thread: shows a failure the way a send from the window would,
    // unless the device it went to has been replaced since.
    void reportFailure(const VoiceSendFailure &failure);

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
    // The window closes: both timers stop, so nothing is sent after the
    // device closes. The choices stay as they were.
    void stop();

    // --- steps: the step timer calls these on its threads with the id of
    // the timer that fired; a step of a timer that is no longer the voice's
    // plays nothing ---
    void chordTick(int timerId);  // Timer2
    void beatTick(int timerId);   // Timer8

    // --- the voices, due now (a step passes its own due time) ---
    void ksvia(int index);  // channel 1
    void ksvib(int index);  // channel 2

    // --- state the window shows ---
    std::int16_t ChordType() const { return m_chordType.load(std::memory_order_relaxed); }
    std::int16_t ChordStep() const { return m_chordStep.load(std::memory_order_relaxed); }
    std::int16_t RhythmPattern() const { return m_rhythmPattern.load(std::memory_order_relaxed); }
    std::int16_t RhythmStep() const { return m_rhythmStep.load(std::memory_order_relaxed); }
    int chordIntervalMs() const { return m_chordInterval.load(std::memory_order_relaxed); }  // Timer2
    int beatIntervalMs() const { return m_beatInterval.load(std::memory_order_relaxed); }    // Timer8
    // The running timers' ids, 0 while stopped.
    int chordTimerId() const { return m_chordTimerId.load(); }
    int beatTimerId() const { return m_beatTimerId.load(); }
    bool chordTimerRunning() const { return chordTimerId() != 0; }
    bool beatTimerRunning() const { return beatTimerId() != 0; }
    const QString &Label114() const { return m_label114; }
    std::int16_t chordLastKey() const { return m_chordLastKey.load(std::memory_order_relaxed); }
    std::int16_t beatLastKey() const { return m_beatLastKey.load(std::memory_order_relaxed); }

    // The keys of chord type t's cycle (2..25), one per tick; empty for others.
    static const std::vector<int> &chordCycle(int chordType);
    // The keys beat pattern p (1..8) plays at tick 1..cycle length.
    static int beatCycleLength(int pattern);
    static BeatKeys beatKeysAt(int pattern, int tick);

private:
    void voice(int channel, std::atomic<std::int16_t> &lastKey, int index, MidiClock::time_point due);
    void silence(int channel);
    void startChordTimer();
    void startBeatTimer();
    // Waits for a step in progress; a beat step may have replaced its timer
    // meanwhile, so the id it left is stopped too.
    void stopTimer(std::atomic<int> &timerId);

    MidiOut &m_out;
    NotePlayer &m_player;
    StepTimerService &m_timer;
    AccompanimentListener *m_listener;
    std::function<void(const VoiceSendFailure &)> m_failureListener;

    // Set by the window while the voice's timer is stopped; read by its steps.
    std::atomic<std::int16_t> m_chordType{1};
    std::atomic<std::int16_t> m_rhythmPattern{0};
    std::atomic<int> m_chordInterval{InitialStepMs};
    // The voices' cursors: the timers' own while they run.
    std::atomic<std::int16_t> m_chordStep{0};
    std::atomic<std::int16_t> m_rhythmStep{0};
    std::atomic<std::int16_t> m_chordLastKey{0};
    std::atomic<std::int16_t> m_beatLastKey{0};
    std::atomic<int> m_beatInterval{InitialStepMs};  // the beat's step re-times its own timer
    std::atomic<int> m_chordTimerId{0};  // Timer2
    std::atomic<int> m_beatTimerId{0};   // Timer8

    QString m_label114 = QStringLiteral("no");
};

}  // namespace velorin
