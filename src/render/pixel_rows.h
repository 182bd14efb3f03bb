#pragma once

#include <SDL.h>

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace morvale::render {

// Asks for `count` pixels from `row` on to be brought into the processor's caches.
inline void PrefetchPixels(const uint32_t* row, int count) {
#if defined(__x86_64__) || defined(_M_X64)
    const auto* start = reinterpret_cast<const char*>(row);
    const auto* end = reinterpret_cast<const char*>(row + count);
    for (const char* line = start; line < end; line += 64) {
        _mm_prefetch(line, _MM_HINT_T0);
    }
    _mm_prefetch(end - 1, _MM_HINT_T0);
#else
    (void)row;
    (void)count;
#endif
}

// Walks the rows of `rect` (within the surface) of a 32-bit surface top to bottom, calling
// lay(row, y) with the first pixel of each. A frame's pixels are more than the processor's
// caches hold and each row is a stretch of memory of its own, so that a row would be waited for
// when it is laid: each is asked for `rowsAhead` rows before.
template <typename Lay>
inline void ForEachPixelRow(SDL_Surface* surface, const SDL_Rect& rect, int rowsAhead, Lay&& lay) {
    auto rowAt = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) +
               rect.x;
    };
    const int bottom = rect.y + rect.h;
    for (int y = rect.y; y < bottom && y < rect.y + rowsAhead; ++y) {
        PrefetchPixels(rowAt(y), rect.w);
    }
    for (int y = rect.y; y < bottom; ++y) {
        if (y + rowsAhead < bottom) {
            PrefetchPixels(rowAt(y + rowsAhead), rect.w);
        }
        lay(rowAt(y), y);
    }
}

}  // namespace morvale::render
