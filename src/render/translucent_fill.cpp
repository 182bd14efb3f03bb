#include "render/translucent_fill.h"

#include "render/pixel_rows.h"

#include <SDL.h>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define MORVALE_SSE2_FILL 1
#if defined(__GNUC__)
#include <immintrin.h>
#define MORVALE_AVX2_FILL 1
#else
#define MORVALE_AVX2_FILL 0
#endif
#else
#define MORVALE_SSE2_FILL 0
#endif

namespace morvale::render {

#if MORVALE_SSE2_FILL
namespace {

// SDL's surface-alpha blend, channel by channel in 16 bits: d + ((s - d) * a) / 256, the
// product wrapping as SDL's does, which comes to (d * (256 - a) + s * a) / 256 rounded down;
// the byte that is no colour stays.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t alpha) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFFu;
        const uint32_t sc = (s >> shift) & 0xFFu;
        out |= ((dc * (256 - alpha) + sc * alpha) >> 8) << shift;
    }
    return out;
}

// At half opacity SDL averages instead, and clears the byte that is no colour.
inline uint32_t HalfPixel(uint32_t d, uint32_t s) {
    return (((s & 0x00FEFEFEu) + (d & 0x00FEFEFEu)) >> 1) + (s & d & 0x00010101u);
}

// The 16-bit lanes of one pixel's (d * scale + offset) / 256: the colours take the colour at
// the opacity, the fourth byte is kept (a scale of 256, no offset). No sum passes 255 * 256.
struct Weights {
    uint32_t s = 0;
    uint32_t alpha = 0;
    // Four 16-bit lanes each.
    long long scale = 0;
    long long offset = 0;
};

Weights WeightsOf(uint32_t s, uint32_t alpha) {
    Weights weights{s, alpha};
    uint64_t scale = 0;
    uint64_t offset = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const uint64_t channel = (s >> (8 * lane)) & 0xFFu;
        scale |= uint64_t{lane < 3 ? 256 - alpha : 256} << (16 * lane);
        offset |= (lane < 3 ? channel * alpha : 0) << (16 * lane);
    }
    weights.scale = static_cast<long long>(scale);
    weights.offset = static_cast<long long>(offset);
    return weights;
}

void BlendRow(uint32_t* row, int count, const Weights& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi64x(w.scale);
    const __m128i offset = _mm_set1_epi64x(w.offset);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i low =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), scale), offset), 8);
        const __m128i high =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), scale), offset), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x) {
        row[x] = BlendPixel(row[x], w.s, w.alpha);
    }
}

void HalfRow(uint32_t* row, int count, uint32_t s) {
    const __m128i source = _mm_set1_epi32(static_cast<int>(s));
    const __m128i high = _mm_set1_epi32(0x00FEFEFE);
    const __m128i low = _mm_set1_epi32(0x00010101);
    const __m128i sourceHigh = _mm_and_si128(source, high);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i sum = _mm_srli_epi32(_mm_add_epi32(sourceHigh, _mm_and_si128(d, high)), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                         _mm_add_epi32(sum, _mm_and_si128(_mm_and_si128(d, source), low)));
    }
    for (; x < count; ++x) {
        row[x] = HalfPixel(row[x], s);
    }
}

#if MORVALE_AVX2_FILL
// The same, eight pixels at a time, on processors that have AVX2 (checked when it runs).
__attribute__((target("avx2"))) void BlendRowAvx2(uint32_t* row, int count, const Weights& w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i scale = _mm256_set1_epi64x(w.scale);
    const __m256i offset = _mm256_set1_epi64x(w.offset);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        // Unpacking and packing both work within each half of the register: the order stays.
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), scale), offset), 8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), scale), offset), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(low, high));
    }
    BlendRow(row + x, count - x, w);
}

__attribute__((target("avx2"))) void HalfRowAvx2(uint32_t* row, int count, uint32_t s) {
    const __m256i source = _mm256_set1_epi32(static_cast<int>(s));
    const __m256i high = _mm256_set1_epi32(0x00FEFEFE);
    const __m256i low = _mm256_set1_epi32(0x00010101);
    const __m256i sourceHigh = _mm256_and_si256(source, high);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i sum = _mm256_srli_epi32(_mm256_add_epi32(sourceHigh, _mm256_and_si256(d, high)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x),
                            _mm256_add_epi32(sum, _mm256_and_si256(_mm256_and_si256(d, source), low)));
    }
    HalfRow(row + x, count - x, s);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

// A panel's rows are laid this many rows after they are asked of memory.
constexpr int kRowsAhead = 2;

void LayRow(uint32_t* row, int count, const Weights& w) {
#if MORVALE_AVX2_FILL
    if (HasAvx2()) {
        if (w.alpha == 128) {
            HalfRowAvx2(row, count, w.s);
        } else {
            BlendRowAvx2(row, count, w);
        }
        return;
    }
#endif
    if (w.alpha == 128) {
        HalfRow(row, count, w.s);
    } else {
        BlendRow(row, count, w);
    }
}

}  // namespace
#endif

bool FillTranslucent(SDL_Surface* surface, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t alpha) {
#if MORVALE_SSE2_FILL
    const SDL_PixelFormat* format = surface != nullptr ? surface->format : nullptr;
    if (format == nullptr || format->BytesPerPixel != 4 || format->Amask != 0 ||
        (format->Rmask | format->Gmask | format->Bmask) != 0x00FFFFFFu || !SDL_HasMMX() || rect.w <= 0 ||
        rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > surface->w ||
        rect.y + rect.h > surface->h) {
        return false;
    }
    // SDL skips a blit of no opacity and copies one of full opacity.
    if (alpha == 0) {
        return true;
    }
    if (alpha == 255) {
        return false;
    }
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_MUSTLOCK(surface) && !locked) {
        return false;
    }
    const Weights weights = WeightsOf(SDL_MapRGB(format, r, g, b), alpha);
    ForEachPixelRow(surface, rect, kRowsAhead, [&](uint32_t* row, int) { LayRow(row, rect.w, weights); });
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    return true;
#else
    (void)surface;
    (void)rect;
    (void)r;
    (void)g;
    (void)b;
    (void)alpha;
    return false;
#endif
}

}  // namespace morvale::render
