// Offline audio export: render speed as a multiple of real time for a full
// song of the note editor (1001 columns, all eight tracks busy with notes
// and instrument changes), and the process's peak memory. Each file is read
// back: its peak, the samples at full scale, and the jumps of more than
// 40000 between neighbouring samples (a sample wrapped round: a click), with
// the tenths of a second they fall in. --program P plays every track on P
// (--tracks N of them) instead of changing instruments.
//   bench_audio_export [--runs N] [--tempo BPM] [--flac | --ogg | --all] [--program P] [--tracks N]

#include "BenchSupport.h"
#include "BusySongs.h"

#include "noteeditor/NoteExport.h"
#include "noteeditor/NoteSong.h"
#include "sound/AudioExport.h"

#include <QTemporaryDir>

#include <sndfile.h>
#include <sys/resource.h>

#include <cstdlib>
#include <set>
#include <vector>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<NoteSong> fullSong(int tempo, int program, int tracks)
{
    auto song = std::make_unique<NoteSong>();
    song->setTempo(tempo);
    busy::fullTracks(*song, program, tracks);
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

struct SignalCheck {
    bool read = false;
    int peak = 0;
    long atFullScale = 0;
    long jumps = 0;
    long tenthsWithJumps = 0;
    long tenths = 0;
};

SignalCheck check(const QString &path)
{
    SignalCheck c;
    SF_INFO info{};
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file)
        return c;
    std::vector<short> s(std::size_t(info.frames) * std::size_t(info.channels));
    c.read = sf_read_short(file, s.data(), sf_count_t(s.size())) == sf_count_t(s.size());
    sf_close(file);
    std::set<long> tenths;
    const int ch = std::max(1, info.channels);
    for (std::size_t i = 0; i < s.size(); ++i) {
        c.peak = std::max(c.peak, std::abs(int(s[i])));
        c.atFullScale += s[i] >= 32767 || s[i] <= -32768;
        if (i >= std::size_t(ch) && std::abs(int(s[i]) - int(s[i - ch])) > 40000) {
            ++c.jumps;
            tenths.insert(long(i / ch) * 10 / info.samplerate);
        }
    }
    c.tenthsWithJumps = long(tenths.size());
    c.tenths = long(info.frames * 10 / std::max(1, info.samplerate));
    return c;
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
    bench::Options options(argc, argv,
                           "[--runs N] [--tempo BPM] [--flac | --ogg | --all] [--program P] [--tracks N]");
    const int runs = std::max(1, options.number("--runs", 3));
    const int tempo = options.number("--tempo", 120);
    const int program = options.number("--program", -1);
    const int tracks = std::clamp(options.number("--tracks", NoteTrackCount), 1, NoteTrackCount);
    std::vector<const char *> suffixes{"wav"};
    if (options.flag("--all"))
        suffixes = {"wav", "flac", "ogg"};
    else if (options.flag("--flac"))
        suffixes = {"flac"};
    else if (options.flag("--ogg"))
        suffixes = {"ogg"};
    options.done();

    const auto song = fullSong(tempo, program, tracks);
    const MidiTimeline timeline = noteSongTimeline(*song);
    const double audioSeconds = double(timeline.endMs + AudioExportTailMs) / 1000.0;
    std::printf("song: %d columns x %d tracks at tempo %d (%d ms a column), %s, %zu MIDI events, %.1f s of audio\n",
                NoteColumnCount, tracks, tempo, timeline.stepMs,
                program >= 0 ? qPrintable(QStringLiteral("program %1").arg(program)) : "changing programs",
                timeline.events.size(), audioSeconds);
    QTemporaryDir folder;
    bool clean = true;
    for (const char *suffix : suffixes) {
        std::printf(".%s\n%-4s %10s %14s %10s %16s %14s\n", suffix, "run", "render s", "x real time", "CPU s",
                    "x per CPU second", "peak RSS MB");
        double best = 0;
        SignalCheck last;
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
            last = check(path);
        }
        std::printf("best: %.1fx real time (soundfont load included in each run); peak RSS %.1f MB\n", best,
                    peakResidentKb() / 1024.0);
        std::printf("read back: %s, peak %d of 32767, %ld samples at full scale, %ld jumps over 40000 in %ld of %ld "
                    "tenths of a second\n",
                    last.read ? "whole" : "FAILED", last.peak, last.atFullScale, last.jumps, last.tenthsWithJumps,
                    last.tenths);
        clean = clean && last.read && last.atFullScale == 0 && last.jumps == 0;
    }
    return clean ? 0 : 1;
}
