// Offline audio export: render speed as a multiple of real time for a full
// song of the note editor (1001 columns, all eight tracks busy with notes
// and instrument changes), and the process's peak memory.
//   bench_audio_export [--runs N] [--tempo BPM] [--flac | --ogg]

#include "BenchSupport.h"
#include "BusySongs.h"

#include "noteeditor/NoteExport.h"
#include "noteeditor/NoteSong.h"
#include "sound/AudioExport.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<NoteSong> fullSong(int tempo)
{
    auto song = std::make_unique<NoteSong>();
    song->setTempo(tempo);
    busy::fullTracks(*song);
    return song;
}

// Processor time of this process (all threads), in seconds: on a machine
// busy with other work the wall time says more about the others.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--runs N] [--tempo BPM] [--flac | --ogg]");
    const int runs = std::max(1, options.number("--runs", 3));
    const int tempo = options.number("--tempo", 120);
    const char *suffix = options.flag("--flac") ? "flac" : options.flag("--ogg") ? "ogg" : "wav";
    options.done();

    const auto song = fullSong(tempo);
    const MidiTimeline timeline = noteSongTimeline(*song);
    const double audioSeconds = double(timeline.endMs + AudioExportTailMs) / 1000.0;
    std::printf("song: %d columns x %d tracks at tempo %d (%d ms a column), %zu MIDI events, %.1f s of audio, .%s\n",
                NoteColumnCount, NoteTrackCount, tempo, timeline.stepMs, timeline.events.size(), audioSeconds, suffix);
    std::printf("%-4s %10s %14s %10s %16s %14s\n", "run", "render s", "x real time", "CPU s", "x per CPU second",
                "peak RSS MB");
    QTemporaryDir folder;
    double best = 0;
    for (int run = 1; run <= runs; ++run) {
        const QString path = folder.filePath(QStringLiteral("bench.") + QString::fromLatin1(suffix));
        const Clock::time_point start = Clock::now();
        const double cpuStart = cpuSeconds();
        const AudioExportResult result = renderAudioFile(timeline, path);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpuStart;
        if (!result.ok) {
            std::fprintf(stderr, "bench_audio_export: %s\n", result.why.toLocal8Bit().constData());
            return 1;
        }
        best = std::max(best, audioSeconds / seconds);
        std::printf("%-4d %10.2f %14.1f %10.2f %16.1f %14.1f\n", run, seconds, audioSeconds / seconds, cpu,
                    audioSeconds / cpu, peakResidentKb() / 1024.0);
    }
    std::printf("best: %.1fx real time (soundfont load included in each run); peak RSS %.1f MB\n", best,
                peakResidentKb() / 1024.0);
    return 0;
}
