/*
 * Turns SVG text into SDL textures on demand and keeps each one under a string key, so a repeated
 * request costs one lookup. Get forms the key and passes it to Find, which returns the stored
 * sprite or has Rasterise draw the art, measure its alpha and upload it. An id without art is
 * stored with the one placeholder texture that all such sprites share. SetScale affects sprites
 * drawn after it, and a large enough change empties the store, ending every reference Get has
 * returned. The renderer must outlive the store, which destroys its textures through it.
 */
#include "render/sprite_store.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/sprite_renderer.h"

namespace morvale::render {
namespace {

constexpr int kMaxTextureSide = 4096;
constexpr int kPlaceholderSide = 32;

// The value of attribute `name` of the <svg> element; empty when absent.
std::string_view Attribute(std::string_view svg, std::string_view name) {
    size_t element = svg.find("<svg");
    if (element == std::string_view::npos) {
        return {};
    }
    // Only the opening tag is searched, so a width on some shape inside the drawing is not taken
    // for the drawing's own.
    size_t end = svg.find('>', element);
    std::string_view tag =
        svg.substr(element, end == std::string_view::npos ? svg.size() - element : end - element);
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: preceded by a space, followed by ="...".
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t')) {
            // The name may be the tail of a longer one, as "width" is in "stroke-width"; the
            // search then goes on one character further.
            continue;
        }
        size_t equals = at + name.size();
        if (equals + 1 >= tag.size() || tag[equals] != '=' ||
            (tag[equals + 1] != '"' && tag[equals + 1] != '\'')) {
            continue;
        }
        char quote = tag[equals + 1];
        size_t close = tag.find(quote, equals + 2);
        if (close == std::string_view::npos) {
            return {};
        }
        // In <svg width="64" the name is at 5, equals at 10 and close at 14, so two characters are
        // taken from 12.
        return tag.substr(equals + 2, close - equals - 2);
    }
    return {};
}

// The leading numbers of a text, separated by spaces or commas.
std::vector<float> Numbers(std::string_view text) {
    std::vector<float> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        while (at < end && (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n')) {
            ++at;
        }
        float value = 0.0f;
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc()) {
            // Text that is no number ends the list without losing what came before: "64px" gives
            // just 64. Trailing spaces end here too, since nothing is left to parse.
            break;
        }
        numbers.push_back(value);
        at = next;
    }
    return numbers;
}

// Where a picture has anything to show, and whether all of it is opaque.
struct Coverage {
    SDL_Rect box{0, 0, 0, 0};
    bool opaque = true;
};

// The picture must be RGBA32.
Coverage Measure(const SDL_Surface* surface) {
    Coverage coverage;
    // The bounds start inside out, so the first visible pixel sets all four. If there is none,
    // right stays -1 and the box stays empty.
    int left = surface->w;
    int top = surface->h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its 4 * w bytes
        // of pixels.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // RGBA32 names the order of the bytes in memory on every processor, so alpha is always
            // the fourth.
            uint8_t alpha = row[4 * x + 3];
            if (alpha != 255) {
                coverage.opaque = false;
            }
            if (alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left && bottom >= top) {
        // Both bounds are inclusive, hence the + 1: left 3 and right 10 make a width of 8.
        coverage.box = {left, top, right - left + 1, bottom - top + 1};
    }
    return coverage;
}

// The SVG drawn into exactly width x height pixels. The reader keeps the drawing's proportions,
// so a size of other proportions is drawn large enough to cover it and then stretched once.
SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height) {
    // The stream reads the SVG in place, so the text must stay alive until the stream is closed.
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (source == nullptr) {
        return nullptr;
    }
    float artWidth = 0.0f;
    float artHeight = 0.0f;
    int drawWidth = width;
    int drawHeight = height;
    if (SpriteStore::ReadSvgSize(svg, artWidth, artHeight)) {
        // The larger ratio covers both sides. Art of 64x32 wanted at 64x64 has ratios 1 and 2, so
        // it is drawn at 128x64 and then squeezed to 64x64.
        float cover = std::max(static_cast<float>(width) / artWidth, static_cast<float>(height) / artHeight);
        drawWidth = std::clamp(static_cast<int>(std::ceil(artWidth * cover)), 1, kMaxTextureSide);
        drawHeight = std::clamp(static_cast<int>(std::ceil(artHeight * cover)), 1, kMaxTextureSide);
    }
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, drawWidth, drawHeight);
    // The sized SVG loader leaves the stream open, so it is closed here whether or not the drawing
    // worked.
    SDL_RWclose(source);
    if (drawn == nullptr || (drawn->w == width && drawn->h == height)) {
        return drawn;
    }
    // The linear stretch works only between 32-bit surfaces of the same format, so both are made
    // RGBA32.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (converted == nullptr || exact == nullptr ||
        SDL_SoftStretchLinear(converted, nullptr, exact, nullptr) != 0) {
        // If stretching fails, the unstretched picture is returned, so callers must read the size
        // from the surface and not assume the one they asked for. The result may also be null.
        SDL_FreeSurface(exact);
        return converted;
    }
    SDL_FreeSurface(converted);
    return exact;
}

}  // namespace

