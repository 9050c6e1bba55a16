// MIDI file export time against the length of what is exported: stage
// performances of 1, 60 and 420 minutes (420 is about the largest file the
// library reads) and drum song lists of 10 and 100 parts with every cell a
// hit. Each row times the activity's timeline and the writer separately; the
// last column is microseconds per message, which stays flat when the export
// grows linearly.
//   bench_midi_export [--runs N]

#include "BenchSupport.h"

#include "drummachine/DrumExport.h"
#include "drummachine/DrumSong.h"
#include "sound/MidiFile.h"
#include "stage/PerformanceExport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

// Busy playing: a key each token, a rest now and then, as a stage file holds it.
QString performanceText(int minutes)
{
    QString text;
    const int tokens = minutes * 60 * 1000 / 100;
    text.reserve(tokens * 2);
    for (int i = 0; i < tokens; ++i)
        text += i % 7 == 6 ? QStringLiteral("xx") : QString::asprintf("%02d", (i * 11) % 65);
    return text;
}

std::unique_ptr<DrumSong> busyDrumSong(int parts)
{
    auto song = std::make_unique<DrumSong>();
    for (int pattern = 0; pattern < DrumPatternCount; ++pattern)
        for (int track = 0; track < DrumTrackCount; ++track)
            for (int step = 0; step < DrumStepsPerPattern; ++step)
                song->toggle(pattern * DrumStepsPerPattern, step, track);
    for (int i = 0; i < parts; ++i)
        song->setSongEntry(i, 1 + i % DrumPatternCount);
    return song;
}

struct Row {
    double timelineS = 1e9;
    double writeS = 1e9;
    std::size_t messages = 0;
    qint64 bytes = 0;
};

template <class MakeTimeline> bool measure(MakeTimeline make, int runs, const QString &path, Row *row)
{
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const MidiTimeline timeline = make();
        const Clock::time_point made = Clock::now();
        QString why;
        if (!writeMidiFile(timeline, path, &why)) {
            std::fprintf(stderr, "bench_midi_export: %s\n", why.toLocal8Bit().constData());
            return false;
        }
        const Clock::time_point written = Clock::now();
        row->timelineS = std::min(row->timelineS, std::chrono::duration<double>(made - start).count());
        row->writeS = std::min(row->writeS, std::chrono::duration<double>(written - made).count());
        row->messages = timeline.events.size();
        row->bytes = QFileInfo(path).size();
    }
    return true;
}

void print(const char *what, const Row &row)
{
    const double total = row.timelineS + row.writeS;
    std::printf("%-28s %10zu %10lld %12.3f %10.3f %10.3f %12.2f\n", what, row.messages, row.bytes, row.timelineS,
                row.writeS, total, total * 1e6 / double(std::max<std::size_t>(row.messages, 1)));
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--runs N]");
    const int runs = std::max(1, options.number("--runs", 3));
    options.done();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.mid"));
    std::printf("best of %d runs; writeMidiFile to %s\n", runs, folder.path().toLocal8Bit().constData());
    std::printf("%-28s %10s %10s %12s %10s %10s %12s\n", "export", "messages", "bytes", "timeline s", "write s",
                "total s", "us/message");
    for (const int minutes : {1, 60, 420}) {
        const QString text = performanceText(minutes);
        Row row;
        if (!measure([&text] { return performanceTimeline(text); }, runs, path, &row))
            return 1;
        char what[64];
        std::snprintf(what, sizeof what, "stage, %d min", minutes);
        print(what, row);
    }
    for (const int parts : {10, 100}) {
        const auto song = busyDrumSong(parts);
        Row row;
        if (!measure([&song] { return drumTimeline(*song, 1); }, runs, path, &row))
            return 1;
        char what[64];
        std::snprintf(what, sizeof what, "drum song, %d parts", parts);
        print(what, row);
    }
    return 0;
}
