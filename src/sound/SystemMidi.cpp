// Placeholder until the built-in synth and external ports land: no devices.
#include "sound/MidiSystem.h"

namespace velorin {
namespace {
class NoMidi : public MidiSystem {
public:
    int deviceCount() override { return 0; }
    int deviceName(int, QString *) override { return MidiErrBadDeviceId; }
    int open(int, MidiHandle *) override { return MidiErrBadDeviceId; }
    int sendShort(MidiHandle, std::uint32_t) override { return MidiErrInvalidHandle; }
    int reset(MidiHandle) override { return MidiErrInvalidHandle; }
    int close(MidiHandle) override { return MidiErrInvalidHandle; }
    QString errorText(int code) override { return QStringLiteral("MIDI error %1").arg(code); }
};
}  // namespace
std::unique_ptr<MidiSystem> createSystemMidi(const SoundOptions &) { return std::make_unique<NoMidi>(); }
}  // namespace velorin
