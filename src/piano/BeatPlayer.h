#pragma once
// Plays a beat style under the player's melody: a step timer walks the
// current section and strikes each step's notes on the percussion channel;
// at a section's end it moves to the section asked for, or on to the main
// pattern (the main pattern loops, an ending stops).
//
// Threads: commands come from the window thread, tick() runs on the step
// timer's thread. The four small fields live in one atomic word, so a
// command and a tick never see each other half done, and the tick neither
// allocates nor waits on a lock.

#include "piano/BeatStyles.h"
#include "piano/PianoMidi.h"
#include "sound/StepTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace velorin {

inline constexpr int BeatChannel = 9;
inline constexpr int PendingNothing = -2;
inline constexpr int PendingStop = -1;

// The beat keys of the chromatic window, F5..F9.
enum class BeatCommand { Intro = 0, Fill = 1, Pause = 2, Ending = 3, Stop = 4 };

class BeatPlayer {
public:
    BeatPlayer(PianoMidi &midi, StepTimerService &timer);
    ~BeatPlayer();  // ends the timer
    BeatPlayer(const BeatPlayer &) = delete;
    BeatPlayer &operator=(const BeatPlayer &) = delete;

    // Window load: style 0 chosen, stopped, nothing asked, and the step timer
    // running at its interval (ticks do nothing while stopped).
    void load();
    // Window unload: the timer ends; notes already struck die away.
    void unload();

    // The scale window's style labels: the intro of style s at the next
    // tick, at s's interval; an earlier request stays.  // StartStyle
    void startStyle(int style);
    // The scale window's indicators: the ending at the next section end.
    void requestEnding();
    // The chromatic window's F5..F9. Intro, fill, pause and ending start at
    // once while stopped; stop only ever acts at a section end.  // BeatControl
    void control(BeatCommand command);

    // One step; called by the step timer with its id.
    void tick(int timerId);

    void setVelocity(int velocity) { m_velocity = velocity; }

    int styleIndex() const { return m_state.load().style; }       // StyleIndex
    int section() const { return m_state.load().section; }        // Section, -1 stopped
    int stepIndex() const { return m_state.load().step; }         // StepIndex
    int pendingSection() const { return m_state.load().pending; } // PendingSection
    int intervalMs() const { return m_intervalMs; }
    bool isTimerRunning() const { return m_timerId.load() != 0; }

private:
    struct State {
        std::int8_t style = 0;
        std::int8_t section = -1;
        std::int8_t step = 0;
        std::int8_t pending = PendingNothing;
    };
    static_assert(std::atomic<State>::is_always_lock_free);

    void restartTimer(int intervalMs);
    void killTimer();

    PianoMidi &m_midi;
    StepTimerService &m_timer;
    std::atomic<State> m_state{State{}};
    std::atomic<int> m_velocity{127};
    std::atomic<int> m_timerId{0};
    // The step timer's time of the latest style start: ticks due before it
    // belong to the count that start replaced.
    std::atomic<std::chrono::steady_clock::rep> m_restartedAt{std::numeric_limits<std::chrono::steady_clock::rep>::min()};
    int m_intervalMs = 0;  // window thread
};

}  // namespace velorin
