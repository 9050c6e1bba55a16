#pragma once
// The note play of the stage's 65 keys on channel 0: the key press routine,
// ksvi, mouse playing, silencing, the repeat permission and the note log.
// It sends through a MidiOut, hands the keys it plays while recording to its
// KeyRecorder, and tells the window what to show through a listener, so it
// runs headless in tests.

#include "sound/MidiOut.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

namespace velorin {

// What the window shows in answer to the player. Every call is a request to
// draw, never a question.
class NotePlayerListener {
public:
    virtual ~NotePlayerListener() = default;
    // Every legend back to black, legend index lit.
    virtual void showLegendLit(int index) = 0;
    // Frame index of the current dancer set in the dancer picture.
    virtual void showDancerFrame(int index) = 0;
    // The index of the key played last (Label155).
    virtual void showLastKey(int index) = 0;
    // One line appended to the note log (without line break).
    virtual void appendLog(const QString &line) = 0;
    virtual void moveLogCaretToEnd() = 0;
    virtual void moveRecordingCaretToEnd() = 0;
    // Give the dancer picture the keyboard focus.
    virtual void focusStage() = 0;
};

// Each way of playing remembers its own last key and releases only that.
enum class PlayPath { Keyboard, Keys, Grid };

// Recorder modes the note play cares about; the recorder owns the rest.
enum RecorderModes : std::int16_t {
    RecorderRecording = 1,
    RecorderPlaying = 2,
    RecorderPaused = 3,
    RecorderStopped = 4,
    RecorderSaved = 5,
};

// What the note play asks of the recorder (the Recorder is one): its mode,
// which decides what is recorded and which text scrolls, and the code of
// each key played while it records.
class KeyRecorder {
public:
    virtual ~KeyRecorder() = default;
    virtual std::int16_t RecorderMode() const = 0;
    virtual void appendCode(const QString &code) = 0;
};

class NotePlayer {
public:
    explicit NotePlayer(MidiOut &out, NotePlayerListener *listener = nullptr);

    void setListener(NotePlayerListener *listener) { m_listener = listener; }
    // The recorder that hears of played keys; without one the player acts as
    // if the recorder were stopped.
    void setRecorder(KeyRecorder *recorder) { m_recorder = recorder; }

    // A key press on the stage with its virtual-key code: plays, logs and
    // records a mapped key; the grave-accent key silences; others do nothing.
    void keyDown(int virtualKey);
    // Key index pressed by any means that acts as a stage key (a MIDI
    // keyboard): plays, logs and records it as keyDown does, at the given
    // velocity (a MIDI keyboard's own) or the stage's.
    void pressKey(int index) { pressKey(index, Velocity()); }
    void pressKey(int index, std::int16_t velocity);
    // Plays key index on channel 0 (also used by playback). Indices outside
    // 0..64 are ignored: there is no such key and no sensible note for it.
    void ksvi(int index) { ksvi(index, Velocity()); }
    void ksvi(int index, std::int16_t velocity);
    // Appends a line to the note log and keeps the keys on the stage.
    void gsngA(const QString &text);
    // The pointer is over on-screen key or grid label index while the left
    // button is held (reported on the press and on every move).
    void dragOver(PlayPath path, int index);
    // Note-off for all 65 keys on channel 0 at the current BaseNote.
    void silence();
    // The 100 ms repeat tick: a key may sound again unless the left button is held.
    void onRepeatTick(bool leftButtonDown) { setRepeatAllowed(!leftButtonDown); }

    // BaseNote, Velocity and the repeat permission are also read (and the
    // permission taken) by the accompaniment's voices on the step timer's
    // thread, so they are atomics, each read whole.
    std::int16_t BaseNote() const { return m_baseNote.load(std::memory_order_relaxed); }
    void setBaseNote(std::int16_t note) { m_baseNote.store(note, std::memory_order_relaxed); }
    std::int16_t Velocity() const { return m_velocity.load(std::memory_order_relaxed); }
    void setVelocity(std::int16_t velocity) { m_velocity.store(velocity, std::memory_order_relaxed); }
    bool RepeatAllowed() const { return m_repeatAllowed.load(std::memory_order_relaxed); }
    // Any note played on the stage (the accompaniment too) takes the permission away.
    void setRepeatAllowed(bool allowed) { m_repeatAllowed.store(allowed, std::memory_order_relaxed); }
    std::int16_t LastKey(PlayPath path) const { return m_lastKey[static_cast<int>(path)]; }
    // The recorder's mode as key presses see it.
    std::int16_t RecorderMode() const { return m_recorder ? m_recorder->RecorderMode() : std::int16_t(RecorderStopped); }

private:
    // Releases the path's last key and sounds index; shows it.
    void sound(PlayPath path, int index, std::int16_t velocity);
    // Hands key index's code to the recorder while it records.
    void record(int index);

    MidiOut &m_out;
    NotePlayerListener *m_listener;
    KeyRecorder *m_recorder = nullptr;
    std::atomic<std::int16_t> m_baseNote{36};
    std::atomic<std::int16_t> m_velocity{127};
    std::atomic<bool> m_repeatAllowed{false};
    std::array<std::int16_t, 3> m_lastKey{0, 0, 0};
};

}  // namespace velorin
