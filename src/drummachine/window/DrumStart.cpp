#include "drummachine/window/DrumStart.h"

#include "drummachine/window/FrmBeatCell.h"
#include "drummachine/DrumMachine.h"
#include "drummachine/DrumStartup.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"
#include "sound/SoundNotice.h"

#include <memory>

namespace velorin {

DrumLaunch StartDrumMachine(Prompts &prompts, const QString &song)
{
    auto fail = [&](Prompts::Icon icon, const QString &caption, const QString &text) {
        prompts.message(icon, caption, text);
        return DrumLaunch{nullptr};
    };

    // 1. Platform: every platform this program builds for can play.
    // 2. One running instance only: two would fight over the same files.
    if (!holdInstanceLock())
        return fail(Prompts::Icon::Information, drumCaption(), drumAlreadyRunningText());

    // 3..5. Output device, step timer, default device and program change.
    auto machine = std::make_unique<DrumMachine>(midiSystem(), stepTimer());
    const DrumStartResult started = machine->sequencer().startDevice();
    if (!started.ok()) {
        // When the built-in synth has nowhere to play, why and what to do
        // come first (once a run); the drum box then says what did not start.
        if (started.failure == DrumStartResult::DeviceOpenFailed)
            SoundNotice::report(prompts, started.deviceCode, midiSystem().errorText(started.deviceCode));
        return fail(Prompts::Icon::Critical, started.caption, started.message);
    }

    // 6. The window, with its load sequence and the song it starts on.
    auto *window = new FrmBeatCell(std::move(machine), prompts);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->openStartSong(song);
    window->show();
    window->raise();
    window->activateWindow();
    return {window};
}

}  // namespace velorin
