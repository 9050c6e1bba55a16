// Plays a few piano notes through the built-in synthesizer at known times
// ("play [NOTES]"), and checks a recording of them ("check FILE [NOTES]": raw
// 16-bit stereo at 44100 Hz): sound where each note is, near-silence between
// the notes. "check FILE NOTES midway": the recording began while the notes
// were already playing, so it is checked from the first note after a silence.
// tools/pulse-e2e.sh runs both around a private PulseAudio server.

#include "sound/MidiSystem.h"

#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

using namespace velorin;

namespace {

constexpr int DefaultNotes = 3;
constexpr double Spacing = 2.0;    // seconds from one note-on to the next
constexpr double Held = 0.5;       // seconds each note is held
constexpr double Lead = 2.5;       // silence before the first note: lets the new stream settle
constexpr double Window = 0.02;    // analysis window in seconds
constexpr double SoundDb = -45.0;  // a held note is well above this
constexpr double QuietDb = -75.0;  // the end of each gap must be below this

int play(int notes)
{
    MidiSystem &midi = midiSystem();
    MidiHandle handle = 0;
    const int rc = midi.open(MidiBuiltinSynth, &handle);
    if (rc != MidiOk) {
        std::fprintf(stderr, "synth_play: the built-in synth did not open (%d): %s\n", rc,
                     midi.errorText(rc).toLocal8Bit().constData());
        return 2;
    }
    midi.sendShort(handle, 0x000000b0);   // bank 0, program 0: piano
    midi.sendShort(handle, 0x000000c0);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto at = [&](double seconds) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(seconds * 1e6)));
    };
    const std::uint32_t keys[] = {60, 64, 67};
    for (int i = 0; i < notes; ++i) {
        const std::uint32_t key = keys[i % 3];
        at(Lead + i * Spacing);
        midi.sendShort(handle, 0x90 | (key << 8) | (100u << 16));
        at(Lead + i * Spacing + Held);
        midi.sendShort(handle, 0x80 | (key << 8));
    }
    at(Lead + notes * Spacing);
    midi.close(handle);
    shutdownSound();
    std::printf("synth_play: played %d notes, %.1f s apart, each held %.1f s\n", notes, Spacing, Held);
    return 0;
}

int check(const char *path, int notes, bool midway)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t frames = raw.size() / 4;
    const std::size_t perWindow = static_cast<std::size_t>(Window * 44100);
    std::vector<double> db;
    for (std::size_t w = 0; (w + 1) * perWindow <= frames; ++w) {
        double energy = 0;
        for (std::size_t f = w * perWindow; f < (w + 1) * perWindow; ++f)
            for (int ch = 0; ch < 2; ++ch) {
                std::int16_t s;
                std::memcpy(&s, raw.data() + f * 4 + ch * 2, 2);
                energy += double(s) * s;
            }
        db.push_back(10 * std::log10(energy / (2.0 * perWindow) / (32768.0 * 32768.0) + 1e-30));
    }
    std::printf("synth_play: recording of %.2f s\n", frames / 44100.0);

    auto level = [&](double from, double to) {   // loudest window in [from, to)
        double loudest = -300;
        for (std::size_t w = static_cast<std::size_t>(std::max(0.0, from) / Window);
             w < db.size() && w * Window < to; ++w)
            loudest = std::max(loudest, db[w]);
        return loudest;
    };
    auto mean = [&](double from, double to) {
        double energy = 0;
        int n = 0;
        for (std::size_t w = static_cast<std::size_t>(std::max(0.0, from) / Window);
             w < db.size() && w * Window < to; ++w, ++n)
            energy += std::pow(10.0, db[w] / 10);
        return n ? 10 * std::log10(energy / n + 1e-30) : -300.0;
    };

    // The recording starts before the player, so the first note is found by
    // its onset; the others must follow on the schedule. Midway, a note the
    // recording began in is passed over.
    double first = -1;
    bool quietBefore = !midway;
    for (std::size_t w = 0; w < db.size(); ++w) {
        if (db[w] > SoundDb && quietBefore) {
            first = w * Window;
            break;
        }
        quietBefore = quietBefore || (w * Window >= 0.3 && level(w * Window - 0.3, w * Window + Window) < QuietDb);
    }
    if (first < 0) {
        std::printf("synth_play: FAIL: no sound at all in the recording (loudest window %.1f dBFS)\n",
                    level(0, 1e9));
        return 1;
    }
    bool ok = true;
    const double silenceFrom = midway ? first - 0.3 : 0;
    if (first < 0.3 || level(silenceFrom, first - 0.1) > QuietDb) {
        std::printf("synth_play: FAIL: no silence before the first note (%.1f dBFS)\n", level(silenceFrom, first - 0.1));
        ok = false;
    }
    for (int i = 0; i < notes; ++i) {
        const double onset = first + i * Spacing;
        const double held = mean(onset + 0.05, onset + Held - 0.05);
        const double gap = level(onset + Spacing - 0.5, onset + Spacing - 0.1);
        const bool soundOk = held > SoundDb;
        const bool gapOk = gap < QuietDb;
        std::printf("synth_play: note %d at %.2f s: %.1f dBFS while held%s; %.1f dBFS before the next%s\n", i + 1,
                    onset, held, soundOk ? "" : " (expected sound)", gap, gapOk ? "" : " (expected near-silence)");
        ok = ok && soundOk && gapOk;
    }
    if (first + notes * Spacing > frames / 44100.0) {
        std::printf("synth_play: FAIL: the recording ends before the last gap\n");
        ok = false;
    }
    std::printf("synth_play: %s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    const auto count = [](const char *text) { return std::max(1, std::atoi(text)); };
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "play") == 0)
        return play(argc == 3 ? count(argv[2]) : DefaultNotes);
    if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "check") == 0)
        return check(argv[2], argc >= 4 ? count(argv[3]) : DefaultNotes,
                     argc == 5 && std::strcmp(argv[4], "midway") == 0);
    std::fprintf(stderr, "usage: synth_play play [NOTES] | synth_play check RECORDING.raw [NOTES [midway]]\n");
    return 2;
}
