/*
 * Copies an ABGR8888 surface into the window's channel order, then cuts each row into opaque and
 * translucent runs, leaving clear stretches out. The constructor swaps the pixels first, because
 * CutRow reads the swapped copy; CutRow in turn has AddBlend append a translucent run's factors to
 * two arrays that grow in step, so one index serves both. Nothing changes after construction.
 */
#include "render/sprite_picture.h"

#include <SDL.h>

#include <limits>

namespace morvale::render {
namespace {

enum class Kind : uint8_t { Clear, Opaque, Translucent };

// Shorter stretches beside a translucent run are blended with it.
constexpr int kShortestKept = 4;

Kind KindOf(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    return alpha == 0 ? Kind::Clear : alpha == 255 ? Kind::Opaque : Kind::Translucent;
}

// The art's pixel (ABGR8888 read as a number: alpha, blue, green, red) in the window's order.
uint32_t Swapped(uint32_t pixel) {
    // Alpha and green stay in place while the outer colours trade bytes: 0x80112233 becomes
    // 0x80332211. Alpha remains on top, so KindOf works on swapped pixels.
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

SpritePicture::Lanes Pack(const uint32_t (&lanes)[4]) {
    SpritePicture::Lanes packed = 0;
    for (int lane = 0; lane < 4; ++lane) {
        packed |= static_cast<SpritePicture::Lanes>(lanes[lane]) << (16 * lane);
    }
    return packed;
}

}  // namespace

SpritePicture::SpritePicture(const SDL_Surface& picture) {
    // Run keeps its columns in 16 bits, hence the width limit.
    if (picture.format == nullptr || picture.format->format != SDL_PIXELFORMAT_ABGR8888 || picture.w <= 0 ||
        picture.h <= 0 || picture.w > std::numeric_limits<uint16_t>::max()) {
        _rowRuns.push_back(0);
        return;
    }
    _width = picture.w;
    _height = picture.h;
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height));
    for (int y = 0; y < _height; ++y) {
        // The pitch counts bytes and may exceed the row's pixels, so the step is taken before the
        // cast.
        const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture.pixels) +
                                                               y * picture.pitch);
        uint32_t* row = _pixels.data() + static_cast<size_t>(y) * _width;
        for (int x = 0; x < _width; ++x) {
            row[x] = Swapped(source[x]);
        }
    }
    _rowRuns.reserve(static_cast<size_t>(_height) + 1);
    for (int y = 0; y < _height; ++y) {
        _rowRuns.push_back(static_cast<uint32_t>(_runs.size()));
        CutRow(y);
    }
    // This closing entry lets runs() find the last row's length by subtraction, as for the others.
    _rowRuns.push_back(static_cast<uint32_t>(_runs.size()));
}

void SpritePicture::CutRow(int y) {
    struct Stretch {
        Kind kind;
        int from;
        int to;
    };
    const uint32_t* row = this->row(y);
    std::vector<Stretch> stretches;
    for (int x = 0; x < _width;) {
        const Kind kind = KindOf(row[x]);
        int end = x + 1;
        while (end < _width && KindOf(row[end]) == kind) {
            ++end;
        }
        stretches.push_back({kind, x, end});
        x = end;
    }
    std::vector<Run> runs;
    for (size_t i = 0; i < stretches.size(); ++i) {
        Stretch& stretch = stretches[i];
        // The left neighbour may itself have just been turned translucent, so the change carries
        // rightwards: after translucent [0, 5), opaque [5, 7) and then clear [7, 9) both join it,
        // while opaque [9, 20) is long enough to stay.
        const bool besideTranslucent =
            (i > 0 && stretches[i - 1].kind == Kind::Translucent) ||
            (i + 1 < stretches.size() && stretches[i + 1].kind == Kind::Translucent);
        if (stretch.kind != Kind::Translucent && stretch.to - stretch.from < kShortestKept &&
            besideTranslucent) {
            stretch.kind = Kind::Translucent;
        }
        if (stretch.kind == Kind::Clear) {
            continue;
        }
        const bool opaque = stretch.kind == Kind::Opaque;
        if (!runs.empty() && runs.back().to == stretch.from && runs.back().opaque == opaque) {
            runs.back().to = static_cast<uint16_t>(stretch.to);
        } else {
            runs.push_back(
                {static_cast<uint16_t>(stretch.from), static_cast<uint16_t>(stretch.to), opaque, 0});
        }
    }
    for (Run& run : runs) {
        if (!run.opaque) {
            // Must be taken before AddBlend grows the arrays. A first run of 5 pixels gets 3 and
            // adds 3 + 5 + 3 entries, so the next gets 14.
            run.blendAt = static_cast<uint32_t>(_scales.size()) + kPadding;
            AddBlend(row + run.from, run.to - run.from);
        }
        _runs.push_back(run);
    }
}

void SpritePicture::AddBlend(const uint32_t* pixels, int count) {
    // SDL's blend: each colour d + (s - d) * a / 256 rounded down, which is (d * (256 - a) + s *
    // a) / 256; the fourth byte a + d * (255 - a) / 256, which is (d * (255 - a) + 256 * a) / 256.
    // No opacity keeps the window's pixel, full opacity takes the picture's. None of these sums
    // passes 255 * 256, so that they fit in 16 bits.
    const Lanes keepScale = Pack({256, 256, 256, 256});
    for (int i = 0; i < kPadding; ++i) {
        _scales.push_back(keepScale);
        _offsets.push_back(0);
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t s = pixels[i];
        const uint32_t a = s >> 24;
        uint32_t scale[4] = {256, 256, 256, 256};
        uint32_t offset[4] = {0, 0, 0, 0};
        for (int lane = 0; lane < 4; ++lane) {
            const uint32_t channel = (s >> (8 * lane)) & 0xFFu;
            // The general formula would leave scale 1 and lose a step: 200 over 0 gives 200 * 255
            // / 256 = 199.
            if (a == 255) {
                scale[lane] = 0;
                offset[lane] = channel << 8;
            } else if (a > 0) {
                // With a = 128, colour 200 over 100 gives (100 * 128 + 25600) / 256 = 150.
                scale[lane] = lane < 3 ? 256 - a : 255 - a;
                offset[lane] = lane < 3 ? channel * a : a << 8;
            }
        }
        _scales.push_back(Pack(scale));
        _offsets.push_back(Pack(offset));
    }
    for (int i = 0; i < kPadding; ++i) {
        _scales.push_back(keepScale);
        _offsets.push_back(0);
    }
}

}  // namespace morvale::render
