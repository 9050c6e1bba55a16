#pragma once
// One practice run over a PracticeSong: the song's clock, the accompaniment
// it sends, the keys expected next and the judgement of every key the
// player presses. Single-threaded and given every time explicitly (ms on
// one steady clock), so it runs the same on the step timer (PracticePlayer)
// and in tests.
//
// Modes: Wait stops the song at each step until all of its keys were
// pressed (the accompaniment waits with it; a wrong key is marked and does
// not advance). PlayAlong runs the song at the chosen speed and judges
// every key against its time. Listen plays the player's part too and lights
// the steps as they sound. A bar range plays once or in a loop; PlayAlong
// and Listen count in with a bar of clicks before the range's first pass.
//
// Time as the ear hears it: a message sent due at t sounds at t plus the
// output latency, so a step is expected at its due time plus that latency,
// and a key is judged at its own event's time.
//
// Nothing here allocates once start() has run, so the step timer's thread
// may drive it.

#include "practice/PracticeSong.h"
#include "sound/NoteTracker.h"

#include <cstdint>
#include <vector>

namespace velorin {

enum class PracticeMode { Wait, PlayAlong, Listen };

enum class NoteJudgement { Right, Wrong, Early, Late, Missed };

struct NoteResult {
    int step = 0;    // the step judged (for a wrong key: the step lit then)
    int pitch = 0;   // the key pressed, or the key missed
    NoteJudgement judgement = NoteJudgement::Right;
    // Key time minus the time the step was heard; 0 in wait mode, for a
    // wrong key and for a missed one.
    double errorMs = 0;
};

struct RunSummary {
    int expected = 0;  // keys of the steps in the range
    int right = 0;
    int early = 0;
    int late = 0;
    int missed = 0;
    int wrong = 0;
    // Right keys among every key expected or wrongly pressed, in %.
    double accuracy = 0;
    // Mean and spread (standard deviation) of the time errors of the keys
    // played in time or early or late; only in play-along (timed).
    bool timed = false;
    double meanErrorMs = 0;
    double spreadErrorMs = 0;
    int longestRightRun = 0;  // right keys one after another, as judged
};

struct PracticeSettings {
    PracticeMode mode = PracticeMode::Wait;
    int speedPercent = 100;  // 40..100
    int firstBar = 0;        // the range, bars counted from 0
    int lastBar = -1;        // inclusive; -1 the last bar
    bool loop = false;
    bool countIn = true;     // a bar of clicks before the first pass (not in wait mode)
    double outputLatencyMs = 0;
};

// Where a run's sound and news go.
class PracticeOutput {
public:
    virtual ~PracticeOutput() = default;
    // A message due at a time on the run's clock.
    virtual void send(std::uint32_t message, double dueMs) = 0;
    virtual void judged(const NoteResult &result) = 0;
    // The step to press now changed (-1: none left in this pass).
    virtual void stepChanged(int step) = 0;
    // A pass over the range ended (in a loop, the next begins at once).
    virtual void passEnded(const RunSummary &summary) = 0;
    // The run ended: the range played once, or stop().
    virtual void ended() = 0;
};

class PracticeRun {
public:
    static constexpr int LeastSpeed = 40;
    static constexpr int GreatestSpeed = 100;
    static constexpr int ClickChannel = 9;
    static constexpr int ClickAccent = 76;  // hi wood block on a bar's first beat
    static constexpr int ClickBeat = 77;    // low wood block

    // The song must outlive the run.
    PracticeRun(const PracticeSong &song, PracticeSettings settings);

    // How far a key may be from its time and still count as right, and as
    // meant for that step at all (early or late beyond: a wrong key), at a
    // speed. Slower music gets wider windows.
    static double rightWindowMs(int speedPercent);
    static double acceptWindowMs(int speedPercent);

    const PracticeSettings &settings() const { return m_settings; }
    bool isRunning() const { return m_running; }

    // Sends the parts' programs and starts the clock at nowMs.
    void start(double nowMs, PracticeOutput &out);
    // Moves the song to nowMs: sends what falls due, marks missed keys, ends
    // or repeats the pass.
    void advance(double nowMs, PracticeOutput &out);
    // A key pressed at atMs (its event's time, never before the last
    // advance). Ignored in listen mode and when not running.
    void press(int pitch, double atMs, PracticeOutput &out);
    // A new speed from nowMs on; the song goes on where it is and the
    // notes sounding go on sounding.
    void setSpeed(int percent, double nowMs);
    // Moves the song by semitones (from the pitches it was made with) from
    // nowMs on, as when the keyboard's key changed under it: the notes
    // sounding end there, later ones sound moved (the drums stay), and keys
    // are expected and judged moved. Where the run is stays as it was.
    void setShift(int semitones, double nowMs, PracticeOutput &out);
    int shift() const { return m_shift; }
    // Ends the notes the run started (due nowMs) and the run.
    void stop(double nowMs, PracticeOutput &out);

    // The step to press now and the one after it (-1 when none), for the
    // keys to light.
    int currentStep() const { return m_current; }
    int stepAfter(int step) const;
    // The song's position (ms at full speed) at a moment.
    double songMsAt(double nowMs) const;
    int pass() const { return m_pass; }
    // This pass's results so far, in the order judged.
    const std::vector<NoteResult> &results() const { return m_results; }
    RunSummary summary() const;

private:
    double realAt(double songMs) const { return m_anchorReal + (songMs - m_anchorSong) / m_speed; }
    double rawSongAt(double nowMs) const { return m_anchorSong + (nowMs - m_anchorReal) * m_speed; }
    double heardAt(int step) const;
    void beginPass();
    void emitUpTo(double songMs, bool inclusive, double nowMs, PracticeOutput &out);
    void sendNote(std::uint32_t message, double dueMs, PracticeOutput &out);
    void markMissed(double nowMs, bool all, PracticeOutput &out);
    void resolve(int step, int pitchIndex, NoteJudgement judgement, double errorMs, PracticeOutput &out);
    void updateCurrent(PracticeOutput &out);
    bool stepDone(int step) const { return m_open[std::size_t(step - m_firstStep)] == 0; }
    bool passDone() const;

    const PracticeSong &m_song;
    PracticeSettings m_settings;
    bool m_running = false;
    double m_speed = 1;
    int m_shift = 0;
    double m_anchorReal = 0;
    double m_anchorSong = 0;
    double m_rangeStart = 0;
    double m_rangeEnd = 0;
    double m_countInStart = 0;  // song ms of the first click
    int m_countInBeats = 0;
    double m_countInBeatMs = 0;
    int m_clicksSent = 0;
    int m_firstStep = 0;
    int m_endStep = 0;
    int m_current = -1;
    int m_pass = 0;
    std::size_t m_accCursor = 0;
    std::size_t m_playerCursor = 0;
    int m_listenCursor = 0;  // listen mode: the next step to sound
    int m_passedCursor = 0;  // steps whose time the clock has reached
    // Per step of the range: keys not yet judged, and per key whether it is.
    std::vector<int> m_open;
    std::vector<std::size_t> m_keyOffset;
    std::vector<char> m_keyDone;
    std::vector<double> m_stepReal;  // when the clock reached each step
    std::vector<NoteResult> m_results;  // kept while its room lasts
    int m_missCursor = 0;  // steps before it are judged whole
    int m_expected = 0;
    // This pass's figures, counted as keys are judged.
    RunSummary m_counts;
    double m_errorMean = 0;  // running mean and sum of squares (Welford)
    double m_errorSquares = 0;
    int m_timedKeys = 0;
    int m_rightRun = 0;
    NoteTracker m_sounding;
};

}  // namespace velorin
