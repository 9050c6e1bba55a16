// Any bytes as a performance list or performance file: decoding (UTF-8 with
// the GBK fallback) and list parsing must never crash or hang.
#include "stage/PerformanceLibrary.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The input as it is, not a copy: the readers take it read-only.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    velorin::PerformanceLibrary::parseList(bytes);
    velorin::PerformanceLibrary::decodeText(bytes);
    return 0;
}
