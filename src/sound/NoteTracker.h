#pragma once
// The notes one open handle has started and not yet stopped, so that
// resetting or closing that handle silences exactly its own notes.

#include <bitset>
#include <cstdint>

namespace velorin {

class NoteTracker {
public:
    // Follows one short message. A note-on with velocity 0 is a note-off, and
    // "all notes off" / "all sound off" on a channel forget that channel.
    void follow(std::uint32_t message)
    {
        const unsigned status = message & 0xFF;
        const unsigned key = (message >> 8) & 0xFF;
        const unsigned velocity = (message >> 16) & 0xFF;
        const unsigned channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0x90:
            if (key < 128 && velocity > 0 && velocity < 128) {
                m_on.set(index(channel, key));
                break;
            }
            [[fallthrough]];
        case 0x80:
            if (key < 128)
                m_on.reset(index(channel, key));
            break;
        case 0xB0:
            if (key == 120 || key == 123)
                for (unsigned k = 0; k < 128; ++k)
                    m_on.reset(index(channel, k));
            break;
        default:
            break;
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
                    noteOff(0x80u | channel | (key << 8));
        m_on.reset();
    }

private:
    static std::size_t index(unsigned channel, unsigned key) { return channel * 128 + key; }
    std::bitset<16 * 128> m_on;
};

}  // namespace velorin
