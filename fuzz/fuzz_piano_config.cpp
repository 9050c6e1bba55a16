// Any bytes as the piano's config.dat: the reader never crashes, never sends
// a bank outside the program range, and whatever it read survives a write
// and a re-read unchanged.
#include "piano/PianoSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    velorin::PianoSettings s = velorin::PianoSettings::pianoDefaults(0);
    velorin::PianoSettings::parse(bytes, s);
    for (int bank : s.banks)
        if (bank < 0 || bank > 127)
            std::abort();
    velorin::PianoSettings again = velorin::PianoSettings::scaleDefaults(5);
    if (velorin::PianoSettings::parse(s.format(), again) != 17 || !(again == s))
        std::abort();
    return 0;
}
