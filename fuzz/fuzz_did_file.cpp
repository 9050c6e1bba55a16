// Any bytes as a note editor file: the reader must refuse or accept without
// crashing, whatever it accepts is well formed, and it survives a write and
// a re-read unchanged.
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static auto song = std::make_unique<velorin::NoteSong>();
    static auto again = std::make_unique<velorin::NoteSong>();
    if (velorin::parseDid(bytes, *song).isEmpty()) {
        if (!song->isWellFormed())
            std::abort();
        const QByteArray written = velorin::formatDid(*song);
        if (!velorin::parseDid(written, *again).isEmpty() || velorin::formatDid(*again) != written)
            std::abort();
    }
    return 0;
}
