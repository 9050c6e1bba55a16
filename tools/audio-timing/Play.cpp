// The two runs through the program's own sound path, and their offline
// renders with every note at a known frame.

#include "Commands.h"

#include "sound/BuiltinSynth.h"
#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace audiotiming {

using namespace velorin;

namespace {

// What the synth's output says of itself, before it closes.
void printOutput(const char *run)
{
    if (const auto status = BuiltinSynth::activeOutputStatus())
        std::printf("%s: output %s, buffer %d frames (%s), latency %.1f ms, sequenced %.1f ms, under-runs %d\n", run,
                    qPrintable(status->output), status->bufferFrames, status->adaptive ? "adaptive" : "pinned",
                    status->latencyMs, status->sequencedMs, status->underruns);
    std::fflush(stdout);
}

std::uint32_t shortMessage(int status, int data1, int data2)
{
    return std::uint32_t(status) | std::uint32_t(data1) << 8 | std::uint32_t(data2) << 16;
}

void sleepUntilNs(std::int64_t ns)
{
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

constexpr std::int64_t Ms = 1000000;

}  // namespace

std::vector<std::uint32_t> drumSetupMessages()
{
    // Drums hard right with no reverb or chorus tail to blur where a hit starts.
    const int drumCh = 9;
    return {
        0xC9,   // program 0 on channel 10, as the drum machine sends at start
        shortMessage(0xB0 | drumCh, 10, 127),
        shortMessage(0xB0 | drumCh, 91, 0),
        shortMessage(0xB0 | drumCh, 93, 0),
    };
}

std::vector<std::uint32_t> padSetupMessages()
{
    // Quiet and to the left: it keeps every frame of the mix non-zero, which
    // is what shows a drop-out, while staying under the onset finders' quiet level.
    return {
        shortMessage(0xC0 | PadChannel, PadProgram, 0), shortMessage(0xB0 | PadChannel, 7, PadVolume),
        shortMessage(0xB0 | PadChannel, 10, 0),         shortMessage(0xB0 | PadChannel, 91, 0),
        shortMessage(0xB0 | PadChannel, 93, 0),
    };
}

std::uint32_t padOn()
{
    return shortMessage(0x90 | PadChannel, PadNote, 100);
}

std::uint32_t padOff()
{
    return shortMessage(0x80 | PadChannel, PadNote, 0);
}

// The drum machine's note-on (velocity * 65536 + key * 256 + 0x99) and the
// release it sends right after.
std::uint32_t drumHit()
{
    return shortMessage(0x99, DrumNote, 127);
}

std::uint32_t drumHitRelease()
{
    return shortMessage(0x89, DrumNote, 0);
}

std::vector<KeyPress> keySequence(int count)
{
    std::vector<KeyPress> keys;
    std::uint32_t seed = 12345;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        int index = int((seed >> 16) % 24);
        if (index == last)
            index = (index + 5) % 24;
        last = index;
        keys.push_back({index, 300 + int((seed >> 8) % 301)});
    }
    return keys;
}

int drums(const std::string &logPath, int seconds)
{
    MidiSystem &midi = midiSystem();
    MidiHandle handle = 0;
    if (const int rc = midi.open(MidiBuiltinSynth, &handle); rc != MidiOk) {
        std::fprintf(stderr, "drums: the built-in synth did not open: %s\n", qPrintable(midi.errorText(rc)));
        return 1;
    }
    for (std::uint32_t m : drumSetupMessages())
        midi.sendShort(handle, m);
    for (std::uint32_t m : padSetupMessages())
        midi.sendShort(handle, m);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::int64_t padStart = monotonicNs();
    midi.sendShort(handle, padOn());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const int steps = seconds * 1000 / StepMs;
    std::vector<std::int64_t> sent(steps, 0);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    // As the drum sequencer: a period begun, one periodic timer, each step
    // sends the hit and its release through the same handle, due at the step.
    StepTimerService &timer = stepTimer();
    int least = 0, greatest = 0;
    timer.devCaps(&least, &greatest);
    timer.beginPeriod(least);
    const std::int64_t start = monotonicNs();
    const int id = timer.setEvent(StepMs, [&](int timerId) {
        const int k = next.load(std::memory_order_relaxed);
        if (k >= steps)
            return;
        sent[k] = monotonicNs();
        // Due at the step's place on the grid, as the drum sequencer sends.
        const auto due = timer.dueTime(timerId);
        midi.sendShortAt(handle, drumHit(), due);
        midi.sendShortAt(handle, drumHitRelease(), due);
        next.store(k + 1, std::memory_order_release);
        if (k + 1 == steps) {
            timer.killEvent(timerId);
            std::lock_guard lock(mutex);
            done = true;
            finished.notify_all();
        }
    });
    if (id == 0) {
        std::fprintf(stderr, "drums: the step timer did not start\n");
        return 1;
    }
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
    }
    timer.endPeriod(least);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::int64_t padEnd = monotonicNs();
    midi.sendShort(handle, padOff());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    printOutput("drums");
    midi.reset(handle);
    midi.close(handle);
    shutdownSound();

    std::FILE *log = std::fopen(logPath.c_str(), "w");
    if (!log)
        return 1;
    std::fprintf(log, "start %lld %d\n", static_cast<long long>(start), StepMs);
    std::fprintf(log, "pad %lld %lld\n", static_cast<long long>(padStart), static_cast<long long>(padEnd));
    for (int k = 0; k < steps; ++k)
        std::fprintf(log, "step %d %lld\n", k, static_cast<long long>(sent[k]));
    std::fclose(log);
    return 0;
}

