#pragma once
// The notes one open handle has started and not yet stopped, so that
// resetting or closing that handle silences exactly its own notes.

#include "sound/ShortMessage.h"

#include <bitset>
#include <cstdint>

namespace velorin {

class NoteTracker {
public:
    // Follows one short message. A note-on with velocity 0 is a note-off, and
    // "all notes off" / "all sound off" on a channel forget that channel.
    void follow(std::uint32_t message)
    {
        const unsigned key = midi::data1(message);
        const unsigned channel = unsigned(midi::channel(message));
        if (midi::isNoteOn(message) && key < 128 && midi::data2(message) < 128) {
            m_on.set(index(channel, key));
        } else if (midi::kind(message) == midi::NoteOn || midi::kind(message) == midi::NoteOff) {
            if (key < 128)
                m_on.reset(index(channel, key));
        } else if (midi::endsAllNotes(message)) {
            for (unsigned k = 0; k < 128; ++k)
                m_on.reset(index(channel, k));
        }
    }

    bool holds(unsigned channel, unsigned key) const { return channel < 16 && key < 128 && m_on.test(index(channel, key)); }
    bool empty() const { return m_on.none(); }

    // Calls noteOff(message) with a note-off for every held note, in channel
    // and key order; the tracker is empty afterwards. Allocates nothing, so a
    // timer thread may reset a handle.
    template <class NoteOff>
    void releaseAll(NoteOff noteOff)
    {
        if (m_on.none())
            return;
        for (unsigned channel = 0; channel < 16; ++channel)
            for (unsigned key = 0; key < 128; ++key)
                if (m_on.test(index(channel, key)))
                    noteOff(midi::noteOff(int(channel), int(key)));
        m_on.reset();
    }

private:
    static std::size_t index(unsigned channel, unsigned key) { return channel * 128 + key; }
    std::bitset<16 * 128> m_on;
};

}  // namespace velorin
