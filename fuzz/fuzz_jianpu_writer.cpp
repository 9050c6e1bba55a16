// Any bytes as a MusicXML or MIDI file, and what the score readers accept
// written as jianpu text: the text reads again without an error into a
// well-formed score. The text grows with the music's length (a held note
// is a dash a beat), so scores longer than an hour at 120 bpm, which a few
// damaged bytes can make, are left out to keep each run short.
#include "ScoreInvariants.h"
#include "score/JianpuText.h"
#include "score/MidiScore.h"
#include "score/MusicXmlScore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (auto read : {&velorin::readMusicXml, &velorin::readMidiScore}) {
        velorin::Score score;
        if (!read(bytes, &score, nullptr) || score.end() > velorin::Beats(7200))
            continue;
        const QString text = velorin::jianpuText(score);
        const velorin::JianpuReading reading = velorin::readJianpuText(text);
        if (reading.hasErrors())
            std::abort();
        velorin::checkScore(reading.score);
    }
    return 0;
}
