// Any bytes as the practice results file: the reader never crashes, and
// whatever it takes in writes back to bytes that read to the same bytes.
#include "practice/PracticeRecords.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    velorin::PracticeRecords store(QStringLiteral("/nonexistent/practice-results.json"));
    if (!store.read(bytes))
        return 0;
    const QByteArray written = store.bytes();
    velorin::PracticeRecords again(QStringLiteral("/nonexistent/practice-results.json"));
    if (!again.read(written) || again.bytes() != written)
        std::abort();
    return 0;
}
