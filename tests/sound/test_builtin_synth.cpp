// The built-in synthesizer rendered offline: real sound where notes are,
// silence once they are released, and each client stops only its own notes.

#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace velorin;

namespace {

constexpr double SoundDb = -45.0;     // a single held note is far above this
constexpr double SilenceDb = -90.0;   // dither and denormals stay below this

// Renders seconds of audio and returns its RMS level in dBFS.
double renderDb(BuiltinSynth &synth, double seconds)
{
    std::vector<float> buffer(static_cast<std::size_t>(seconds * BuiltinSynth::SampleRate) * 2);
    EXPECT_TRUE(synth.render(buffer.data(), static_cast<int>(buffer.size() / 2)));
    double energy = 0;
    for (float v : buffer)
        energy += double(v) * v;
    return 10 * std::log10(energy / buffer.size() + 1e-30);
}

class OfflineSynth : public ::testing::Test {
protected:
    BuiltinSynth synth{{QString(), QString(), BuiltinSynth::Output::None}};

    int openClient()
    {
        int client = 0;
        EXPECT_EQ(synth.open(&client), MidiOk);
        EXPECT_NE(client, 0);
        return client;
    }
};

struct NoteCase {
    const char *name;
    std::uint32_t setup;   // sent first (0: nothing)
    std::uint32_t on;
    std::uint32_t off;
};

class NoteSounds : public OfflineSynth, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteSounds, WhileHeldAndFallsSilentAfterRelease)
{
    const NoteCase &c = GetParam();
    const int client = openClient();
    EXPECT_LT(renderDb(synth, 0.2), SilenceDb);
    if (c.setup) {
        ASSERT_EQ(synth.send(client, c.setup), MidiOk);
    }
    ASSERT_EQ(synth.send(client, c.on), MidiOk);
    EXPECT_GT(renderDb(synth, 0.3), SoundDb);
    ASSERT_EQ(synth.send(client, c.off), MidiOk);
    renderDb(synth, 1.5);   // release and reverb tail
    EXPECT_LT(renderDb(synth, 0.5), SilenceDb);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, NoteSounds,
    ::testing::Values(NoteCase{"PianoNoteOff", 0, 0x007f3c90, 0x00003c80},
                      NoteCase{"VelocityZeroIsNoteOff", 0, 0x00643c90, 0x00003c90},
                      NoteCase{"ProgramChangeOnChannel3", 0x000013c3, 0x00644593, 0x00004583},
                      NoteCase{"PercussionChannel", 0, 0x007f2699, 0x00002689}),
    [](const auto &info) { return std::string(info.param.name); });

// Two clients on an organ (which sustains without decaying): releasing one
// must leave the other sounding, and the first one's note must really stop.
struct ReleaseCase {
    const char *name;
    bool close;        // close instead of reset
    bool sameNote;     // both clients strike channel 0, key 60
};

class ReleaseOwnNotes : public OfflineSynth, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseOwnNotes, LeavesTheOtherClientsNoteSounding)
{
    const ReleaseCase &c = GetParam();
    const int a = openClient();
    const int b = openClient();
    ASSERT_NE(a, b);
    synth.send(a, 0x000013c0);   // church organ on channels 0 and 1
    synth.send(b, 0x000013c1);
    synth.send(a, 0x00643c90);
    synth.send(b, c.sameNote ? 0x00643c90 : 0x00644391);
    EXPECT_GT(renderDb(synth, 0.3), SoundDb);

    ASSERT_EQ(c.close ? synth.close(a) : synth.reset(a), MidiOk);
    renderDb(synth, 1.5);
    EXPECT_GT(renderDb(synth, 0.3), SoundDb) << "the other client's note was cut";

    ASSERT_EQ(c.close ? synth.close(b) : synth.reset(b), MidiOk);
    renderDb(synth, 1.5);
    EXPECT_LT(renderDb(synth, 0.5), SilenceDb) << "a released note kept sounding";
    if (c.close) {
        EXPECT_EQ(synth.send(a, 0x00643c90), MidiErrInvalidHandle);
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, ReleaseOwnNotes,
                         ::testing::Values(ReleaseCase{"Reset", false, false}, ReleaseCase{"Close", true, false},
                                           ReleaseCase{"ResetSharedNote", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OfflineSynth, ClientsSendingFromSeveralThreadsLeaveNothingSounding)
{
    std::vector<int> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(openClient());
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            const std::uint32_t channel = static_cast<std::uint32_t>(t);
            for (std::uint32_t i = 0; i < 400; ++i) {
                const std::uint32_t key = 40 + (i * 7 + channel) % 40;
                synth.send(clients[t], 0x90 | channel | (key << 8) | (90u << 16));
                if (i % 3)
                    synth.send(clients[t], 0x80 | channel | (key << 8));
            }
        });
    go = true;
    for (int i = 0; i < 10; ++i)
        renderDb(synth, 0.02);   // render while the threads play
    for (std::thread &t : threads)
        t.join();
    EXPECT_GT(renderDb(synth, 0.1), SoundDb);
    for (int client : clients)
        EXPECT_EQ(synth.reset(client), MidiOk);
    renderDb(synth, 2.0);
    EXPECT_LT(renderDb(synth, 0.5), SilenceDb);
}

}  // namespace
