// Any bytes as jianpu text: the reader places every problem inside the
// text and makes a well-formed score; a file with an error is refused with
// a reason and the score untouched; what the reader accepts, the writer
// writes as text that reads again without an error.
#include "ScoreInvariants.h"
#include "score/JianpuText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    const velorin::JianpuReading reading = velorin::readJianpuText(text);
    velorin::checkScore(reading.score);
    for (const velorin::JianpuIssue &issue : reading.issues)
        if (issue.message.isEmpty() || issue.spot.line < 1 || issue.spot.column < 1 || issue.spot.length < 1 ||
            issue.spot.offset < 0 || issue.spot.offset + issue.spot.length > text.size())
            std::abort();

    velorin::Score score;
    score.title = QStringLiteral("before");
    QString why;
    if (!velorin::readJianpuFile(bytes, &score, &why)) {
        if (why.isEmpty() || score.title != QStringLiteral("before") || !score.parts.empty())
            std::abort();
        return 0;
    }
    velorin::checkScore(score);
    if (velorin::readJianpuText(velorin::jianpuText(score)).hasErrors())
        std::abort();
    return 0;
}
