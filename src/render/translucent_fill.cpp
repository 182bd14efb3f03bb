#include "render/translucent_fill.h"

#include <SDL.h>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#include <xmmintrin.h>
#define MORVALE_SSE2_FILL 1
#else
#define MORVALE_SSE2_FILL 0
#endif

namespace morvale::render {

#if MORVALE_SSE2_FILL
namespace {

// SDL's surface-alpha blend, channel by channel in 16 bits: d + ((s - d) * a) / 256, the
// product wrapping as SDL's does; the byte that is no colour stays.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t alpha) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFFu;
        const uint32_t sc = (s >> shift) & 0xFFu;
        const auto product = static_cast<uint16_t>(static_cast<uint16_t>(sc - dc) * alpha);
        out |= ((dc + (product >> 8)) & 0xFFu) << shift;
    }
    return out;
}

// At half opacity SDL averages instead, and clears the byte that is no colour.
inline uint32_t HalfPixel(uint32_t d, uint32_t s) {
    return (((s & 0x00FEFEFEu) + (d & 0x00FEFEFEu)) >> 1) + (s & d & 0x00010101u);
}

void BlendRow(uint32_t* row, int count, uint32_t s, uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const auto a = static_cast<short>(alpha);
    const __m128i alphas = _mm_set_epi16(0, a, a, a, 0, a, a, a);
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i low = _mm_unpacklo_epi8(d, zero);
        __m128i high = _mm_unpackhi_epi8(d, zero);
        low = _mm_add_epi8(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(source, low), alphas), 8), low);
        high = _mm_add_epi8(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(source, high), alphas), 8), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x) {
        row[x] = BlendPixel(row[x], s, alpha);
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

// The surface's pixels are most likely not in the processor's caches, and each row is a
// stretch of memory of its own: the next row is asked for while this one is laid.
void Prefetch(const uint32_t* row, int count) {
    const auto* bytes = reinterpret_cast<const char*>(row);
    const auto* end = reinterpret_cast<const char*>(row + count);
    for (const char* line = bytes; line < end; line += 64) {
        _mm_prefetch(line, _MM_HINT_T0);
    }
    _mm_prefetch(end - 1, _MM_HINT_T0);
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
    const uint32_t s = SDL_MapRGB(format, r, g, b);
    auto rowAt = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) +
               rect.x;
    };
    Prefetch(rowAt(rect.y), rect.w);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = rowAt(y);
        if (y + 1 < rect.y + rect.h) {
            Prefetch(rowAt(y + 1), rect.w);
        }
        if (alpha == 128) {
            HalfRow(row, rect.w, s);
        } else {
            BlendRow(row, rect.w, s, alpha);
        }
    }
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
