// Key event to note-on at the device for a ten-key chord pressed in one
// burst, through the piano window: ten key presses are queued on the window's
// event queue at once (as a fast hand delivers them), the event loop runs,
// and each key's figure is the time from the burst to its note-on reaching
// the device. The window repaints the pressed keys between bursts. With
// --synth the device is the built-in synth (its send included), else a
// device that only timestamps.

#include "BenchSupport.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "sound/StepTimer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Passes everything on to the real system (or nowhere) and stamps note-ons.
class StampingMidi : public velorin::MidiSystem {
public:
    explicit StampingMidi(velorin::MidiSystem *inner) : m_inner(inner) { stamps.reserve(64); }
    std::vector<Clock::time_point> stamps;
    int deviceCount() override { return m_inner ? m_inner->deviceCount() : 1; }
    int deviceName(int id, QString *name) override
    {
        if (m_inner)
            return m_inner->deviceName(id, name);
        *name = QStringLiteral("Stamp");
        return 0;
    }
    int open(int id, velorin::MidiHandle *handle) override
    {
        if (m_inner)
            return m_inner->open(id, handle);
        *handle = 1;
        return 0;
    }
    int sendShort(velorin::MidiHandle handle, std::uint32_t message) override
    {
        const int r = m_inner ? m_inner->sendShort(handle, message) : 0;
        if ((message & 0xff) == 0x90 && ((message >> 16) & 0xff) != 0)
            stamps.push_back(Clock::now());
        return r;
    }
    int reset(velorin::MidiHandle handle) override { return m_inner ? m_inner->reset(handle) : 0; }
    int close(velorin::MidiHandle handle) override { return m_inner ? m_inner->close(handle) : 0; }
    QString errorText(int code) override { return QStringLiteral("error %1").arg(code); }

private:
    velorin::MidiSystem *m_inner;
};

void report(const char *what, std::vector<double> us)
{
    if (us.empty()) {
        std::printf("%-44s no note-ons reached the device\n", what);
        return;
    }
    std::printf("%-44s n=%zu  p50 %.1f us  p99 %.1f us  max %.1f us\n", what, us.size(),
                bench::percentile(us, 0.5), bench::percentile(us, 0.99), bench::percentile(us, 1.0));
}

template <class Window>
void run(const char *name, StampingMidi &device, const velorin::PianoWindow::Devices &devices, int bursts)
{
    auto *window = new Window(devices);
    window->show();
    QCoreApplication::processEvents();
    const int chord[10] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T,
                           Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G};
    std::vector<double> perKey, whole;
    perKey.reserve(size_t(bursts) * 10);
    constexpr int WarmUp = 20;  // first paints load fonts and fill caches
    for (int b = -WarmUp; b < bursts; ++b) {
        device.stamps.clear();
        const auto t0 = Clock::now();
        for (int k : chord)
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
        QCoreApplication::sendPostedEvents(window, QEvent::KeyPress);
        for (const auto &t : device.stamps)
            if (b >= 0)
                perKey.push_back(std::chrono::duration<double, std::micro>(t - t0).count());
        if (b >= 0 && !device.stamps.empty())
            whole.push_back(std::chrono::duration<double, std::micro>(device.stamps.back() - t0).count());
        QCoreApplication::processEvents();  // the pressed keys paint
        for (int k : chord) {
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
            QApplication::sendEvent(window, &release);
        }
        QCoreApplication::processEvents();
    }
    char label[96];
    std::snprintf(label, sizeof label, "%s burst -> each note-on", name);
    report(label, perKey);
    std::snprintf(label, sizeof label, "%s burst -> tenth note-on", name);
    report(label, whole);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELORIN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    bool synth = false;
    int bursts = 2000;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--synth"))
            synth = true;
        else if (!std::strcmp(argv[i], "--bursts") && i + 1 < argc)
            bursts = std::max(1, std::atoi(argv[++i]));
    }
    StampingMidi device(synth ? &velorin::midiSystem() : nullptr);
    std::printf("device: %s, %d bursts of 10 keys\n", synth ? "built-in synth" : "timestamp only", bursts);
    bench::QuietPrompts prompts;
    const velorin::PianoWindow::Devices devices{prompts, device, velorin::stepTimer(),
                                                QDir(home.path()).filePath(QStringLiteral("config.dat"))};
    run<velorin::quanynFRM>("quanynFRM", device, devices, bursts);
    run<velorin::frmPiano>("frmPiano", device, devices, bursts);
    if (synth)
        velorin::shutdownSound();
    return 0;
}
