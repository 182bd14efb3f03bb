#include "render/sprite_blend.h"

#include <cstdint>

#include "render/pixel_rows.h"
#include "render/sprite_picture.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define MORVALE_SSE2_BLEND 1
#else
#define MORVALE_SSE2_BLEND 0
#endif

namespace morvale::render {
namespace {

using Lanes = SpritePicture::Lanes;

// A translucent run's pixels [x, end), one by one: each channel (d * scale + offset) / 256.
void BlendPixels(uint32_t* row, const Lanes* scales, const Lanes* offsets, int x, int end) {
    for (; x < end; ++x) {
        const uint32_t d = row[x];
        uint32_t out = 0;
        for (int lane = 0; lane < 4; ++lane) {
            const auto scale = static_cast<uint32_t>((scales[x] >> (16 * lane)) & 0xFFFFu);
            const auto offset = static_cast<uint32_t>((offsets[x] >> (16 * lane)) & 0xFFFFu);
            out |= (((d >> (8 * lane)) & 0xFFu) * scale + offset) >> 8 << (8 * lane);
        }
        row[x] = out;
    }
}

#if MORVALE_SSE2_BLEND

// Lanes of a group of four to keep as they are: from kKeepBelow + 4 - k, those below k; from
// kKeepBelow + 8 - k, those from k on.
alignas(16) constexpr uint32_t kKeepBelow[12] = {~0u, ~0u, ~0u, ~0u, 0, 0, 0, 0, ~0u, ~0u, ~0u, ~0u};

template <typename T>
inline __m128i Load(const T* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void Store(uint32_t* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Four pixels of the window blended with their scales and offsets.
inline __m128i BlendGroup(__m128i d, const Lanes* scales, const Lanes* offsets) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), Load(scales)), Load(offsets)), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), Load(scales + 2)), Load(offsets + 2)), 8);
    return _mm_packus_epi16(low, high);
}

// The last `left` pixels before `end` of a run, in the group of four that ends there (whose
// other lanes are kept as they are by then) or, near the start of the row, the one that starts
// there; false when the row is too narrow for either.
template <typename Lay>
inline bool LayLast(uint32_t* row, int x, int end, int width, Lay lay) {
    const int left = end - x;
    if (end >= 4) {
        const int group = end - 4;
        Store(row + group, Select(Load(kKeepBelow + left), Load(row + group), lay(group)));
        return true;
    }
    if (x + 4 <= width) {
        Store(row + x, Select(Load(kKeepBelow + 8 - left), Load(row + x), lay(x)));
        return true;
    }
    return false;
}

// An opaque run [x, end) of a shown row `width` pixels wide: a copy, by groups of four, the
// last one ending at the run's end.
void CopyRun(uint32_t* row, const uint32_t* picture, int x, int end, int width) {
    if (end - x >= 4) {
        for (; x + 4 < end; x += 4) {
            Store(row + x, Load(picture + x));
        }
        Store(row + end - 4, Load(picture + end - 4));
        return;
    }
    if (!LayLast(row, x, end, width, [&](int group) { return Load(picture + group); })) {
        for (; x < end; ++x) {
            row[x] = picture[x];
        }
    }
}

// A translucent run [x, end) of a shown row `width` pixels wide, whose scales and offsets start
// at column x: by groups of four, the last one running on past the end where the row allows
// (its padding keeps those pixels).
void BlendRun(uint32_t* row, const Lanes* scales, const Lanes* offsets, int x, int end, int width) {
    const int start = x;
    for (; x < end && x + 4 <= width; x += 4) {
        Store(row + x, BlendGroup(Load(row + x), scales + (x - start), offsets + (x - start)));
    }
    if (x >= end) {
        return;
    }
    if (!LayLast(row, x, end, width, [&](int group) {
            return BlendGroup(Load(row + group), scales + (group - start), offsets + (group - start));
        })) {
        BlendPixels(row + x, scales + (x - start), offsets + (x - start), 0, end - x);
    }
}

#else

void CopyRun(uint32_t* row, const uint32_t* picture, int x, int end, int) {
    for (; x < end; ++x) {
        row[x] = picture[x];
    }
}

void BlendRun(uint32_t* row, const Lanes* scales, const Lanes* offsets, int x, int end, int) {
    BlendPixels(row + x, scales, offsets, 0, end - x);
}

#endif

// A sprite's rows are laid this many rows after they are asked of memory.
constexpr int kRowsAhead = 8;

}  // namespace

bool BlendPicture(const SpritePicture& picture, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip) {
    if (target == nullptr || target->format->BytesPerPixel != 4 || target->format->Rmask != 0x00FF0000u ||
        target->format->Gmask != 0x0000FF00u || target->format->Bmask != 0x000000FFu) {
        return false;
    }
    const SDL_Rect bounds{0, 0, target->w, target->h};
    const SDL_Rect place{at.x, at.y, picture.width(), picture.height()};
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
    // The shown columns of the picture.
    const int first = shown.x - at.x;
    const int last = first + shown.w;
    ForEachPixelRow(target, shown, kRowsAhead, [&](uint32_t* row, int y) {
        const uint32_t* source = picture.row(y - at.y) + first;
        for (const SpritePicture::Run& run : picture.runs(y - at.y)) {
            if (run.to <= first) {
                continue;
            }
            if (run.from >= last) {
                break;
            }
            const int from = run.from > first ? run.from : first;
            const int to = run.to < last ? run.to : last;
            if (run.opaque) {
                CopyRun(row, source, from - first, to - first, shown.w);
            } else {
                const size_t blendAt = run.blendAt + static_cast<size_t>(from - run.from);
                BlendRun(row, picture.scales() + blendAt, picture.offsets() + blendAt, from - first,
                         to - first, shown.w);
            }
        }
    });
    if (locked) {
        SDL_UnlockSurface(target);
    }
    return true;
}

}  // namespace morvale::render
