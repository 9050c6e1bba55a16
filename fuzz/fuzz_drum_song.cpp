// Any bytes as a drum song file: the reader must reject or accept without
// crashing, and whatever it accepts must survive a write and a re-read.
#include "drummachine/ModFileIO.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The input as it is, not a copy: the readers take it read-only.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto song = velorin::ParseSong(bytes);
    if (song) {
        const QByteArray written = velorin::FormatSong(*song);
        const auto again = velorin::ParseSong(written);
        if (!again || velorin::FormatSong(*again) != written)
            std::abort();
    }
    return 0;
}
