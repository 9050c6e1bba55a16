#pragma once
// The launcher's drum entry: the platform and single-instance checks, the
// device start-up (an output device, the step timer, the default device with
// program change 0 on channel 10), then the drum window, loaded with the
// song it starts on and shown.

#include <QString>

namespace velorin {

class FrmBeatCell;
class Prompts;

struct DrumLaunch {
    // nullptr when a check failed: its message was shown and the caller
    // carries on without a drum window (the rest of the program, and any
    // unsaved work in it, stays).
    FrmBeatCell *window = nullptr;  // deletes itself when closed
};

// The prompts are handed to the window and must outlive it. `song`: the
// drum song to open (an absolute path), or empty for a new one.
DrumLaunch StartDrumMachine(Prompts &prompts, const QString &song);

}  // namespace velorin
