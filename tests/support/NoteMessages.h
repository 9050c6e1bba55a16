#pragma once
// Short messages as tests expect them on the wire: status + data1 * 256 +
// data2 * 65536, written out here rather than taken from the code under test.

#include <cstdint>
#include <vector>

namespace velorin::test {

constexpr std::uint32_t noteOn(int channel, int note, int velocity)
{
    return 0x90u + std::uint32_t(channel) + (std::uint32_t(note) << 8) + (std::uint32_t(velocity) << 16);
}
constexpr std::uint32_t noteOff(int channel, int note)
{
    return 0x80u + std::uint32_t(channel) + (std::uint32_t(note) << 8);
}
// A program change goes out as bank select 0, then the program.
inline std::vector<std::uint32_t> programChange(int channel, int program)
{
    return {0xb0u + std::uint32_t(channel), 0xc0u + std::uint32_t(channel) + (std::uint32_t(program) << 8)};
}

// Percussion (channel 10): a hit at a volume, and its release with velocity 0.
constexpr int PercussionChannel = 9;
constexpr std::uint32_t drumHit(int key, int volume) { return noteOn(PercussionChannel, key, volume); }
constexpr std::uint32_t drumRelease(int key) { return noteOff(PercussionChannel, key); }

}  // namespace velorin::test
