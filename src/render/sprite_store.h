#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/embedded_art.h"
#include "render/sprite_picture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace morvale::render {

// Maps sprite ids to textures rasterised from our SVG art. A sprite is rasterised the first
// time it is asked for at a given scale (screen pixels per world unit), so it is sharp at the
// window's size; a scale that changes by more than a quarter (the window was resized) makes
// the store rasterise again. An id without art gets a clearly marked placeholder (magenta and
// black, crossed), and is reported once on stderr.
class SpriteStore {
  public:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        // The art's size in world units (SpriteRenderer::kPixelsPerUnit).
        float width = 1.0f;
        float height = 1.0f;
        bool placeholder = false;
        // Every pixel is opaque: drawn without blending, which is much faster in software.
        bool opaque = false;
        // For translucent art in software, the texture's own pixels, which whoever draws into the
        // window's surface may blend straight from (BlendPicture). Let go with the texture.
        std::shared_ptr<const SpritePicture> picture;
        // The part of the whole picture the texture holds, as fractions of its width and height
        // from the top-left corner: with `trimBorders`, fully transparent borders are cut off,
        // since drawing them costs as much as drawing the art.
        float trimX = 0.0f;
        float trimY = 0.0f;
        float trimWidth = 1.0f;
        float trimHeight = 1.0f;
    };

    // With trimBorders the textures hold only the visible part of each picture (see Sprite);
    // whoever draws them must place them by the trim.
    SpriteStore(SDL_Renderer* renderer, std::span<const EmbeddedArt> art, bool trimBorders = false);
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // Screen pixels per world unit; sprites are rasterised for it.
    void SetScale(float pixelsPerUnit);
    const Sprite& Get(std::string_view id);
    // The sprite rasterised at exactly this many pixels (for sprites drawn at a size of their
    // own, which a scaled copy would make slow and soft).
    const Sprite& Get(std::string_view id, int pixelWidth, int pixelHeight);
    bool Has(std::string_view id) const { return _svgs.contains(std::string(id)); }
    // Ids asked for that have no art, in the order they were first asked for.
    const std::vector<std::string>& missing() const { return _missing; }
    // Goes up whenever textures handed out before are destroyed (the art is rasterised again):
    // whoever keeps a picture made of them must make it again.
    uint64_t generation() const { return _generation; }

    // The size an SVG declares (viewBox, else width and height), in its own pixels; false
    // when it declares none.
    static bool ReadSvgSize(std::string_view svg, float& width, float& height);

  private:
    // At the store's scale, or at the given size when both sides are above zero.
    Sprite Rasterise(std::string_view id, std::string_view svg, int pixelWidth, int pixelHeight) const;
    const Sprite& Find(std::string_view id, std::string key, int pixelWidth, int pixelHeight);
    Sprite MakePlaceholder() const;
    void Clear();

    SDL_Renderer* _renderer;
    bool _trimBorders;
    std::unordered_map<std::string, std::string_view> _svgs;
    std::unordered_map<std::string, Sprite> _sprites;
    std::vector<std::string> _missing;
    Sprite _placeholder;
    float _scale = 180.0f;
    float _rasterisedScale = 0.0f;
    uint64_t _generation = 0;
};

}  // namespace morvale::render
