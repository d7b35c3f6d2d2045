#pragma once
// Eight RGB565 pixels at a time with SSE2, for the blitters' hot rows. Internal to
// the kit. Every helper gives, pixel for pixel, what the scalar forms of
// kit/blit_ops.h give; callers keep a scalar path for targets without SSE2 and for
// the pixels left at a row's end.
#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

namespace kitblit {

inline __m128i Load8(const uint16_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store8(uint16_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// (s * A + d * (32 - A)) >> 5 per channel and per pixel, A in 0..32 in each 16-bit
// lane: Blend of kit/blit_ops.h on eight pixels. Every product fits 16 bits
// (63 * 32 at most).
inline __m128i Blend8(__m128i s, __m128i d, __m128i A)
{
    const __m128i m5 = _mm_set1_epi16(0x1F), m6 = _mm_set1_epi16(0x3F);
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(32), A);
    __m128i r = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 11), A),
                              _mm_mullo_epi16(_mm_srli_epi16(d, 11), inv));
    __m128i g = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(s, 5), m6), A),
                              _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(d, 5), m6), inv));
    __m128i b = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, m5), A),
                              _mm_mullo_epi16(_mm_and_si128(d, m5), inv));
    r = _mm_slli_epi16(_mm_srli_epi16(r, 5), 11);
    g = _mm_slli_epi16(_mm_srli_epi16(g, 5), 5);
    b = _mm_srli_epi16(b, 5);
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

// Lanes where mask is all ones take a, the others b.
inline __m128i Select8(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

}  // namespace kitblit
#endif

#include <cstdint>

namespace kitblit {

// n pixels from s to d (not overlapping): a row of a straight blit. The C
// library's memcpy moves rows of a few hundred bytes on its string-move path,
// which costs this processor up to four times as much when the two rows do not
// share their alignment; plain vector moves cost the same either way.
inline void CopyRow(uint16_t* d, const uint16_t* s, int32_t n)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 32 <= n; i += 32) {
        const __m128i a = Load8(s + i), b = Load8(s + i + 8), c = Load8(s + i + 16), e = Load8(s + i + 24);
        Store8(d + i, a);
        Store8(d + i + 8, b);
        Store8(d + i + 16, c);
        Store8(d + i + 24, e);
    }
    for (; i + 8 <= n; i += 8)
        Store8(d + i, Load8(s + i));
#endif
    for (; i < n; ++i)
        d[i] = s[i];
}

}  // namespace kitblit
