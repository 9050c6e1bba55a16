// Jianpu sheet figures for a full song (8 tracks x 1001 columns), two ways:
// "busy", a new note on every column of every track (the most notes a song
// can hold), and "tune", notes of mixed lengths (eighths to halves, ties
// over beats and bars, rests):
//  1. model: the sheet built from the song;
//  2. layout: the sheet laid out on A4 pages, with the fonts' metrics;
//  3. build + layout, what the 简谱 window does after every edit;
//  4. PDF, SVG and PNG export of the whole sheet to a file.
// Median and p99 of --runs runs (exports: a fifth as many).
//
//   bench_jianpu [--runs N]

#include "BenchSupport.h"
#include "BusySongs.h"

#include "noteeditor/JianpuLayout.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuArt.h"
#include "noteeditor/window/JianpuExport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

void report(const char *song, const char *what, const std::vector<double> &ms)
{
    std::printf("%-5s %-28s median %8.3f ms  p99 %8.3f ms\n", song, what, bench::percentile(ms, 0.5),
                bench::percentile(ms, 0.99));
}

std::vector<double> time(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(bench::ms(Clock::now() - start));
    }
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--runs N]");
    const int runs = std::max(5, options.number("--runs", 50));
    options.done();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    for (const char *name : {"busy", "tune"}) {
        auto song = std::make_unique<NoteSong>();
        (std::string(name) == "busy" ? busy::everyColumn : busy::tiedTune)(*song);
        JianpuSheet sheet = buildJianpuSheet(*song, QString::fromLatin1(name));
        JianpuLayout layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
        int notes = 0;
        for (const JianpuPart &part : sheet.parts)
            for (const JianpuBar &bar : part.bars)
                notes += int(bar.notes.size());
        std::printf("%-5s %zu parts, %d bars, %d written notes, %d A4 pages\n", name, sheet.parts.size(),
                    sheet.barCount, notes, layout.pageCount);

        report(name, "model (build the sheet)", time(runs, [&] { sheet = buildJianpuSheet(*song, QStringLiteral("b")); }));
        report(name, "layout (A4 pages)", time(runs, [&] { layout = JianpuArt::layoutPages(sheet, JianpuArt::A4); }));
        report(name, "model + layout", time(runs, [&] {
                   sheet = buildJianpuSheet(*song, QStringLiteral("b"));
                   layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
               }));
        const int exports = std::max(1, runs / 5);
        for (const char *ext : {"pdf", "svg", "png"}) {
            const QString out = dir.filePath(QStringLiteral("%1.%2").arg(QString::fromLatin1(name), QString::fromLatin1(ext)));
            const std::string what = QString::fromLatin1(ext).toUpper().toStdString() + " export (file)";
            report(name, what.c_str(), time(exports, [&] {
                       QString error;
                       if (!writeSheetFile(sheet, out, &error))
                           std::fprintf(stderr, "%s\n", qPrintable(error));
                   }));
        }
    }
    return 0;
}
