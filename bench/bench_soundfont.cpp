// Soundfont loading of the built-in synth: how long the constructor holds the
// calling (window) thread, how long until the soundfont is loaded, and the
// resident memory once it is.
//   bench_soundfont [runs] [soundfont]

#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the number after the six characters of "VmRSS:"; strtol skips the padding and stops at the
// unit. Gives -1 when the file or that line is missing.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char **argv)
{
    // No argument means 5 runs; "0", a negative number or plain text becomes 1, so the mean below
    // never divides by zero.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString font = BuiltinSynth::resolveSoundFont(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    std::printf("soundfont: %s\n", font.toLocal8Bit().constData());
    std::printf("%-4s %14s %12s %14s %14s %12s\n", "run", "construct ms", "load ms", "RSS before MB",
                "RSS loaded MB", "delta MB");
    double totalLoad = 0, worstConstruct = 0;
    for (int run = 1; run <= runs; ++run) {
        // Read before the clock starts, so the /proc read is not timed. In later runs it may
        // include memory the allocator kept from the previous synth, which is destroyed at the end
        // of each pass.
        const long before = residentKb();
        const Clock::time_point start = Clock::now();
        BuiltinSynth synth({font, QString(), BuiltinSynth::Output::None});
        const double construct = msSince(start);
        if (synth.waitLoaded() != MidiOk) {
            std::fprintf(stderr, "bench_soundfont: %s\n", synth.failureText(MidiErrNoSoundFont).toLocal8Bit().constData());
            return 1;
        }
        // Counted from the same start, so it includes construction: 2 ms to construct and 300 ms
        // of waiting print as 302.
        const double load = msSince(start);
        const long loaded = residentKb();
        // kB to MB: 51200 before and 204800 loaded print 50.0, 200.0 and 150.0.
        std::printf("%-4d %14.3f %12.1f %14.1f %14.1f %12.1f\n", run, construct, load, before / 1024.0,
                    loaded / 1024.0, (loaded - before) / 1024.0);
        totalLoad += load;
        worstConstruct = std::max(worstConstruct, construct);
    }
    std::printf("mean load %.1f ms over %d runs; the calling thread was held at most %.3f ms\n", totalLoad / runs, runs,
                worstConstruct);
    return 0;
}
