#pragma once
// Where the notes of the MIDI input go: to the activity the player uses now.
// Activities register as targets; the last one activated plays. The router
// remembers which notes the input started on the current target, so a
// note-off reaches the target that heard the note-on, and a switch, a close
// or a lost focus releases exactly those notes: nothing hangs. The sustain
// pedal (controller 64) is played here, as on a piano: a key let go while the
// pedal is down sounds on until the pedal comes up, so every activity gets it
// without knowing of pedals.
// Window thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace velorin {

// An activity that MIDI input plays. Notes are 0..127, velocities 1..127.
class MidiInputTarget {
public:
    virtual ~MidiInputTarget() = default;
    virtual void inputNoteOn(int note, int velocity) = 0;
    virtual void inputNoteOff(int note) = 0;
};

class MidiInputRouter {
public:
    // target plays from now on (it may already be registered: it moves to
    // the front). Notes held on the one before are released there.
    void activate(MidiInputTarget *target);
    // target goes away (its window closes): what the input started there is
    // released, and the one activated before it plays again.
    void remove(MidiInputTarget *target);
    // Releases every note the input holds on the current target (the window
    // lost the focus, the input was disconnected); later notes still play.
    void releaseHeld();

    // One short message from the input, status first. Note-on with velocity
    // 0 is a note-off; "all notes off" and "all sound off" release what the
    // input holds and sustains; the sustain pedal holds released notes until
    // it comes up; anything else is ignored.
    void receive(const std::uint8_t *bytes, std::size_t size);

    MidiInputTarget *current() const { return m_targets.empty() ? nullptr : m_targets.back(); }
    // Notes the input holds down or sustains on the current target.
    int heldCount() const;

private:
    void noteOn(int note, int velocity);
    void noteOff(int note);
    void pedal(bool down);

    std::vector<MidiInputTarget *> m_targets;   // the current one last
    // How many presses of each note are held (a keyboard may send the same
    // note on two channels); the target hears one note-off at the last release.
    std::array<std::uint8_t, 128> m_held{};
    // Let go while the pedal was down: still sounding on the current target.
    std::array<bool, 128> m_sustained{};
    bool m_pedalDown = false;
};

}  // namespace velorin
