// Any bytes as a MIDI file to import: the reader must refuse or accept
// without crashing, a refusal leaves the song as it was, and whatever it
// accepts is a well-formed song.
#include "noteeditor/MidiImport.h"
#include "noteeditor/NoteSong.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static auto song = std::make_unique<velorin::NoteSong>();
    song->clear();
    song->drawNote(0, 67, 3, 5, 9);
    const velorin::NoteColumns before = song->columns(0, velorin::NoteLastColumn);
    const velorin::MidiImportResult result = velorin::importMidi(bytes, *song);
    if (result.ok ? !song->isWellFormed() || result.error.size() != 0
                  : result.error.isEmpty() || song->columns(0, velorin::NoteLastColumn) != before)
        std::abort();
    return 0;
}
