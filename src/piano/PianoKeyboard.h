#pragma once
// The keys of one rhythm piano window: which computer keys are held
// (KeyNow), which of those the sound last followed (KeyDone), the mouse's
// held keys, and the notes they sound on channel 0. Any number of keys sound
// at once; each note lasts as long as its key is held, and a key's release
// stops the note its press started, whatever the base key became meanwhile.

#include "piano/PianoKeys.h"
#include "piano/PianoMidi.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace velorin {

enum class PianoLayout {
    Scale,      // quanynFRM: 73 caps in five tables, the major scale
    Chromatic,  // frmPiano: 65 piano keys in one table
};

inline constexpr int PianoChannel = 0;

class PianoKeyboard {
public:
    // A cap or key to show pressed or normal: table is the scale window's
    // table (0..4), always 0 in the chromatic window.
    using ShowKey = std::function<void(int table, int index, bool pressed)>;

    PianoKeyboard(PianoLayout layout, PianoMidi &midi);

    void setShowKey(ShowKey show) { m_show = std::move(show); }
    PianoLayout layout() const { return m_layout; }
    int tableCount() const { return m_layout == PianoLayout::Scale ? PianoKeys::ScaleTableCount : 1; }
    const PianoKeys::KeyTable &table(int t) const;

    // The key events' part: the held state of a code, then CheckKeys. A key
    // event repeated by the system while the key is held must not get here.
    void press(int code);    // KeyNow[code] := 1; CheckKeys
    void release(int code);  // KeyNow[code] := 0; CheckKeys
    // Acts on every code whose held state changed since it last acted, table
    // by table, index by index.  // CheckKeys
    void checkKeys();

    // The mouse: a press of `button` on key `index` of `table` sounds it; the
    // release of that button stops that note, wherever the pointer is.
    void mousePress(int button, int table, int index);
    void mouseRelease(int button);

    // As if every key came up and every mouse button was released, then a
    // note-off for any note still sounding, so nothing this window started
    // keeps sounding.
    void releaseAll();

    // A note from outside the window's keys (a MIDI keyboard) at its own
    // velocity; it is stopped by liveNoteOff, or by releaseAll. The keys or
    // caps that play the note show pressed meanwhile.
    void liveNoteOn(int note, int velocity);
    void liveNoteOff(int note);

    int note(int index) const { return PianoKeys::LowestNote + index + m_baseKey; }
    int baseKey() const { return m_baseKey; }        // BaseKey
    void setBaseKey(int k) { m_baseKey = k; }
    int velocity() const { return m_velocity; }      // Velocity
    void setVelocity(int v) { m_velocity = v; }
    int lastKeyCode() const { return m_lastKeyCode; }  // LastKeyCode
    void setLastKeyCode(int code) { m_lastKeyCode = code; }
    bool keyNow(int code) const { return valid(code) && m_keyNow[std::size_t(code)]; }    // KeyNow
    bool keyDone(int code) const { return valid(code) && m_keyDone[std::size_t(code)]; }  // KeyDone
    bool isSounding(int note) const { return note >= 0 && note < 128 && m_sounding.test(std::size_t(note)); }
    int soundingCount() const { return int(m_sounding.count()); }

private:
    static bool valid(int code) { return code > 0 && code < PianoKeys::CodeCount; }
    // Shows the key and sends its note-on, returning the note; or shows it
    // normal and sends the note-off for `note`, the one its press started.
    int strike(int table, int index);
    void stop(int table, int index, int started);
    // Shows every key or cap of `index` pressed or normal.
    void showIndex(int index, bool pressed);

    struct MouseHold {
        int button = 0;  // 0: slot free
        int table = 0;
        int index = 0;
        int note = 0;    // what the press sounded
    };

    PianoLayout m_layout;
    PianoMidi &m_midi;
    ShowKey m_show;
    std::array<std::uint8_t, PianoKeys::CodeCount> m_keyNow{};
    std::array<std::uint8_t, PianoKeys::CodeCount> m_keyDone{};
    // The note each held code started: a code acts at one table index only.
    std::array<std::uint8_t, PianoKeys::CodeCount> m_keyNote{};
    std::array<MouseHold, 8> m_mouse{};
    std::bitset<128> m_sounding;
    // The key index each live note lit (-1: none): the base key may change
    // before the note ends.
    std::array<std::int8_t, 128> m_liveIndex;
    int m_lastKeyCode = 0;
    int m_baseKey = 0;
    int m_velocity = 127;
};

}  // namespace velorin
