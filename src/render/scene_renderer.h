#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace morvale::platform {
class Camera;
class Component;
class Engine;
}  // namespace morvale::platform

namespace morvale::render {

class SpriteStore;

// Draws the scene through a camera into the play area (with a sprite store that trims
// borders, or not: it places textures by their trim either way): every active sprite renderer, world
// bar and world circle, in the sprites' draw order (see platform::SpriteRenderer). What lies
// wholly outside the view is skipped.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, SpriteStore& sprites);

    // `playArea` in the renderer's output pixels; the camera's pixel size is set to its size.
    void Draw(platform::Engine& engine, platform::Camera& camera, const SDL_Rect& playArea);
    // Sprites drawn by the last Draw.
    int32_t drawnCount() const { return _drawn; }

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

    void Collect(platform::Engine& engine);
    void DrawSprite(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);
    void DrawBar(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);
    void DrawCircle(const Item& item, platform::Camera& camera, const SDL_Rect& playArea);

    SDL_Renderer* _renderer;
    SpriteStore& _sprites;
    std::vector<Item> _items;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int32_t _drawn = 0;
};

}  // namespace morvale::render