int keys(const std::string &logPath, int count)
{
    // As the stage: the shared device layer, entry 0 of its device list (the
    // default device), its opening instrument, then each key sends the
    // previous note's off and the new note's on, from this (the main) thread.
    MidiOut &out = sharedMidiOut();
    std::vector<DeviceEntry> devices;
    if (!out.FillDeviceList(devices) || !out.OpenDevice(devices.front().id)) {
        std::fprintf(stderr, "keys: no output device opened\n");
        return 1;
    }
    out.ProgramChange(0, 0, KeyProgram);
    // The pad is the measurement's, not the stage's: it shows drop-outs.
    MidiSystem &midi = midiSystem();
    for (std::uint32_t m : padSetupMessages())
        midi.sendShort(out.DeviceHandle(), m);
    midi.sendShort(out.DeviceHandle(), padOn());
    const std::int64_t padStart = monotonicNs();
    const std::vector<KeyPress> sequence = keySequence(count);
    std::vector<std::int64_t> sent;
    std::int64_t due = monotonicNs() + 500 * Ms;
    int last = 0;
    for (const KeyPress &key : sequence) {
        due += key.gapMs * Ms;
        sleepUntilNs(due);
        sent.push_back(monotonicNs());
        out.NoteOff(0, std::int16_t(last + KeyBaseNote));
        out.NoteOn(0, std::int16_t(key.index + KeyBaseNote), KeyVelocity);
        last = key.index;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    out.NoteOff(0, std::int16_t(last + KeyBaseNote));
    const std::int64_t padEnd = monotonicNs();
    midi.sendShort(out.DeviceHandle(), padOff());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    printOutput("keys");
    out.CloseDevice();
    shutdownSound();

    std::FILE *log = std::fopen(logPath.c_str(), "w");
    if (!log)
        return 1;
    std::fprintf(log, "pad %lld %lld\n", static_cast<long long>(padStart), static_cast<long long>(padEnd));
    for (std::size_t i = 0; i < sent.size(); ++i)
        std::fprintf(log, "key %zu %lld %d\n", i, static_cast<long long>(sent[i]), sequence[i].index);
    std::fclose(log);
    return 0;
}

namespace {

// Renders the synth in its 64-frame blocks; messages given for a frame that
// is a multiple of 64 start sounding exactly there.
class OfflineRender {
public:
    OfflineRender() : m_synth(BuiltinSynth::Config{QString(), QString(), BuiltinSynth::Output::None})
    {
        m_synth.open(&m_client);
    }
    void send(std::uint32_t message) { m_synth.send(m_client, message); }
    void renderTo(std::size_t frame)
    {
        std::vector<std::int16_t> block(2 * 64);
        while (m_rec.frames() < frame) {
            m_synth.render(block.data(), 64);
            for (int i = 0; i < 64; ++i) {
                m_rec.left.push_back(block[2 * i]);
                m_rec.right.push_back(block[2 * i + 1]);
            }
        }
    }
    Recording take() { return std::move(m_rec); }

private:
    BuiltinSynth m_synth;
    int m_client = 0;
    Recording m_rec;
};

std::size_t blockAligned(double ms)
{
    return std::size_t(ms * Rate / 1000 / 64) * 64;
}

}  // namespace

Recording renderDrumReference(int seconds, std::vector<std::size_t> *hitFrames, std::size_t *padFrom,
                              std::size_t *padTo)
{
    OfflineRender r;
    for (std::uint32_t m : drumSetupMessages())
        r.send(m);
    for (std::uint32_t m : padSetupMessages())
        r.send(m);
    r.renderTo(blockAligned(200));
    *padFrom = blockAligned(200);
    r.send(padOn());
    const int steps = seconds * 1000 / StepMs;
    for (int k = 0; k < steps; ++k) {
        // The step timer's grid in frames, rounded to the synth's blocks.
        const std::size_t frame = blockAligned(700 + k * StepMs);
        r.renderTo(frame);
        hitFrames->push_back(frame);
        r.send(drumHit());
        r.send(drumHitRelease());
    }
    r.renderTo(blockAligned(700 + steps * StepMs + 500));
    *padTo = blockAligned(700 + steps * StepMs + 500);
    r.send(padOff());
    r.renderTo(*padTo + blockAligned(500));
    return r.take();
}

Recording renderKeyReference(int count, std::vector<std::size_t> *noteFrames)
{
    OfflineRender r;
    r.send(shortMessage(0xB0, 0, 0));
    r.send(shortMessage(0xC0, KeyProgram, 0));
    for (std::uint32_t m : padSetupMessages())
        r.send(m);
    r.send(padOn());
    double ms = 500;
    int last = 0;
    for (const KeyPress &key : keySequence(count)) {
        ms += key.gapMs;
        r.renderTo(blockAligned(ms));
        noteFrames->push_back(blockAligned(ms));
        r.send(shortMessage(0x80, last + KeyBaseNote, 0));
        r.send(shortMessage(0x90, key.index + KeyBaseNote, KeyVelocity));
        last = key.index;
    }
    r.renderTo(blockAligned(ms + 600));
    r.send(shortMessage(0x80, last + KeyBaseNote, 0));
    r.renderTo(blockAligned(ms + 900));
    return r.take();
}

}  // namespace audiotiming
