#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Surface;

namespace morvale::render {

// A translucent sprite's pixels made ready, once, for blending straight into the window's
// surface (BlendPicture) with the arithmetic of SDL's blended blit of the art's ABGR8888 pixels:
// each row is cut into runs. Clear pixels are in no run, so that they cost nothing; an opaque
// run is a copy of the pixels in the window's channel order (red and blue swapped); a
// translucent run is blended, each channel of each pixel as (window's * scale + offset) / 256,
// the scale and offset worked out here from the pixel's colour and alpha (a clear pixel keeps
// the window's, an opaque one takes its own). Clear or opaque stretches shorter than a group of
// four beside a translucent run are blended with it, so that a sprite's soft edge is a few
// runs, not many short ones.
class SpritePicture {
  public:
    // Four 16-bit lanes, the window's channel order (blue, green, red, the fourth byte).
    using Lanes = uint64_t;
    struct Run {
        uint16_t from = 0;
        uint16_t to = 0;
        bool opaque = false;
        // A translucent run's scales and offsets: those of column `from` are at this index,
        // the columns before and after it have kPadding more that keep the window's pixel.
        uint32_t blendAt = 0;
    };
    static constexpr int kPadding = 3;

    // `picture` must be ABGR8888; a picture of another format or wider than 65535 pixels has no
    // pixels.
    explicit SpritePicture(const SDL_Surface& picture);

    int width() const { return _width; }
    int height() const { return _height; }
    // Row y's pixels in the window's order, alpha in the top byte.
    const uint32_t* row(int y) const { return _pixels.data() + static_cast<size_t>(y) * _width; }
    // Row y's runs, left to right, columns [from, to).
    std::span<const Run> runs(int y) const {
        return std::span(_runs).subspan(_rowRuns[y], _rowRuns[y + 1] - _rowRuns[y]);
    }
    const Lanes* scales() const { return _scales.data(); }
    const Lanes* offsets() const { return _offsets.data(); }

  private:
    void CutRow(int y);
    void AddBlend(const uint32_t* pixels, int count);

    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _pixels;
    std::vector<Run> _runs;
    // Where each row's runs start in _runs, and where the last ends.
    std::vector<uint32_t> _rowRuns;
    std::vector<Lanes> _scales;
    std::vector<Lanes> _offsets;
};

}  // namespace morvale::render
