// Performance library and recorder costs on the window thread: reading the
// list at load, saving (both files rewritten through a temporary file and
// synced), deleting (list rewritten), loading a long performance, and one
// playback tick on a long recording; then the same recording through the
// stage window (RecoMid shows every token): a key and a record tick after 1,
// 10 and 60 minutes of recording, and loading a long performance into the
// box. Run with a folder argument to measure on a particular disk (default: a
// temporary folder).

#include "BenchSupport.h"

#include "core/ManualTickSource.h"
#include "core/Prompts.h"
#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "stage/NotePlayer.h"
#include "stage/PerformanceLibrary.h"
#include "stage/Recorder.h"
#include "stage/window/Form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class NullMidi : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int, QString *name) override { *name = QStringLiteral("Null"); return 0; }
    int open(int, velorin::MidiHandle *handle) override { *handle = 1; return 0; }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return 0; }
    int reset(velorin::MidiHandle) override { return 0; }
    int close(velorin::MidiHandle) override { return 0; }
    QString errorText(int) override { return {}; }
};

// Median and worst of runs, in milliseconds.
void report(const char *what, int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto t0 = Clock::now();
        measured();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("%-44s median %10.4f ms   max %10.4f ms   (%d runs)\n", what, bench::percentile(ms, 0.5),
                bench::percentile(ms, 1.0), runs);
}

QByteArray listOf(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += QStringLiteral("演奏%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8() + "\r\n";
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A recording of so many minutes: a record tick every 200 ms with a key
// between every two ticks, as a busy player makes.
QString recording(int minutes)
{
    QString text;
    const int ticks = minutes * 60 * 5;
    for (int i = 0; i < ticks; ++i) {
        text += QStringLiteral("xx");
        if (i % 2)
            text += QStringLiteral("%1").arg(i % 65, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// Boxes would stop the run; the bench needs none.
// The whole window path: a key event on the dancer picture while recording
// (note, log and the code appended to RecoMid) and a record tick (the timer's
// timeout, "xx" appended to RecoMid), after 1, 10 and 60 minutes; and a long
// performance loaded into RecoMid as a double click on the library does.
bool windowFigures(const QString &folder)
{
    NullMidi midi;
    velorin::setMidiSystem(&midi);
    qputenv("VELORIN_HOME", QFileInfo(folder).path().toUtf8());
    bench::QuietPrompts prompts;
    auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    QCoreApplication::processEvents();
    form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    QTimer *recordTick = form->findChild<QTimer *>(QString::fromLatin1(velorin::Recorder::RecordTickName));
    QWidget *pic1 = form->findChild<QWidget *>(QStringLiteral("Pic1"));
    if (!recordTick || !pic1)
        return false;
    velorin::Recorder &recorder = form->recorder();
    const int keys[] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R};
    for (int minutes : {1, 10, 60}) {
        recorder.stop();
        recorder.record();
        recorder.loadText(recording(minutes));  // RecoMid shows it all, as if recorded
        QCoreApplication::processEvents();
        char label[64];
        int k = 0;
        std::snprintf(label, sizeof label, "window: key while recording at %d min", minutes);
        report(label, 101, [] {}, [&] {
            QKeyEvent press(QEvent::KeyPress, keys[k++ % 4], Qt::NoModifier);
            QApplication::sendEvent(pic1, &press);
        });
        std::snprintf(label, sizeof label, "window: record tick at %d min", minutes);
        report(label, 101, [] {}, [&] { QMetaObject::invokeMethod(recordTick, "timeout"); });
        QCoreApplication::processEvents();  // a repaint with the text as it now is
    }
    recorder.stop();
    for (int kb : {12, 72, 200}) {
        QString text;
        while (text.size() < kb * 1000)
            text += QStringLiteral("xx%1").arg(text.size() % 65, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("\r\n");
        char label[64];
        std::snprintf(label, sizeof label, "window: load a %d KB performance", kb);
        report(label, 5, [] {}, [&] {
            recorder.loadText(text);
            QCoreApplication::processEvents();
        });
    }
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velorin::setMidiSystem(nullptr);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/velorin-bench-XXXXXX") : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString folder = temp.filePath(QStringLiteral("musica"));
    QDir().mkpath(folder);
    std::printf("folder %s\n", qPrintable(folder));

    for (int n : {100, 1000, 10000}) {
        writeFile(folder + QStringLiteral("/lb.tnr"), listOf(n));
        velorin::PerformanceLibrary library(folder);
        char label[64];
        std::snprintf(label, sizeof label, "load, list of %d", n);
        report(label, 21, [] {}, [&] { library.load(); });

        std::snprintf(label, sizeof label, "save, list of %d", n);
        int k = 0;
        report(label, 21, [] {}, [&] { library.save(QStringLiteral("1213xx"), QStringLiteral("新"), QString::number(100000 + k++)); });

        std::snprintf(label, sizeof label, "delete, list of %d", n);
        report(label, 21, [&] { library.select(0); }, [&] { library.deleteSelected(); });
    }

    // Ten minutes of recording: 3000 record ticks and about as many keys.
    QString tenMinutes;
    for (int i = 0; i < 3000; ++i)
        tenMinutes += QStringLiteral("xx%1").arg(i % 65, 2, 10, QLatin1Char('0'));
    writeFile(folder + QStringLiteral("/lb.tnr"), "long000000\r\n");
    writeFile(folder + QStringLiteral("/long000000.tnr"), tenMinutes.toUtf8() + "\r\n");
    velorin::PerformanceLibrary library(folder);
    library.load();
    library.select(0);
    report("load a ten-minute performance", 51, [] {}, [&] { library.Duqu(); });

    NullMidi midi;
    velorin::MidiOut out(&midi);
    out.OpenDevice(0);
    velorin::NotePlayer player(out);
    velorin::ManualTickSource ticks;  // the ticks are called directly below
    velorin::Recorder recorder(player, ticks);
    QString hour;
    for (int i = 0; i < 6; ++i)
        hour += tenMinutes;
    recorder.setText(hour);
    recorder.play();
    report("play tick, one-hour recording (1000 ticks)", 21, [] {}, [&] {
        for (int i = 0; i < 1000; ++i)
            recorder.Playtimer();
    });
    recorder.stop();
    recorder.record();
    recorder.setText(hour);
    report("record tick, one-hour recording (1000 ticks)", 21, [] {}, [&] {
        for (int i = 0; i < 1000; ++i)
            recorder.Recotimer();
    });
    recorder.stop();
    for (int minutes : {1, 10, 60}) {
        recorder.record();
        recorder.setText(recording(minutes));
        char label[64];
        std::snprintf(label, sizeof label, "model: key + record tick at %d min", minutes);
        report(label, 201, [] {}, [&] {
            recorder.appendCode(QStringLiteral("12"));
            recorder.Recotimer();
        });
        recorder.stop();
    }
    return windowFigures(folder) ? 0 : 1;
}
