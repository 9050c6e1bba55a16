// How long reading a large score takes, the first half of opening a sheet
// at once: a ten-minute, sixteen-part MIDI file (about 20,000 notes, played
// a little off the clock, chords and drums) and a MusicXML score of about
// fifty pages (1,200 bars of melody with lyrics over chords, each note as
// wordy as MuseScore writes one). Prints the median and worst of --runs
// readings of each, in milliseconds, then of reading it and laying out its
// jianpu sheet on A4 pages (what the window does before it shows the
// sheet), and of writing that sheet as a PDF file.
#include "BenchSupport.h"
#include "noteeditor/ScoreSheet.h"
#include "noteeditor/window/JianpuArt.h"
#include "noteeditor/window/JianpuExport.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"
#include "sound/MidiFile.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Sixteen channels at 120 bpm for ten minutes: channel 10 drums in eighths,
// the others a note or a three-note chord each beat or two.
QByteArray bigMidi()
{
    velorin::MidiTimeline timeline;
    timeline.stepMs = 125;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> jitter(-10, 10);
    const int beats = 1200;
    std::vector<velorin::MidiTimelineEvent> events;
    for (int channel = 0; channel < 16; ++channel) {
        for (int beat = 0; beat < beats; ++beat) {
            if (channel == 9) {
                for (int half = 0; half < 2; ++half) {
                    const std::int64_t at = std::max(0, beat * 500 + half * 250 + jitter(random));
                    events.push_back({at, 0x99u | (42u << 8) | (90u << 16)});
                    events.push_back({at + 100, 0x89u | (42u << 8)});
                }
                continue;
            }
            if ((beat + channel) % 2 && channel > 3)
                continue;
            const int root = 48 + (channel * 5 + beat * 7) % 24;
            const int notes = channel % 3 == 0 ? 3 : 1;
            const std::int64_t at = std::max(0, beat * 500 + jitter(random));
            for (int n = 0; n < notes; ++n) {
                const std::uint32_t key = std::uint32_t(root + 4 * n);
                events.push_back({at, 0x90u | std::uint32_t(channel) | (key << 8) | (80u << 16)});
                events.push_back({at + 450 + jitter(random), 0x80u | std::uint32_t(channel) | (key << 8)});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) { return a.ms < b.ms; });
    timeline.events = std::move(events);
    timeline.endMs = beats * 500 + 500;
    return velorin::midiFileBytes(timeline);
}

// Two parts of 1,200 bars of 4/4: a melody of eighths with a lyric on each
// note, and a piano of half-note chords over a second voice.
QByteArray bigMusicXml()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">\n"
                     "<part-list><score-part id=\"P1\"><part-name>Melody</part-name></score-part>"
                     "<score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>\n";
    const char *steps = "CDEFGAB";
    auto note = [&](int step, int octave, int duration, const char *type, bool chord, int voice, const char *lyric) {
        // As verbose as MuseScore writes a note (about 380 bytes of it).
        xml += "<note default-x=\"" + QByteArray::number(80 + step * 23.5, 'f', 2) + "\" default-y=\"-15.00\">";
        if (chord)
            xml += "<chord/>";
        xml += "<pitch><step>" + QByteArray(1, steps[step % 7]) + "</step><octave>" + QByteArray::number(octave) +
               "</octave></pitch><duration>" + QByteArray::number(duration) + "</duration><voice>" +
               QByteArray::number(voice) + "</voice><type>" + type +
               "</type><stem>up</stem><staff>1</staff>"
               "<beam number=\"1\">continue</beam><notations><slur type=\"start\" placement=\"above\" number=\"1\"/>"
               "</notations>";
        if (lyric)
            xml += QByteArray("<lyric number=\"1\"><syllabic>single</syllabic><text>") + lyric + "</text></lyric>";
        xml += "</note>\n";
    };
    for (int part = 1; part <= 2; ++part) {
        xml += "<part id=\"P" + QByteArray::number(part) + "\">\n";
        for (int bar = 0; bar < 1200; ++bar) {
            xml += "<measure number=\"" + QByteArray::number(bar + 1) + "\">";
            if (bar == 0)
                xml += "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time></attributes>";
            if (part == 1) {
                for (int i = 0; i < 8; ++i)
                    note(bar + i, 5, 1, "eighth", false, 1, "la");
            } else {
                for (int half = 0; half < 2; ++half)
                    for (int n = 0; n < 3; ++n)
                        note(bar + half * 3 + n * 2, 4, 4, "half", n > 0, 1, nullptr);
                xml += "<backup><duration>8</duration></backup>";
                for (int q = 0; q < 4; ++q)
                    note(bar + q, 3, 2, "quarter", false, 2, nullptr);
            }
            xml += "</measure>\n";
        }
        xml += "</part>\n";
    }
    return xml + "</score-partwise>\n";
}

void time(const char *what, const QByteArray &bytes, int runs, const std::function<bool(velorin::Score *)> &read)
{
    std::vector<double> times;
    velorin::Score score;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!read(&score)) {
            std::fprintf(stderr, "%s: not read\n", what);
            std::exit(1);
        }
        times.push_back(bench::ms(std::chrono::steady_clock::now() - start));
    }
    std::printf("%-34s %8.1f KB %6d notes %3zu parts   read: median %7.1f ms, worst %7.1f ms\n", what,
                bytes.size() / 1024.0, score.noteCount(), score.parts.size(), bench::percentile(times, 0.5),
                bench::percentile(times, 1.0));

    // Read, make the sheet and lay it out on pages, as the window opens it.
    std::vector<double> sheetTimes;
    velorin::JianpuSheet sheet;
    velorin::JianpuLayout layout;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        read(&score);
        QString why;
        if (!velorin::buildScoreSheet(score, {}, &sheet, &why)) {
            std::fprintf(stderr, "%s: no sheet: %s\n", what, qPrintable(why));
            std::exit(1);
        }
        layout = velorin::JianpuArt::layoutPages(sheet, velorin::JianpuArt::A4);
        sheetTimes.push_back(bench::ms(std::chrono::steady_clock::now() - start));
    }
    std::printf("%-34s %5zu rows %5d bars %4zu lines %4d pages   read + layout: median %7.1f ms, worst %7.1f ms\n", "",
                sheet.parts.size(), sheet.barCount, layout.lines.size(), layout.pageCount, bench::percentile(sheetTimes, 0.5),
                bench::percentile(sheetTimes, 1.0));

    // The whole way to a PDF file.
    QTemporaryDir folder;
    std::vector<double> pdfTimes;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        const auto start = std::chrono::steady_clock::now();
        read(&score);
        QString why;
        if (!velorin::exportScoreSheetFile(score, {}, folder.filePath(QStringLiteral("sheet.pdf")), &why)) {
            std::fprintf(stderr, "%s: no PDF: %s\n", what, qPrintable(why));
            std::exit(1);
        }
        pdfTimes.push_back(bench::ms(std::chrono::steady_clock::now() - start));
    }
    std::printf("%-34s %44s read + layout + PDF: median %7.1f ms\n", "", "", bench::percentile(pdfTimes, 0.5));
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--runs N]");
    const int runs = std::max(1, options.number("--runs", 9));
    options.done();
    // The sheet's fonts need a window system; the offscreen one will do.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray midi = bigMidi();
    const QByteArray xml = bigMusicXml();
    time("10-minute 16-part MIDI file", midi, runs,
         [&](velorin::Score *score) { return velorin::readMidiScore(midi, score, nullptr); });
    time("1,200-bar MusicXML score", xml, runs,
         [&](velorin::Score *score) { return velorin::readMusicXml(xml, score, nullptr); });
    return 0;
}
