#pragma once
// A practice run played out loud: the run ticks on the step timer every
// TickMs, its accompaniment (and in listen mode the player's part) goes to
// a MIDI output handle of its own, each message due at its exact time, and
// the keys the player presses reach it from any thread.
//
// How a window uses it: open a device, start() with a song and settings;
// on each key press call press() with the pitch and the key event's time
// (the activity sounds its own key as always); set the speed, and the
// shift when the keyboard's key changes, at any time.
// On its frame timer the window calls takeEvents() to colour the results
// and reads currentStep() / nextStep() to light the key to press and,
// fainter, the one after it (stepChanged events say when they moved).
//
// Threads: start, stop, openDevice, closeDevice and takeEvents on the window
// thread; press, setSpeed and setShift from any thread, lock-free. The run belongs to
// the timer's thread while it plays; it reports through a preallocated ring
// and atomics, so a tick never allocates or takes a lock.

#include "core/BoundedRing.h"
#include "practice/PracticeRun.h"
#include "practice/PracticeSong.h"
#include "sound/MidiPort.h"
#include "sound/StepTimer.h"

#include <atomic>
#include <memory>
#include <vector>

namespace velorin {

struct PracticeEvent {
    enum Kind { StepChanged, Judged, PassEnded, Ended };
    Kind kind = StepChanged;
    int step = -1;          // StepChanged: the step to press now (-1 none)
    NoteResult result;      // Judged
    RunSummary summary;     // PassEnded
};

class PracticePlayer {
public:
    static constexpr int TickMs = 5;

    // Keeps both; they must outlive it.
    PracticePlayer(MidiSystem &midi, StepTimerService &timer);
    // Stops the run and closes the device.
    ~PracticePlayer();
    PracticePlayer(const PracticePlayer &) = delete;
    PracticePlayer &operator=(const PracticePlayer &) = delete;

    // Device id as the suite counts them (-1 the default device). The
    // system's result code; MidiOk on success.
    int openDevice(int id);
    void closeDevice();
    bool isDeviceOpen() const { return m_port.isOpen(); }
    QString errorText(int code) { return m_port.errorText(code); }

    // Starts a run of the song (copied in); a run still going is stopped
    // first. False for a song with nothing to play or when no timer starts.
    bool start(const PracticeSong &song, const PracticeSettings &settings);
    // Ends the run and the notes it started; the results stay readable.
    void stop();
    bool isRunning() const { return m_active.load(); }

    // Any thread: a key pressed at its event's time.
    void press(int pitch, MidiClock::time_point at);
    // Any thread: 40..100 %, taken at the next tick.
    void setSpeed(int percent) { m_speed.store(percent); }
    int speed() const { return m_speed.load(); }
    // Any thread: the song moved by semitones from the one started (the
    // keyboard's key changed), taken at the next tick before its keys; each
    // start begins unmoved.
    void setShift(int semitones) { m_shift.store(semitones); }
    int shift() const { return m_shift.load(); }

    // Window thread: what happened since the last call, in order.
    std::vector<PracticeEvent> takeEvents();
    // The step to press now and the one after it; -1 for none.
    int currentStep() const { return m_current.load(); }
    int nextStep() const { return m_next.load(); }
    // The song being practised (null before the first start).
    const PracticeSong *song() const { return m_song.get(); }
    // The last run's figures so far; window thread, once it is stopped.
    RunSummary summary() const;

    // The tick, called by the timer with its id. Public for tests.
    void tick(int timerId);

private:
    struct KeyPress {
        int pitch = 0;
        std::int64_t atNs = 0;  // after the run's epoch
    };
    class Output;
    double msOf(MidiClock::time_point at) const;
    void takePresses();
    void killTimer();

    StepTimerService &m_timer;
    MidiPort m_port;
    std::unique_ptr<PracticeSong> m_song;
    std::unique_ptr<PracticeRun> m_run;
    std::unique_ptr<Output> m_output;
    MidiClock::time_point m_epoch;
    BoundedRing<KeyPress, RingFull::Drop> m_presses{1024};
    BoundedRing<PracticeEvent, RingFull::Drop> m_events{4096};
    // The timer's id stays until stop() has killed it, so a stop waits for
    // a tick that is ending the run by itself.
    std::atomic<int> m_timerId{0};
    std::atomic<bool> m_active{false};
    std::atomic<int> m_speed{100};
    int m_appliedSpeed = 100;  // the timer's
    std::atomic<int> m_shift{0};
    std::atomic<int> m_current{-1};
    std::atomic<int> m_next{-1};
};

}  // namespace velorin
