/*
 * Holds the process-wide MIDI system, either a lazily made real one or an installed override.
 * g_mutex guards the set-up, while g_current gives later callers a path without the lock.
 */
#include "sound/MidiSystem.h"

#include <QtGlobal>
#include <atomic>
#include <mutex>

namespace velorin {

namespace {
std::mutex g_mutex;
SoundOptions g_options = SoundOptions::fromEnvironment();
std::unique_ptr<MidiSystem> g_real;
MidiSystem *g_override = nullptr;
// The system midiSystem() returns, once there is one: read without g_mutex,
// so a sender on a timer thread never waits for the window thread's set-up.
std::atomic<MidiSystem *> g_current{nullptr};
}  // namespace

SoundOptions SoundOptions::fromEnvironment()
{
    SoundOptions o;
    o.audioFile = qEnvironmentVariable("VELORIN_AUDIO_FILE");
    o.soundFont = qEnvironmentVariable("VELORIN_SOUNDFONT");
    o.tracePath = qEnvironmentVariable("VELORIN_MIDI_TRACE");
    return o;
}

void configureSound(const SoundOptions &options)
{
    std::lock_guard lock(g_mutex);
    g_options = options;
}

MidiSystem &midiSystem()
{
    if (MidiSystem *current = g_current.load(std::memory_order_acquire))
        return *current;
    std::lock_guard lock(g_mutex);
    if (g_override)
        return *g_override;
    // The options are read only here, so configureSound() has no effect on a real system that
    // already exists.
    if (!g_real) {
        g_real = createRealMidiSystem(g_options);
        if (!g_options.tracePath.isEmpty())
            g_real = wrapWithTrace(std::move(g_real), g_options.tracePath);
    }
    g_current.store(g_real.get(), std::memory_order_release);
    return *g_real;
}

void setMidiSystem(MidiSystem *system)
{
    std::lock_guard lock(g_mutex);
    g_override = system;
    // May store null if no real system was made yet; the next midiSystem() call then creates it
    // under the lock.
    g_current.store(system ? system : g_real.get(), std::memory_order_release);
}

void shutdownSound()
{
    std::lock_guard lock(g_mutex);
    // Withdrawn before the real system is destroyed, so new callers cannot pick up its pointer.
    // Senders already holding a reference must have finished by now.
    g_current.store(g_override, std::memory_order_release);
    g_real.reset();
}

}  // namespace velorin
