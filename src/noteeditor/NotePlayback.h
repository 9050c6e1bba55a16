#pragma once
// The note editor's output device and playback. Playback runs on the step
// timer: every ColumnMs one column sounds on all unmuted tracks (track t on
// channel t), from the start column to the last used column, each message
// carrying the step's due time. The window learns about steps through the
// listener (called on the timer thread; post, never block).
//
// Threads: the commands come from the window thread; the step runs on the
// timer thread and owns the per-track state while playback runs. Mute flags
// and the tempo are atomics the window sets at any time.

#include "noteeditor/NoteSong.h"
#include "sound/MidiPort.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace velorin {

struct PlaybackEvent {
    enum Kind { ColumnPlayed, Ended };
    Kind kind = ColumnPlayed;
    int column = 0;
};

class NotePlayback {
    Q_DECLARE_TR_FUNCTIONS(NotePlayback)

public:
    static constexpr int Velocity = 127;  // GridVelocity

    // Keeps references to all three; they must outlive it.
    NotePlayback(MidiSystem &midi, StepTimerService &timer, const NoteSong &song);
    // Stops playback, releases every note and closes the device.
    ~NotePlayback();
    NotePlayback(const NotePlayback &) = delete;
    NotePlayback &operator=(const NotePlayback &) = delete;

    // ------------------------------------------------------------ device
    // Entry 0 is "MIDI Mapper" (device -1), then at most ten devices.
    struct DeviceEntry {
        QString name;
        int id = MidiDefaultDevice;
    };
    std::vector<DeviceEntry> deviceList() const;
    // Releases every note sounding on the open device, closes it and opens
    // device id. Playback goes on, on the new device: the notes still held
    // sound again there (with their tracks' programs), the next column
    // follows.
    // Returns the result code; on failure no device is open and sends are
    // lost until another opens (playback runs on, silent).
    int openDevice(int id);
    void closeDevice();
    int deviceId() const { return m_deviceId; }  // GridDevice
    bool isDeviceOpen() const { return m_port.isOpen(); }
    // The open-failure text the window shows.
    static QString openFailedText(int code) { return tr("Couldn't open midi out, rc = ") + QString::number(code); }
    // The device layer's own text for a result code.
    QString errorText(int code) const { return m_midi.errorText(code); }

    // ------------------------------------------------------------ live sends (window thread)
    // Bank select 0, 0 and program change on the channel.
    void sendProgram(int channel, int program);
    void noteOn(int channel, int row);
    void noteOff(int channel, int row);
    // A note by its MIDI number with the velocity it was played with (a MIDI
    // keyboard); velocity 0 ends it.
    void playNote(int channel, int note, int velocity);

    // ------------------------------------------------------------ playback
    void setMuted(int track, bool muted) { m_muted[std::size_t(track)].store(muted); }
    bool isMuted(int track) const { return m_muted[std::size_t(track)].load(); }
    // The tempo of the coming steps; a running playback takes it from the next step.
    void setTempo(int tempo);
    int columnMs() const { return m_columnMs.load(); }  // ColumnMs

    // Plays from column `from` to the last used column; the first column
    // sounds one step from now. False while playing or when nothing could
    // start.  // Play
    bool play(int from);
    // Ends playback and releases every note it left sounding, on muted
    // tracks too. Harmless while stopped.  // Stop
    void stop();
    bool isPlaying() const { return m_playing.load(); }  // PlayActive
    int endColumn() const { return m_endColumn.load(); }  // EndColumn

    // The step routine, called by the timer with its id. Public for tests.
    void step(int timerId);

    // Install while stopped (the timer thread reads it unlocked).
    void setListener(std::function<void(const PlaybackEvent &)> listener) { m_listener = std::move(listener); }

private:
    void send(std::uint32_t message);
    void sendAt(std::uint32_t message, MidiClock::time_point due);
    void sendProgramAt(int channel, int program, MidiClock::time_point due);
    void releaseSounding(MidiClock::time_point due, bool dueGiven);
    void closeHandle();
    bool startTimer();
    void killTimer();
    void notify(PlaybackEvent::Kind kind, int column);

    MidiSystem &m_midi;
    StepTimerService &m_timer;
    const NoteSong &m_song;
    std::function<void(const PlaybackEvent &)> m_listener;
    int m_deviceId = MidiDefaultDevice;

    MidiPort m_port;  // hGridOut
    std::array<std::atomic<bool>, NoteTrackCount> m_muted{};
    std::atomic<int> m_columnMs{125};
    std::atomic<int> m_timerPeriod{0};
    std::atomic<int> m_timerId{0};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_ending{false};  // the last column sounded; the next step releases
    std::atomic<int> m_playColumn{0};    // PlayColumn
    std::atomic<int> m_endColumn{0};
    // Per track, written by the step while playing and by stop() once the
    // timer is gone.
    std::array<std::atomic<int>, NoteTrackCount> m_lastValue{};    // LastValue
    std::array<std::atomic<int>, NoteTrackCount> m_lastProgram{};  // LastProgram
};

}  // namespace velorin
