#pragma once
// A capture system whose built-in synth (device 0, and the default device
// routed to it) finds no sound output, as on a machine without a running
// sound server; external ports still open.

#include "CaptureMidi.h"

namespace velorin::test {

class NoAudioMidi : public CaptureMidi {
public:
    using CaptureMidi::CaptureMidi;

    static QString driverErrors()
    {
        return QStringLiteral("pulseaudio: Failed to create PulseAudio connection\n"
                              "alsa: cannot open device default");
    }
    int open(int id, MidiHandle *handle) override
    {
        if (id == MidiDefaultDevice || id == MidiBuiltinSynth)
            return MidiErrNoAudioOutput;
        return CaptureMidi::open(id, handle);
    }
    QString errorText(int code) override
    {
        return code == MidiErrNoAudioOutput ? driverErrors() : CaptureMidi::errorText(code);
    }
};

}  // namespace velorin::test
