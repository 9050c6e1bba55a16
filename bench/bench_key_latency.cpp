// Key press to MIDI message on the stage: how long from a key event reaching
// the dancer picture (or the note player directly) until the note-on arrives
// at the device. In-process, offscreen, with a device that only timestamps.

#include "BenchSupport.h"

#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "stage/window/Form1.h"
#include "stage/NotePlayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A device that notes when each note-on arrived.
class StampingMidi : public velorin::MidiSystem {
public:
    Clock::time_point lastNoteOn;
    int deviceCount() override { return 1; }
    int deviceName(int id, QString *name) override
    {
        *name = id < 0 ? QStringLiteral("MIDI Mapper") : QStringLiteral("Stamp");
        return 0;
    }
    int open(int, velorin::MidiHandle *handle) override
    {
        *handle = 1;
        return 0;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t message) override
    {
        if ((message & 0xf0) == 0x90)
            lastNoteOn = Clock::now();
        return 0;
    }
    int reset(velorin::MidiHandle) override { return 0; }
    int close(velorin::MidiHandle) override { return 0; }
    QString errorText(int code) override { return QStringLiteral("error %1").arg(code); }
};

void report(const char *what, const std::vector<double> &us)
{
    std::printf("%-34s n=%zu  p50 %.2f us  p99 %.2f us  max %.2f us\n", what, us.size(), bench::percentile(us, 0.5),
                bench::percentile(us, 0.99), bench::percentile(us, 1.0));
}

constexpr int Presses = 20000;

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StampingMidi device;
    velorin::setMidiSystem(&device);

    {
        // The note player alone: key press routine to note-on.
        velorin::MidiOut out(&device);
        out.OpenDevice(0);
        struct Quiet : velorin::NotePlayerListener {
            void showLegendLit(int) override {}
            void showDancerFrame(int) override {}
            void showLastKey(int) override {}
            void appendLog(const QString &) override {}
            void moveLogCaretToEnd() override {}
            void moveRecordingCaretToEnd() override {}
            void focusStage() override {}
        } quiet;
        velorin::NotePlayer player(out, &quiet);
        std::vector<double> us;
        us.reserve(Presses);
        for (int i = 0; i < Presses; ++i) {
            const auto t0 = Clock::now();
            player.keyDown(i % 2 ? 81 : 87);  // Q and W in turn, so every press sounds
            us.push_back(std::chrono::duration<double, std::micro>(device.lastNoteOn - t0).count());
        }
        report("note player keyDown -> note-on", us);
    }

    {
        // The whole window: a key event on the dancer picture to note-on,
        // including the legend, the key number and the note log.
        bench::QuietPrompts prompts;
        auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
        form->show();
        form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        QWidget *pic1 = form->findChild<QWidget *>(QStringLiteral("Pic1"));
        std::vector<double> us, handled;
        us.reserve(Presses);
        handled.reserve(Presses);
        const int keys[] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R};
        for (int i = 0; i < Presses; ++i) {
            QKeyEvent press(QEvent::KeyPress, keys[i % 4], Qt::NoModifier);
            const auto t0 = Clock::now();
            QApplication::sendEvent(pic1, &press);
            const auto t1 = Clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(device.lastNoteOn - t0).count());
            handled.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (i % 64 == 0)
                QCoreApplication::processEvents();  // let the window repaint now and then, as it would
        }
        report("Form1 key event -> note-on", us);
        report("Form1 key event fully handled", handled);
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    velorin::setMidiSystem(nullptr);
    return 0;
}