SpriteStore::SpriteStore(SDL_Renderer* renderer, std::span<const EmbeddedArt> art, bool trimBorders)
    : _renderer(renderer), _trimBorders(trimBorders) {
    for (const EmbeddedArt& file : art) {
        // Only a view of the SVG text is kept, so that text must outlive the store. When an id
        // occurs twice, emplace keeps the first.
        _svgs.emplace(std::string(file.id), file.svg);
    }
    _placeholder = MakePlaceholder();
}

SpriteStore::~SpriteStore() {
    // Clear spares the shared placeholder texture, which is therefore destroyed once, below.
    Clear();
    if (_placeholder.texture != nullptr) {
        SDL_DestroyTexture(_placeholder.texture);
    }
}

void SpriteStore::Clear() {
    for (auto& [id, sprite] : _sprites) {
        // Many entries can point at the placeholder's texture; destroying it here would break the
        // others and each later missing sprite.
        if (sprite.texture != nullptr && sprite.texture != _placeholder.texture) {
            SDL_DestroyTexture(sprite.texture);
        }
    }
    _sprites.clear();
    ++_generation;
}

void SpriteStore::SetScale(float pixelsPerUnit) {
    // Written as a negation so that NaN, which fails every comparison, is turned away as well.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        return;
    }
    _scale = pixelsPerUnit;
    // The comparison is with the scale at which the store began to fill, not the last one set, so
    // small steps add up. From 180, a scale of 225 is exactly a quarter more and keeps the
    // textures, while 230 drops them. Zero means nothing has been asked for yet.
    if (_rasterisedScale > 0.0f && std::abs(_scale / _rasterisedScale - 1.0f) > 0.25f) {
        Clear();
    }
}

const SpriteStore::Sprite& SpriteStore::Get(std::string_view id) {
    return Find(id, std::string(id), 0, 0);
}

const SpriteStore::Sprite& SpriteStore::Get(std::string_view id, int pixelWidth, int pixelHeight) {
    // Clamping comes before the key is built, so widths of 5000 and 9000 share one entry. It also
    // keeps both sides above zero, which is how Rasterise tells an exact size from the store's
    // scale.
    pixelWidth = std::clamp(pixelWidth, 1, kMaxTextureSide);
    pixelHeight = std::clamp(pixelHeight, 1, kMaxTextureSide);
    // A key such as "tree@64x48" lets several sizes of one sprite live beside the scaled one,
    // whose key is the bare id.
    std::string key = std::string(id) + "@" + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
    return Find(id, std::move(key), pixelWidth, pixelHeight);
}

const SpriteStore::Sprite& SpriteStore::Find(std::string_view id, std::string key, int pixelWidth,
                                             int pixelHeight) {
    if (auto found = _sprites.find(key); found != _sprites.end()) {
        return found->second;
    }
    if (_sprites.empty()) {
        // The first sprite stored after construction or Clear fixes the scale that SetScale
        // compares with.
        _rasterisedScale = _scale;
    }
    Sprite sprite;
    if (auto svg = _svgs.find(std::string(id)); svg != _svgs.end()) {
        sprite = Rasterise(id, svg->second, pixelWidth, pixelHeight);
    } else {
        std::string name(id);
        // One missing id can come here again, at another size or after Clear, which leaves this
        // list alone; the search keeps the report to one.
        if (std::find(_missing.begin(), _missing.end(), name) == _missing.end()) {
            std::fprintf(stderr,
                         "morvale: no art for sprite '%s' (assets/art/%s.svg); drawing a placeholder\n",
                         name.c_str(), name.c_str());
            _missing.push_back(name);
        }
        sprite = _placeholder;
    }
    // Failures are stored too, so they are not tried again until Clear. References into an
    // unordered_map survive later insertions, so the result stays valid until then.
    return _sprites.emplace(std::move(key), sprite).first->second;
}

bool SpriteStore::ReadSvgSize(std::string_view svg, float& width, float& height) {
    std::vector<float> box = Numbers(Attribute(svg, "viewBox"));
    // A viewBox lists left, top, width and height: "0 0 64 32" gives 64 by 32.
    if (box.size() == 4 && box[2] > 0.0f && box[3] > 0.0f) {
        width = box[2];
        height = box[3];
        return true;
    }
    std::vector<float> w = Numbers(Attribute(svg, "width"));
    std::vector<float> h = Numbers(Attribute(svg, "height"));
    if (w.size() == 1 && h.size() == 1 && w[0] > 0.0f && h[0] > 0.0f) {
        width = w[0];
        height = h[0];
        return true;
    }
    // The outputs are left untouched here; Rasterise relies on that to keep its defaults.
    return false;
}

