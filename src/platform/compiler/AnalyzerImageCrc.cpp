// The checksum of the analyzer image: CRC-32 as zip and PNG have it
// (reflected polynomial 0xEDB88320, all ones in and out), computed by zlib.
#include "platform/compiler/AnalyzerImage.h"

#include <algorithm>
#include <zlib.h>

namespace analyzerimage {

quint32 Crc32(const char* data, qsizetype size)
{
    return Crc32(quint32(crc32(0L, Z_NULL, 0)), data, size);
}

quint32 Crc32(quint32 before, const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    uLong c = before;
    // zlib takes lengths of unsigned int.
    while (size > 0) {
        const uInt n = uInt(std::min<qsizetype>(size, qsizetype(1) << 30));
        c = crc32(c, p, n);
        p += n;
        size -= n;
    }
    return quint32(c);
}

}  // namespace analyzerimage
