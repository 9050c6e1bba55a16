// Drum steps into the real MIDI system while another thread, standing in for
// a second window, lists the devices and opens and closes the built-in synth
// and the default device in a loop. The drum sequencer runs on the real step
// timer with every track hitting (32 short messages per step) into the real
// system's default device, which plays the built-in synth into a WAV file
// paced in real time (or the sound card with --device).
//
// For each step: lateness of the end of the step's sends behind the step's
// slot on the ideal schedule (Play + k * period), and the longest single
// send call of the step. First with the other thread idle, then busy.
//
//   bench_send_under_load [--seconds N] [--tempo BPM] [--device] [--trace]
//
// --seconds  how long each phase plays (default 20)
// --tempo    drum tempo (default 120: 125 ms steps)
// --device   play into the sound card instead of a WAV file
// --trace    route everything through the MIDI trace (to a temporary file)

#include "BenchSupport.h"
#include "GridSlots.h"

#include "drummachine/DrumMachine.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace velorin;

namespace {

struct Options {
    int seconds = 20;
    int tempo = 120;
    bool device = false;
    bool trace = false;
};

Options parse(int argc, char **argv)
{
    bench::Options args(argc, argv, "[--seconds N] [--tempo BPM] [--device] [--trace]");
    Options o;
    o.seconds = std::max(1, args.number("--seconds", o.seconds));
    o.tempo = std::clamp(args.number("--tempo", o.tempo), DrumLeastTempo, DrumGreatestTempo);
    o.device = args.flag("--device");
    o.trace = args.flag("--trace");
    args.done();
    return o;
}

using bench::ms;
using bench::percentile;

// Passes everything to the real system and times each send and reset call
// of the sequencer; storage is preallocated, so timing costs no allocation.
class TimedSystem final : public MidiSystem {
public:
    TimedSystem(MidiSystem &inner, std::size_t steps) : m_inner(inner), m_stepEnd(steps), m_stepLongestSend(steps) {}

    int deviceCount() override { return m_inner.deviceCount(); }
    int deviceName(int id, QString *name) override { return m_inner.deviceName(id, name); }
    int open(int id, MidiHandle *handle) override { return m_inner.open(id, handle); }
    int sendShort(MidiHandle handle, std::uint32_t message) override
    {
        const Clock::time_point before = Clock::now();
        const int rc = m_inner.sendShort(handle, message);
        const Clock::duration took = Clock::now() - before;
        m_longest = std::max(m_longest, took);
        if (rc != MidiOk)
            m_failures.fetch_add(1, std::memory_order_relaxed);
        return rc;
    }
    int reset(MidiHandle handle) override { return m_inner.reset(handle); }
    int close(MidiHandle handle) override { return m_inner.close(handle); }
    QString errorText(int code) override { return m_inner.errorText(code); }

    // Called by the sequencer's listener on the timer thread right after a
    // step's sends.
    void stepDone()
    {
        const int n = m_steps.load(std::memory_order_relaxed);
        if (n < int(m_stepEnd.size())) {
            m_stepEnd[n] = Clock::now();
            m_stepLongestSend[n] = m_longest;
            m_steps.store(n + 1, std::memory_order_release);
        }
        m_longest = {};
    }
    void restart() { m_steps.store(0, std::memory_order_release); }

    int steps() const { return m_steps.load(std::memory_order_acquire); }
    Clock::time_point stepEnd(int k) const { return m_stepEnd[k]; }
    Clock::duration longestSend(int k) const { return m_stepLongestSend[k]; }
    int failures() const { return m_failures.load(); }

private:
    MidiSystem &m_inner;
    std::vector<Clock::time_point> m_stepEnd;
    std::vector<Clock::duration> m_stepLongestSend;
    std::atomic<int> m_steps{0};
    std::atomic<int> m_failures{0};
    Clock::duration m_longest{};   // timer thread only
};

void report(const char *name, const TimedSystem &timed, Clock::time_point start, int periodMs)
{
    const int n = timed.steps();
    if (n == 0) {
        std::printf("%-26s no steps\n", name);
        return;
    }
    std::vector<double> times;
    for (int k = 0; k < n; ++k)
        times.push_back(ms(timed.stepEnd(k) - start));
    const std::vector<long> slotOf = bench::gridSlots(times, periodMs);
    std::vector<double> late;
    std::vector<double> sends;
    for (int k = 0; k < n; ++k) {
        late.push_back(times[k] - double(slotOf[k]) * periodMs);
        sends.push_back(ms(timed.longestSend(k)));
    }
    std::printf("%-26s %6d %9.3f %9.3f %9.3f %8ld %10.3f %10.3f\n", name, n, percentile(late, 0.5),
                percentile(late, 0.99), *std::max_element(late.begin(), late.end()), slotOf.back() - n,
                percentile(sends, 0.99), *std::max_element(sends.begin(), sends.end()));
}

// What the other window does, over and over: fill its device list, then open
// and close the built-in synth and the default device.
struct WindowLoop {
    explicit WindowLoop(MidiSystem &midi) : m_midi(midi) {}