SpriteStore::Sprite SpriteStore::Rasterise(std::string_view id, std::string_view svg, int pixelWidth,
                                           int pixelHeight) const {
    // Art that declares no size counts as one world unit square.
    float artWidth = platform::SpriteRenderer::kPixelsPerUnit;
    float artHeight = platform::SpriteRenderer::kPixelsPerUnit;
    ReadSvgSize(svg, artWidth, artHeight);
    Sprite sprite;
    sprite.width = artWidth / platform::SpriteRenderer::kPixelsPerUnit;
    sprite.height = artHeight / platform::SpriteRenderer::kPixelsPerUnit;
    bool exact = pixelWidth > 0 && pixelHeight > 0;
    // At a scale of 180, art 1.5 units wide becomes 270 pixels. Rounding up and the lower limit of
    // 1 keep thin art from vanishing.
    int pixelsWide = exact
                         ? pixelWidth
                         : std::clamp(static_cast<int>(std::ceil(sprite.width * _scale)), 1, kMaxTextureSide);
    int pixelsHigh =
        exact ? pixelHeight
              : std::clamp(static_cast<int>(std::ceil(sprite.height * _scale)), 1, kMaxTextureSide);
    SDL_Surface* drawn = RasteriseSvg(svg, pixelsWide, pixelsHigh);
    // Measure reads alpha by byte position, so whatever format the drawing came in is converted
    // first.
    SDL_Surface* surface =
        drawn != nullptr ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    SDL_Texture* texture = nullptr;
    if (surface != nullptr) {
        Coverage coverage = Measure(surface);
        sprite.opaque = coverage.opaque;
        SDL_Surface* trimmed = nullptr;
        // A wholly transparent picture has an empty box and is uploaded uncut.
        if (_trimBorders && coverage.box.w > 0 &&
            (coverage.box.w < surface->w || coverage.box.h < surface->h)) {
            trimmed =
                SDL_CreateRGBSurfaceWithFormat(0, coverage.box.w, coverage.box.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (trimmed != nullptr) {
                // The pixels must be copied as they are; blending onto the empty surface would
                // darken the colours of translucent ones.
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(surface, &coverage.box, trimmed, nullptr);
                // Fractions hold at whatever size the sprite is drawn: a box 80 wide starting at
                // 10 in a picture of 100 gives 0.1 and 0.8.
                sprite.trimX = static_cast<float>(coverage.box.x) / static_cast<float>(surface->w);
                sprite.trimY = static_cast<float>(coverage.box.y) / static_cast<float>(surface->h);
                sprite.trimWidth = static_cast<float>(coverage.box.w) / static_cast<float>(surface->w);
                sprite.trimHeight = static_cast<float>(coverage.box.h) / static_cast<float>(surface->h);
            }
        }
        SDL_Surface* made = trimmed != nullptr ? trimmed : surface;
        texture = SDL_CreateTextureFromSurface(_renderer, made);
        // The software renderer keeps the art in its own format (ABGR8888): a copy of its pixels.
        uint32_t textureFormat = 0;
        SDL_RendererInfo info;
        // If one of these checks fails, picture stays null, so its users need another way to draw.
        if (texture != nullptr && !sprite.opaque && SDL_GetRendererInfo(_renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
            SDL_QueryTexture(texture, &textureFormat, nullptr, nullptr, nullptr) == 0 &&
            textureFormat == SDL_PIXELFORMAT_ABGR8888) {
            if (SDL_Surface* pixels = SDL_ConvertSurfaceFormat(made, textureFormat, 0)) {
                sprite.picture = std::make_shared<const SpritePicture>(*pixels);
                SDL_FreeSurface(pixels);
            }
        }
        // One of these two is also `made`, so neither may be freed before the last use above.
        SDL_FreeSurface(trimmed);
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr) {
        std::fprintf(stderr, "morvale: cannot draw the art of sprite '%.*s': %s\n",
                     static_cast<int>(id.size()), id.data(), SDL_GetError());
        Sprite placeholder = _placeholder;
        placeholder.width = sprite.width;
        placeholder.height = sprite.height;
        return placeholder;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Linear filtering smooths textures stretched while the scale drifts within the quarter that
    // SetScale tolerates.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    sprite.texture = texture;
    return sprite;
}

SpriteStore::Sprite SpriteStore::MakePlaceholder() const {
    // Magenta and black squares with a white cross: no art looks like this.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSide, kPlaceholderSide, 32, SDL_PIXELFORMAT_RGBA32);
    Sprite sprite;
    sprite.placeholder = true;
    if (surface == nullptr) {
        // The texture can be null here or after a failed upload, so drawing code must expect a
        // placeholder without one.
        return sprite;
    }
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    uint32_t magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
    uint32_t black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    uint32_t white = SDL_MapRGBA(surface->format, 255, 255, 255, 255);
    // The pitch is in bytes, while pixels is indexed in steps of four bytes.
    int pitch = surface->pitch / 4;
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Each arm is a diagonal band up to three pixels across; x 0 and y 31 lie on the
            // second, as 0 + 31 - 31 is 0.
            bool cross = std::abs(x - y) <= 1 || std::abs(x + y - (kPlaceholderSide - 1)) <= 1;
            bool square = ((x / 8) + (y / 8)) % 2 == 0;
            pixels[y * pitch + x] = cross ? white : (square ? magenta : black);
        }
    }
    sprite.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (sprite.texture != nullptr) {
        // Nearest sampling keeps the squares hard-edged when enlarged.
        SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeNearest);
    }
    return sprite;
}

}  // namespace morvale::render
