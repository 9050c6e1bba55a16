#pragma once
// The drum sequencer: opens and closes the drum machine's device and plays a
// song's shown pattern in a loop, or the song list, on the step timer.
//
// Threads: the commands (start, play, stop, choose a pattern) come from the
// window thread; patternStep and songTick run on the step timer's thread.
// The playing cursor belongs to the timer thread: the window only sends it
// a queued pattern, and learns about steps through the listener. The
// cursor's fields are atomics so a command can hand over a value without a
// lock the timer would wait on.

#include "drummachine/DrumSong.h"
#include "sound/MidiPort.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"

#include <QCoreApplication>

#include <functional>

namespace velorin {

class DrumSequencer {
    Q_DECLARE_TR_FUNCTIONS(DrumSequencer)

public:
    // Keeps references to all three; they must outlive it.
    DrumSequencer(MidiSystem &midi, StepTimerService &timer, DrumSong &song);
    // Stops any playback and closes the device if it is still open, so no
    // note is left sounding.
    ~DrumSequencer();
    DrumSequencer(const DrumSequencer &) = delete;
    DrumSequencer &operator=(const DrumSequencer &) = delete;

    // ------------------------------------------------------------ device
    // The device part of the start-up, in order: an output device exists,
    // the timer's capabilities and beginning its least period, opening the
    // default device (-1) and sending program change 0 on channel 10. On
    // failure nothing stays open or begun; the caller shows result.message
    // with an error icon and result.caption, and the drum machine does not
    // open.  // StartDrumDevice
    DrumStartResult startDevice();
    // Cancel the timer, end the period, reset and close the device. Safe to
    // call twice.  // CloseDrumDevice
    void closeDevice();
    int timerResolution() const { return m_timerRes; }  // TimerRes
    bool isDeviceOpen() const { return m_port.isOpen(); }  // hMidiOut

    // ------------------------------------------------------------ patterns
    // First global step of the pattern the window shows and edits: the
    // queued pattern while one waits to play, else the current one.  // EditFirst
    int shownFirst() const { return m_editFirst; }
    int shownPattern() const { return m_editFirst / DrumStepsPerPattern + 1; }
    // Pattern n (1..100, clamped) becomes the shown pattern. While pattern
    // playback runs it is queued and plays from the next pattern boundary;
    // otherwise it is current at once.  // SelectPattern
    void selectPattern(int n);
    // Pattern 1 current and shown, nothing queued, the timer period from
    // the song (after a new song or a load, with nothing playing).
    void rewind();
    // The first and last step of the current pattern, and whether another is
    // queued.  // PtrnFirst, PatternQueued
    int currentFirst() const { return m_ptrnFirst.load(); }
    int currentLast() const { return m_ptrnLast.load(); }  // PtrnLast
    bool isPatternQueued() const { return m_patternQueued.load(); }

    // ------------------------------------------------------------ playback
    // Starts pattern playback of the current pattern from its first step,
    // one period from now; does nothing while anything plays. Returns
    // whether it started.  // PlayPattern
    bool playPattern();
    // Stops pattern playback: timer cancelled, device reset, a queued
    // pattern becomes current. While nothing plays it only resets the device.
    void stopPattern();
    void stopIfPlaying();  // stopPattern while pattern playback runs
    bool isPlaying() const { return m_playing; }  // Playing
    // Song playback from the first song entry. False when the song is empty
    // (the first entry is 0) or anything already plays.  // PlaySong
    bool playSong();
    // Timer cancelled, device reset, song playback over.  // StopSong
    void stopSong();
    bool isSongPlaying() const { return m_songPlaying.load(); }  // SongPlaying
    // The period the running timer fires at, in ms.  // TimerPeriod
    int timerPeriod() const { return m_timerPeriod.load(); }
    // The running timer's id, 0 while none runs.  // TimerId
    int timerId() const { return m_timerId.load(); }

    // The two step routines, called by the step timer on its thread with the
    // id of the timer that fired. Public for tests and benchmarks.
    void patternStep(int timerId);  // PatternStep
    void songTick(int timerId);     // SongTick

    // Called on the timer thread after each step and at a pattern switch or
    // a song's end; it must not block (post to the window thread). Install
    // it while nothing plays (the timer thread reads it unlocked).
    void setListener(std::function<void(const SequencerEvent &)> listener);

private:
    void setPatternCurrent(int first);
    void killTimer();
    void resetDevice();
    void sendStep(int globalStep, MidiClock::time_point due);
    void notify(SequencerEvent::Kind kind, int step);

    MidiSystem &m_midi;
    StepTimerService &m_timer;
    DrumSong &m_song;
    std::function<void(const SequencerEvent &)> m_listener;

    // Window thread only.
    bool m_periodBegun = false;
    int m_timerRes = 0;
    bool m_playing = false;
    int m_editFirst = 0;

    // Shared with the timer thread.
    MidiPort m_port;                              // hMidiOut
    std::atomic<int> m_timerId{0};                // TimerId
    std::atomic<int> m_timerPeriod{125};          // TimerPeriod
    std::atomic<int> m_ptrnFirst{0}, m_ptrnLast{15}, m_playStep{0};
    std::atomic<bool> m_patternQueued{false};
    std::atomic<int> m_queuedFirst{0};
    std::atomic<int> m_songStep{0}, m_songPtrnLast{15}, m_songIndex{0};
    std::atomic<bool> m_songPlaying{false};  // cleared by the timer at a song's end
};

}  // namespace velorin