    void start()
    {
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }
    void stop()
    {
        m_stop = true;
        m_thread.join();
    }

    int cycles = 0;
    int failures = 0;
    Clock::duration longestOpen{};

private:
    void run()
    {
        while (!m_stop.load(std::memory_order_relaxed)) {
            QString name;
            m_midi.deviceName(MidiDefaultDevice, &name);
            const int count = m_midi.deviceCount();
            for (int id = 0; id < count; ++id)
                m_midi.deviceName(id, &name);
            for (int id : {MidiBuiltinSynth, MidiDefaultDevice}) {
                MidiHandle handle = 0;
                const Clock::time_point before = Clock::now();
                if (m_midi.open(id, &handle) != MidiOk) {
                    ++failures;
                    continue;
                }
                longestOpen = std::max(longestOpen, Clock::now() - before);
                m_midi.sendShort(handle, 0x00403c90);   // a key, as a keyboard window would
                m_midi.sendShort(handle, 0x00003c80);
                m_midi.close(handle);
            }
            ++cycles;
        }
    }

    MidiSystem &m_midi;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // Settings of our own, so the default device is the built-in synth.
    QCoreApplication::setOrganizationName(QStringLiteral("VelorinBench"));
    QCoreApplication::setApplicationName(QStringLiteral("SendUnderLoad"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());

    SoundOptions sound = SoundOptions::fromEnvironment();
    if (!o.device && sound.audioFile.isEmpty())
        sound.audioFile = scratch.filePath(QStringLiteral("drums.wav"));
    if (o.device)
        sound.audioFile.clear();
    if (o.trace)
        sound.tracePath = scratch.filePath(QStringLiteral("trace.txt"));
    std::unique_ptr<MidiSystem> real = createRealMidiSystem(sound);
    if (o.trace)
        real = wrapWithTrace(std::move(real), sound.tracePath);

    const int period = drumPeriodForTempo(o.tempo);
    const std::size_t capacity = std::size_t(o.seconds) * 1000 / period + 16;
    TimedSystem timed(*real, capacity);
    RealStepTimer timer;
    auto machine = std::make_unique<DrumMachine>(timed, timer);  // on the heap: 1600 x 16 cells
    DrumSequencer &drums = machine->sequencer();
    const DrumStartResult started = drums.startDevice();   // waits for the soundfont
    if (!started.ok()) {
        std::fprintf(stderr, "the drum device did not start: %s\n", qPrintable(started.message));
        return 1;
    }
    machine->song().setTempo(o.tempo);
    for (int t = 0; t < DrumTrackCount; ++t)
        for (int s = 0; s < DrumStepsPerPattern; ++s)
            machine->toggleCell(s, t);
    drums.setListener([&timed](const SequencerEvent &event) {
        if (event.kind == SequencerEvent::PatternStepPlayed)
            timed.stepDone();
    });

    std::printf("drum pattern, tempo %d (%d ms steps), %d sends per step, %d s per phase, built-in synth into %s%s\n",
                o.tempo, period, 2 * DrumTrackCount, o.seconds, o.device ? "the sound card" : "a WAV file",
                o.trace ? ", traced" : "");
    std::fflush(stdout);

    auto play = [&](Clock::time_point *start) {
        timed.restart();
        *start = Clock::now();
        drums.playPattern();
        std::this_thread::sleep_for(std::chrono::milliseconds(o.seconds * 1000 + period / 2));
        drums.stopPattern();
    };

    Clock::time_point quietStart;
    play(&quietStart);
    std::printf("\n%-26s %6s %9s %9s %9s %8s %10s %10s\n", "", "steps", "late p50", "late p99", "late max", "skipped",
                "send p99", "send max");
    std::printf("%-26s %6s %9s %9s %9s %8s %10s %10s\n", "", "", "(ms)", "(ms)", "(ms)", "slots", "(ms)", "(ms)");
    report("other window idle", timed, quietStart, period);
    std::fflush(stdout);

    WindowLoop window(*real);
    window.start();
    Clock::time_point busyStart;
    play(&busyStart);
    window.stop();
    report("other window lists/opens", timed, busyStart, period);

    std::printf("\nother window: %d cycles (list, open+close synth, open+close default), longest open %.3f ms, "
                "%d failed opens\n",
                window.cycles, ms(window.longestOpen), window.failures);
    std::printf("failed sends: %d\n", timed.failures());
    drums.closeDevice();
    return 0;
}
