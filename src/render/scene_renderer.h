#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "render/rotated_sprites.h"

namespace morvale::platform {
class Camera;
class Component;
class Engine;
}  // namespace morvale::platform

namespace morvale::render {

class SpritePicture;
class SpriteStore;

// Draws the scene through a camera into the play area (with a sprite store that trims
// borders, or not: it places textures by their trim either way): every active sprite renderer, world
// bar and world circle, in the sprites' draw order (see platform::SpriteRenderer). What lies
// wholly outside the view is skipped.
//
// With a ground (SetGround) the play area is painted with it first, and in software the scene
// keeps the longest run of drawings at the start of the draw order that has not changed for half
// a second (the ground, the spots and the buildings while the camera stands still) in a
// layer of the output's format. The next frames copy the layer, a plain copy of memory, and draw
// only what follows. Any change in that run (a building placed, hit or removed, the camera moved,
// the art rasterised again) makes the layer again, so it never shows an old picture; the pixels
// are those of drawing everything, to the bit. Turned and mirrored sprites are kept turned
// (RotatedSprites).
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, SpriteStore& sprites);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `outputFormat`: the pixel format of what the renderer draws into (see OutputPixelFormat).
    void SetGround(SDL_Color ground, uint32_t outputFormat);
    // The surface the software renderer draws into (else the window's, see OutputSurface):
    // translucent sprites at their rasterised size are blended straight into it.
    void SetOutputSurface(SDL_Surface* output) { _output = output; }
    // `playArea` in the renderer's output pixels; the camera's pixel size is set to its size.
    void Draw(platform::Engine& engine, platform::Camera& camera, const SDL_Rect& playArea);
    // Sprites drawn by the last Draw.
    int32_t drawnCount() const { return _drawn; }
    // Drawings of the last Draw that came from the kept layer.
    int32_t layeredCount() const { return _layered; }

  private:
    // One thing to draw, with its place in the draw order.
    struct Item {
        enum class Kind { Sprite, Bar, Circle };
        Kind kind;
        int32_t sortingOrder;
        float y;
        size_t index;
        const platform::Component* component;
    };
    // Everything that decides the pixels of one drawing, in output pixels: two equal drawings on
    // the same output draw the same pixels.
    struct Drawing {
        Item::Kind kind = Item::Kind::Sprite;
        SDL_Texture* texture = nullptr;
        // The texture's pixels, where the store keeps them (they follow from the texture).
        const SpritePicture* picture = nullptr;
        // A sprite's target (a bar's back, a circle's centre, radius and inner radius).
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        // A sprite's pivot (a bar's front width and inset; a circle's shown share).
        float a = 0.0f, b = 0.0f;
        double angle = 0.0;
        // A sprite's flip (a circle's pieces).
        int32_t flip = 0;
        // A sprite drawn at its rasterised size: a plain copy to this whole-pixel place.
        bool plain = false;
        bool opaque = false;
        int32_t plainX = 0, plainY = 0, plainW = 0, plainH = 0;
        // A sprite's tint (a bar's back and fill, a circle's fill and rim).
        SDL_Color colour{}, colour2{};

        bool operator==(const Drawing& other) const;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool valid = false;
        SDL_Rect area{};
        SDL_Rect clip{};
        uint64_t generation = 0;
        std::vector<Drawing> drawings;
        // A copy of the texture's pixels, which the scene copies onto the output itself where it
        // draws straight into it (SDL's copy of a texture writes past the processor's caches, so
        // that whatever is drawn over it next waits for memory); null where there is none.
        SDL_Surface* pixels = nullptr;
    };

    void Collect(platform::Engine& engine);
    void PlanSprite(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);
    void PlanBar(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);
    void PlanCircle(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);
    void Execute(const Drawing& drawing);
    // The output's pixels, where drawing straight into them gives SDL's own picture (no render
    // target, the scene's format, no viewport offset or scale), having drawn what was asked of
    // the renderer before; `clip` is then the renderer's clip. Null elsewhere.
    SDL_Surface* StraightOutput(SDL_Rect& clip);
    // Blends a plain sprite straight into the output's pixels where that gives SDL's own picture;
    // false where the renderer must copy it.
    bool BlendStraight(const Drawing& drawing, const SDL_Rect& place);
    void ExecuteCircle(const Drawing& drawing);
    void PaintGround(const SDL_Rect& playArea);
    // How many drawings at the start of this frame's the layer holds, making or extending it
    // where that pays; 0 without a layer.
    size_t UseLayer(const SDL_Rect& playArea);
    bool PrepareLayerTexture();
    void DrawIntoLayer(size_t from, size_t to, const SDL_Rect& playArea);
    // Keeps a copy of the layer's pixels while it is the render target, where the scene draws
    // `straight` into the output; lets go of it elsewhere and on failure.
    void CopyLayerPixels(bool straight);
    // The layer's pixels in `shown` copied straight onto the output; false where they cannot be.
    bool CopyLayerStraight(const SDL_Rect& shown);

    SDL_Renderer* _renderer;
    SpriteStore& _sprites;
    std::vector<Item> _items;
    std::vector<Drawing> _drawings;
    std::vector<Drawing> _previous;
    // For each of this frame's drawings, for how many frames before it has been the same.
    std::vector<uint32_t> _ages;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::optional<SDL_Color> _ground;
    uint32_t _outputFormat = SDL_PIXELFORMAT_RGB888;
    SDL_Surface* _output = nullptr;
    bool _layerAllowed = false;
    Layer _layer;
    // Turned and mirrored sprites, kept turned while their art lasts.
    RotatedSprites _turns;
    uint64_t _turnsGeneration = 0;
    int32_t _drawn = 0;
    int32_t _layered = 0;
};

}  // namespace morvale::render
