// Any bytes as a MusicXML file, plain and compressed, read into a score:
// refused with a reason and the score untouched, or accepted as a
// well-formed score.
#include "ScoreInvariants.h"
#include "score/MusicXmlScore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (auto read : {&velorin::readMusicXml, &velorin::readCompressedMusicXml}) {
        velorin::Score score;
        score.title = QStringLiteral("before");
        QString why;
        if (read(bytes, &score, &why))
            velorin::checkScore(score);
        else if (why.isEmpty() || score.title != QStringLiteral("before") || !score.parts.empty())
            std::abort();
    }
    return 0;
}
