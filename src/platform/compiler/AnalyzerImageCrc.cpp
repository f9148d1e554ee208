// The checksum of the analyzer image: CRC-32 as zip and PNG have it
// (reflected polynomial 0xEDB88320, all ones in and out). Where the
// processor multiplies without carries, the bytes are folded sixteen at a
// time, four blocks side by side; zlib computes the rest.
#include "platform/compiler/AnalyzerImage.h"

#include <algorithm>
#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TAVO_CRC_FOLDING 1
#endif

namespace analyzerimage {

namespace {

quint32 zlibCrc(quint32 before, const unsigned char* p, qsizetype size)
{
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

#ifdef TAVO_CRC_FOLDING
#define TAVO_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

TAVO_FOLDING_TARGET inline __m128i load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One block folded over the distance of k and added to the next.
TAVO_FOLDING_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// The register of the CRC (not inverted) after the n bytes at p, n a
// multiple of 16 and at least 64. The constants are the powers of x modulo
// the polynomial that fold a block over 512 bits (k1, k2) and over 128 bits
// (k3, k4), the last fold to 64 and 32 bits (k5), and the polynomial with
// its Barrett constant.
TAVO_FOLDING_TARGET quint32 foldedCrc(quint32 crc, const unsigned char* p, qsizetype n)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; n -= 64, p += 64) {
        x1 = fold(x1, k1k2, load(p));
        x2 = fold(x2, k1k2, load(p + 16));
        x3 = fold(x3, k1k2, load(p + 32));
        x4 = fold(x4, k1k2, load(p + 48));
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = fold(x1, k3k4, load(p));

    // 128 bits to 64, with 32 zero bits appended.
    __m128i x = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    // 64 bits to 32.
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), k5, 0x00), _mm_srli_si128(x, 4));
    // The Barrett reduction, bits reflected.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(t, x), 1));
}

bool canFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}
#endif

}  // namespace

quint32 Crc32(const char* data, qsizetype size)
{
    return Crc32(quint32(crc32(0L, Z_NULL, 0)), data, size);
}

quint32 Crc32(quint32 before, const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
#ifdef TAVO_CRC_FOLDING
    if (size >= 64 && canFold()) {
        const qsizetype folded = size & ~qsizetype(15);
        before = ~foldedCrc(~before, p, folded);
        p += folded;
        size -= folded;
    }
#endif
    return zlibCrc(before, p, size);
}

quint32 Crc32Combined(quint32 first, quint32 second, qint64 secondSize)
{
    return quint32(crc32_combine(first, second, z_off_t(secondSize)));
}

}  // namespace analyzerimage
