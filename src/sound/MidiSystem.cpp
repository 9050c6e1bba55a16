#include "sound/MidiSystem.h"

#include <QtGlobal>
#include <mutex>

namespace velorin {

namespace {
std::mutex g_mutex;
SoundOptions g_options = SoundOptions::fromEnvironment();
std::unique_ptr<MidiSystem> g_real;
MidiSystem *g_override = nullptr;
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
    std::lock_guard lock(g_mutex);
    if (g_override)
        return *g_override;
    if (!g_real) {
        g_real = createRealMidiSystem(g_options);
        if (!g_options.tracePath.isEmpty())
            g_real = wrapWithTrace(std::move(g_real), g_options.tracePath);
    }
    return *g_real;
}

void setMidiSystem(MidiSystem *system)
{
    std::lock_guard lock(g_mutex);
    g_override = system;
}

void shutdownSound()
{
    std::lock_guard lock(g_mutex);
    g_real.reset();
}

}  // namespace velorin
