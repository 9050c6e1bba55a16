#pragma once
// A timeline of MIDI messages played out loud on the step timer: each tick
// sends the messages due before the next one, each at its exact time, on a
// handle of its own; stop (or the end) releases exactly the notes it
// started. The window reads how far it has played to move its cursor.
//
// Threads: openDevice, closeDevice, start and stop on the window thread;
// while it plays, the timeline belongs to the timer's thread, which only
// sends and stores the position, never allocating or taking a lock.

#include "sound/MidiFile.h"
#include "sound/MidiPort.h"
#include "sound/StepTimer.h"

#include <atomic>

namespace velorin {

class TimelinePlayer {
public:
    static constexpr int TickMs = 5;

    // Keeps both; they must outlive it.
    TimelinePlayer(MidiSystem &midi, StepTimerService &timer);
    ~TimelinePlayer();  // stops and closes the device
    TimelinePlayer(const TimelinePlayer &) = delete;
    TimelinePlayer &operator=(const TimelinePlayer &) = delete;

    // -1 the default device; the system's result code, MidiOk on success.
    int openDevice(int id);
    void closeDevice();
    bool isDeviceOpen() const { return m_port.isOpen(); }
    QString errorText(int code) { return m_port.errorText(code); }

    // Plays the timeline (copied in) from its start, a run still going
    // stopped first. False when there is nothing to play, no device is
    // open or no timer starts.
    bool start(const MidiTimeline &timeline);
    void stop();
    bool isPlaying() const { return m_playing.load(); }
    // Milliseconds played since the start; -1 when not playing.
    std::int64_t positionMs() const { return m_playing.load() ? m_position.load() : -1; }

    void tick(int timerId);  // the timer's callback; public for tests

private:
    void killTimer();
    void sendDue(std::int64_t now);

    StepTimerService &m_timer;
    MidiPort m_port;
    MidiTimeline m_timeline;
    std::size_t m_next = 0;
    MidiClock::time_point m_epoch;
    std::atomic<int> m_timerId{0};
    std::atomic<bool> m_playing{false};
    std::atomic<std::int64_t> m_position{0};
};

}  // namespace velorin
