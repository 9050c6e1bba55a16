// Plays through the built-in synth's real audio driver with a given output
// buffer, for choosing the default: a sustained organ note (any gap in it in
// a recording of the output is a drop-out) and a claves hit every 125 ms sent
// from a realtime thread with its due time, as the drum sequencer does. Prints
// the latency figures and how many hits came too late for their block.
//   bench_audio_buffer PERIOD_SIZE PERIODS SECONDS
// Run it against a private PulseAudio server with a null sink and record the
// sink's monitor (see tools/pulse-e2e.sh for the server recipe).

#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace velorin;
using Clock = std::chrono::steady_clock;

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_audio_buffer PERIOD_SIZE PERIODS SECONDS\n");
        return 2;
    }
    QTemporaryDir home;
    QCoreApplication::setOrganizationName(QStringLiteral("VelorinBench"));
    QCoreApplication::setApplicationName(QStringLiteral("AudioBuffer"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    {
        QSettings settings;
        settings.setValue(QStringLiteral("Sound/PeriodSize"), std::atoi(argv[1]));
        settings.setValue(QStringLiteral("Sound/Periods"), std::atoi(argv[2]));
    }
    const double seconds = std::atof(argv[3]);

    BuiltinSynth synth({QString(), QString(), BuiltinSynth::Output::Device});
    int client = 0;
    if (const int rc = synth.open(&client); rc != MidiOk) {
        std::fprintf(stderr, "bench_audio_buffer: %s\n", synth.failureText(rc).toLocal8Bit().constData());
        return 1;
    }
    const BuiltinSynth::Buffer buffer = BuiltinSynth::bufferSetting();
    std::printf("buffer %d x %d (%.1f ms), due-to-render latency %.1f ms, key-to-output %.1f ms\n",
                buffer.periodSize, buffer.periods, buffer.latencyMs(),
                std::chrono::duration<double, std::milli>(synth.latency()).count(), synth.outputLatencyMs());

    synth.send(client, 0x000013c0);   // church organ: sustains without decaying
    synth.send(client, 0x00643c90);
    std::atomic<bool> playing{true};
    std::thread drums([&] {
        sched_param param{};
        param.sched_priority = 10;
        (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        const Clock::time_point start = Clock::now();
        for (int k = 1; playing; ++k) {
            const Clock::time_point due = start + std::chrono::milliseconds(125 * k);
            std::this_thread::sleep_until(due);
            synth.send(client, 0x00004b89, due);
            synth.send(client, 0x00644b99, due);
        }
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    playing = false;
    drums.join();
    synth.send(client, 0x00003c80);
    std::printf("hits late for their block: %llu of %d\n", (unsigned long long)synth.lateMessages(),
                int(seconds * 8) * 2);
    return 0;
}
