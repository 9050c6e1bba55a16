#pragma once
// MIDI short messages, built and read in one place. A message is one 32-bit
// value, status + data1 * 256 + data2 * 65536: what MidiSystem::sendShort
// carries and the trace prints. Builders keep each field in its own byte
// (channel 0..15, data 0..127), so a stray value can never turn into another
// status; readers take the fields apart again.

#include <cstdint>

namespace velorin::midi {

// Channel message kinds: the status byte's high half.
inline constexpr unsigned NoteOff = 0x80;
inline constexpr unsigned NoteOn = 0x90;
inline constexpr unsigned KeyPressure = 0xA0;
inline constexpr unsigned Control = 0xB0;
inline constexpr unsigned Program = 0xC0;
inline constexpr unsigned ChannelPressure = 0xD0;
inline constexpr unsigned PitchBend = 0xE0;
inline constexpr unsigned System = 0xF0;

// Controllers the suite sends or follows.
inline constexpr unsigned BankSelect = 0;
inline constexpr unsigned BankSelectFine = 0x20;
inline constexpr unsigned Sustain = 64;
inline constexpr unsigned AllSoundOff = 120;
inline constexpr unsigned AllNotesOff = 123;

inline constexpr int PercussionChannel = 9;  // "channel 10" in the drum machine's texts

// ------------------------------------------------------------ building

// The bytes as given, each kept to its byte.
constexpr std::uint32_t shortMessage(unsigned status, unsigned data1 = 0, unsigned data2 = 0)
{
    return (status & 0xFFu) | (data1 & 0xFFu) << 8 | (data2 & 0xFFu) << 16;
}

constexpr std::uint32_t channelMessage(unsigned kind, int channel, int data1 = 0, int data2 = 0)
{
    return shortMessage((kind & 0xF0u) | (unsigned(channel) & 0x0Fu), unsigned(data1) & 0x7Fu,
                        unsigned(data2) & 0x7Fu);
}

// A note-on stays a note-on at velocity 0 (receivers treat it as a release).
constexpr std::uint32_t noteOn(int channel, int note, int velocity) { return channelMessage(NoteOn, channel, note, velocity); }
// Velocity 0, the release every part of the suite sends.
constexpr std::uint32_t noteOff(int channel, int note) { return channelMessage(NoteOff, channel, note); }
constexpr std::uint32_t controlChange(int channel, int controller, int value)
{
    return channelMessage(Control, channel, controller, value);
}
constexpr std::uint32_t programChange(int channel, int program) { return channelMessage(Program, channel, program); }
constexpr std::uint32_t bankSelect(int channel, int bank) { return controlChange(channel, int(BankSelect), bank); }
constexpr std::uint32_t bankSelectFine(int channel, int bank) { return controlChange(channel, int(BankSelectFine), bank); }
constexpr std::uint32_t allNotesOff(int channel) { return controlChange(channel, int(AllNotesOff), 0); }

// The platform's 16-bit callers' packing: the plain sum, wrapping to 32 bits,
// with no field kept to its byte. Only the stage's device layer, whose
// callers pass any 16-bit value, uses it.
constexpr std::uint32_t shortMessageSum(std::int16_t status, std::int16_t data1, std::int16_t data2)
{
    return std::uint32_t(std::int32_t(status) + std::int32_t(data1) * 256 + std::int32_t(data2) * 65536);
}

// ------------------------------------------------------------ reading

constexpr unsigned status(std::uint32_t message) { return message & 0xFFu; }
constexpr unsigned kind(std::uint32_t message) { return message & 0xF0u; }  // NoteOn, Control, ...
constexpr int channel(std::uint32_t message) { return int(message & 0x0Fu); }
constexpr unsigned data1(std::uint32_t message) { return (message >> 8) & 0xFFu; }
constexpr unsigned data2(std::uint32_t message) { return (message >> 16) & 0xFFu; }

// A message of one channel: note, controller, program, pressure or bend.
constexpr bool isChannelMessage(std::uint32_t message) { return status(message) >= 0x80 && kind(message) != System; }
// A sounding note-on (velocity above 0).
constexpr bool isNoteOn(std::uint32_t message) { return kind(message) == NoteOn && data2(message) > 0; }
// A release: a note-off, or a note-on at velocity 0.
constexpr bool isNoteOff(std::uint32_t message)
{
    return kind(message) == NoteOff || (kind(message) == NoteOn && data2(message) == 0);
}
// All sound off or all notes off: the channel's notes end.
constexpr bool endsAllNotes(std::uint32_t message)
{
    return kind(message) == Control && (data1(message) == AllSoundOff || data1(message) == AllNotesOff);
}

// The bytes of a message on a MIDI wire (1 to 3), or 0 when it is no short
// message a port can carry: no status, a system-exclusive byte, or a data
// byte above 127.
constexpr int wireLength(std::uint32_t message)
{
    const unsigned s = status(message);
    if (s < 0x80 || s == 0xF0 || s == 0xF7)
        return 0;
    int length = 3;
    if (kind(message) == Program || kind(message) == ChannelPressure)
        length = 2;
    else if (kind(message) == System)
        length = s == 0xF2 ? 3 : (s == 0xF1 || s == 0xF3) ? 2 : 1;
    if ((length >= 2 && data1(message) > 127) || (length == 3 && data2(message) > 127))
        return 0;
    return length;
}

}  // namespace velorin::midi
