// Note editor figures:
//  1. RedrawGrid of a busy view (all 8 tracks, every visible cell used) at
//     device pixel ratio 1 and 2: the grid picture painted into an image the
//     size the screen needs, and the MusicBox widget repainted through Qt
//     (offscreen platform). Median and p99.
//  2. Playback step lateness over 500 columns at tempo 300 (50 ms) on the
//     real step timer, measured where each column's note-on reaches the MIDI
//     system, while the window repaints its grid every 16 ms; beside it a
//     QTimer on the window thread at the same period in the same run, each
//     tick measured against its slot on the ideal schedule. p50/p99/max.
//  3. Save and load of a full song (8 tracks x 1001 columns) through files.
//
//   bench_noteeditor [--columns N]

// Before Qt: it names a variable "slots".
#include "BenchSupport.h"
#include "BusySongs.h"
#include "GridSlots.h"

#include "noteeditor/DidFile.h"
#include "noteeditor/window/GridPanel.h"
#include "noteeditor/window/NoteArt.h"
#include "noteeditor/window/mu1.h"
#include "sound/StepTimer.h"

#include "core/AppPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-44s median %.3f ms  p99 %.3f ms  max %.3f ms  (n=%zu)\n", what, bench::percentile(ms, 0.5),
                bench::percentile(ms, 0.99), bench::percentile(ms, 1.0), ms.size());
}

// Records when each note-on of channel 0 arrives, against its due time.
class LatenessMidi final : public MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override
    {
        *name = QStringLiteral("Timing");
        return MidiOk;
    }
    int open(int, MidiHandle *handle) override
    {
        *handle = 1;
        return MidiOk;
    }
    int sendShort(MidiHandle, std::uint32_t) override { return MidiOk; }
    int sendShortAt(MidiHandle, std::uint32_t message, MidiClock::time_point due) override
    {
        if ((message & 0xF0) == 0x90 && (message & 0x0F) == 0 && count < arrivals.size()) {
            arrivals[count] = Clock::now();
            dues[count] = due;
            ++count;
        }
        return MidiOk;
    }
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int) override { return {}; }

    std::vector<Clock::time_point> arrivals = std::vector<Clock::time_point>(2000);
    std::vector<Clock::time_point> dues = std::vector<Clock::time_point>(2000);
    std::atomic<std::size_t> count{0};
};

void benchRedraw(mu1 &window)
{
    NoteEditor &editor = window.editor();
    busy::everyColumn(editor.song());
    editor.setCurColumn(5);
    editor.selectTrack(3);
    NoteArt::GridView view;
    view.song = &editor.song();
    view.topRow = editor.topRow();
    view.curTrack = 3;
    view.curColumn = 5;
    view.selStart = 10;
    view.selEnd = 20;
    for (int dpr : {1, 2}) {
        QImage image(NoteArt::GridWidth * dpr, NoteArt::GridHeight * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        std::vector<double> ms;
        for (int i = 0; i < 600; ++i) {
            view.firstColumn = (i * 40) % 961;
            QElapsedTimer t;
            t.start();
            QPainter p(&image);
            NoteArt::paintGrid(p, view);
            p.end();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        ms.erase(ms.begin(), ms.begin() + 100);  // warm-up
        char what[80];
        std::snprintf(what, sizeof what, "RedrawGrid busy view, image at %dx", dpr);
        report(what, ms);
    }
    // Through the widget: the whole repaint Qt does for the grid.
    std::vector<double> ms;
    QWidget *grid = window.gridPanel().grid();
    for (int i = 0; i < 600; ++i) {
        editor.setFirstColumn((i * 40) % 961);
        QElapsedTimer t;
        t.start();
        grid->repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    ms.erase(ms.begin(), ms.begin() + 100);
    char what[80];
    std::snprintf(what, sizeof what, "MusicBox repaint busy view, dpr %.0f", window.devicePixelRatioF());
    report(what, ms);
    editor.setFirstColumn(0);
}

void benchPlayback(int columns)
{
    LatenessMidi midi;
    bench::QuietPrompts prompts;
    mu1 window(midi, stepTimer(), prompts);
    window.show();
    NoteEditor &editor = window.editor();
    // A new note on track 1 in every column, the other tracks busy too.
    busy::everyColumn(editor.song());
    for (int c = 0; c < NoteColumnCount; ++c)
        editor.song().setCell(c, 0, c % 2 ? 60 : 61, 0);
    for (int c = columns; c <= NoteLastColumn; ++c)
        for (int t = 0; t < NoteTrackCount; ++t)
            editor.song().setCell(c, t, NoteEmpty, 0);
    editor.setTempo(300);
    const int period = editor.playback().columnMs();

    // The window paints its grid every 16 ms while playing.
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&] { window.gridPanel().grid()->repaint(); });
    painter.start(16);

    // The QTimer beside it, on the same window thread.
    std::vector<double> qtimerTicks;
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    const Clock::time_point start = Clock::now();
    QObject::connect(&reference, &QTimer::timeout, [&] {
        qtimerTicks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    });
    reference.start(period);
    window.Play();
    // The painter's timer wakes the loop at least every 16 ms.
    while (editor.isPlaying() || midi.count.load() < std::size_t(columns))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reference.stop();
    painter.stop();

    std::vector<double> late;
    for (std::size_t i = 0; i < midi.count.load(); ++i)
        late.push_back(std::chrono::duration<double, std::milli>(midi.arrivals[i] - midi.dues[i]).count());
    // Due times themselves against the ideal grid (Play + k * period).
    const double drift = std::chrono::duration<double, std::milli>(midi.dues[midi.count.load() - 1] - midi.dues[0]).count() -
                         double(period) * double(midi.count.load() - 1);
    std::printf("playback %d columns at %d ms (step timer), lateness  p50 %.3f ms  p99 %.3f ms  max %.3f ms;"
                " due-time drift over the run %.3f ms\n",
                columns, period, bench::percentile(late, 0.5), bench::percentile(late, 0.99),
                bench::percentile(late, 1.0), drift);
    const std::vector<long> slotOf = bench::gridSlots(qtimerTicks, period);
    std::vector<double> qlate;
    for (std::size_t i = 0; i < qtimerTicks.size(); ++i)
        qlate.push_back(qtimerTicks[i] - double(slotOf[i]) * period);
    std::printf("QTimer on the window thread, same run, %zu ticks: lateness p50 %.3f ms  p99 %.3f ms  max %.3f ms\n",
                qtimerTicks.size(), bench::percentile(qlate, 0.5), bench::percentile(qlate, 0.99),
                bench::percentile(qlate, 1.0));
    editor.document().history().setClean();
    editor.setTempo(editor.song().tempo());
    window.editor().document().history().clear();
}

void benchFiles()
{
    NoteSong song;
    busy::everyColumn(song);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.did"));
    std::vector<double> save, load;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        saveDid(song, path);
        save.push_back(double(t.nsecsElapsed()) / 1e6);
        NoteSong back;
        t.restart();
        loadDid(path, back);
        load.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    report("save full song (8 x 1001 columns)", save);
    report("load full song (8 x 1001 columns)", load);
}

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("VELORIN_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    int columns = 500;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--columns") == 0)
            columns = std::clamp(std::atoi(argv[i + 1]), 10, 1000);

    {
        LatenessMidi midi;
        bench::QuietPrompts prompts;
        mu1 window(midi, stepTimer(), prompts);
        window.show();
        // Exposed, so a repaint really paints.
        for (int i = 0; i < 20 && !window.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        benchRedraw(window);
        window.editor().document().history().clear();
    }
    benchFiles();
    benchPlayback(columns);
    return 0;
}
