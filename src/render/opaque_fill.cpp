/*
 * Writes one colour straight into the pixels of a 32-bit surface, row by row and without blending.
 * The rectangle is first cut to whole pixels and to the area inside both the clip and the surface,
 * which keeps the row writes within its memory. False comes back before a pixel is touched.
 */
#include "render/opaque_fill.h"

#include "render/pixel_rows.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace morvale::render {
namespace {

// A bar's rows are laid this many rows after they are asked of memory.
constexpr int kRowsAhead = 4;

void FillRow(uint32_t* row, int count, uint32_t value) {
    int x = 0;
#if defined(__x86_64__) || defined(_M_X64)
    const __m128i values = _mm_set1_epi32(static_cast<int>(value));
    // Four pixels per store, unaligned because a row may start at any x; a row of 10 leaves two
    // for the loop below.
    for (; x + 4 <= count; x += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), values);
    }
#endif
    for (; x < count; ++x) {
        row[x] = value;
    }
}

}  // namespace

bool FillOpaque(SDL_Surface* surface, const SDL_FRect& rect, SDL_Color colour, const SDL_Rect& clip) {
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        return false;
    }
    // A bar 0.4 wide still gets one pixel.
    const SDL_Rect whole{static_cast<int>(rect.x), static_cast<int>(rect.y),
                         std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect allowed;
    SDL_Rect shown;
    if (SDL_IntersectRect(&bounds, &clip, &allowed) == SDL_FALSE ||
        SDL_IntersectRect(&whole, &allowed, &shown) == SDL_FALSE) {
        // Nothing to show counts as done, not as a failure.
        return true;
    }
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_MUSTLOCK(surface) && !locked) {
        return false;
    }
    const uint32_t value = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a);
    ForEachPixelRow(surface, shown, kRowsAhead, [&](uint32_t* row, int) { FillRow(row, shown.w, value); });
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    return true;
}

}  // namespace morvale::render
