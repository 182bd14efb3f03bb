#include "render/sprite_blend.h"

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define MORVALE_SSE2_BLEND 1
#else
#define MORVALE_SSE2_BLEND 0
#endif

namespace morvale::render {
namespace {

// The picture's pixel with red and blue in the target's places.
inline uint32_t Swapped(uint32_t s) {
    return (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
}

// SDL's blend of one pixel: each colour d + (s - d) * a / 256, rounded down; the target's opacity
// a + d * (255 - a) / 256. No opacity keeps the pixel, full opacity takes the picture's.
inline uint32_t BlendPixel(uint32_t d, uint32_t picture) {
    const uint32_t s = Swapped(picture);
    const int a = static_cast<int>(s >> 24);
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int dc = static_cast<int>((d >> shift) & 0xFFu);
        const int sc = static_cast<int>((s >> shift) & 0xFFu);
        out |= static_cast<uint32_t>(static_cast<uint8_t>(dc + ((sc - dc) * a >> 8))) << shift;
    }
    const int da = static_cast<int>(d >> 24);
    return out | static_cast<uint32_t>(static_cast<uint8_t>(a + ((da * (255 - a)) >> 8))) << 24;
}

void BlendRow(uint32_t* row, const uint32_t* picture, int count) {
    int x = 0;
#if MORVALE_SSE2_BLEND
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_set1_epi16(0xFF);
    // The 16-bit lane of each pixel's opacity.
    const __m128i opacityLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto half = [&](__m128i s, __m128i d) {
        // s holds the picture's channels in the target's order, its alpha in every lane.
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // The product wraps in 16 bits; its high byte is still the rounded-down quotient's low byte.
        const __m128i colour = _mm_and_si128(
            _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), a), 8)), bytes);
        const __m128i opacity = _mm_and_si128(
            _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(bytes, a)), 8)), bytes);
        return _mm_or_si128(_mm_andnot_si128(opacityLane, colour), _mm_and_si128(opacityLane, opacity));
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x));
        const __m128i alphas = _mm_srli_epi32(raw, 24);
        const __m128i none = _mm_cmpeq_epi32(alphas, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) {
            continue;
        }
        const __m128i whole = _mm_cmpeq_epi32(alphas, _mm_set1_epi32(255));
        if (_mm_movemask_epi8(whole) == 0xFFFF) {
            // The picture's own pixels, red and blue swapped.
            const __m128i rb = _mm_set1_epi32(0x00FF00FF);
            const __m128i swapped = _mm_or_si128(
                _mm_andnot_si128(rb, raw),
                _mm_and_si128(rb, _mm_or_si128(_mm_srli_epi32(raw, 16), _mm_slli_epi32(raw, 16))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), swapped);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i low = _mm_unpacklo_epi8(raw, zero);
        __m128i high = _mm_unpackhi_epi8(raw, zero);
        low = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        high =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i s = _mm_packus_epi16(low, high);
        __m128i out =
            _mm_packus_epi16(half(low, _mm_unpacklo_epi8(d, zero)), half(high, _mm_unpackhi_epi8(d, zero)));
        out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
        out = _mm_or_si128(_mm_and_si128(whole, s), _mm_andnot_si128(whole, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
#endif
    for (; x < count; ++x) {
        row[x] = BlendPixel(row[x], picture[x]);
    }
}

}  // namespace

bool BlendPicture(const SDL_Surface* picture, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip) {
    if (picture == nullptr || target == nullptr || picture->format->format != SDL_PIXELFORMAT_ABGR8888 ||
        target->format->BytesPerPixel != 4 || target->format->Rmask != 0x00FF0000u ||
        target->format->Gmask != 0x0000FF00u || target->format->Bmask != 0x000000FFu) {
        return false;
    }
    const SDL_Rect bounds{0, 0, target->w, target->h};
    const SDL_Rect place{at.x, at.y, picture->w, picture->h};
    SDL_Rect allowed;
    SDL_Rect shown;
    if (SDL_IntersectRect(&bounds, &clip, &allowed) == SDL_FALSE ||
        SDL_IntersectRect(&place, &allowed, &shown) == SDL_FALSE) {
        return true;
    }
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    if (SDL_MUSTLOCK(target) && !locked) {
        return false;
    }
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) + shown.x;
        const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                               (y - at.y) * picture->pitch) +
                             (shown.x - at.x);
        BlendRow(row, source, shown.w);
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
    return true;
}

}  // namespace morvale::render
