#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"
#include "render/text_renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace morvale::platform {
class Engine;
}

namespace morvale::platform::ui {
class Canvas;
class Image;
class Toggle;
}  // namespace morvale::platform::ui

namespace morvale::render {

class SpriteStore;
class Window;

// Draws the interface over the scene: every active canvas, bottom first, laid out for the play
// area, each element in tree order. Images come from the sprite store by id (a flat rounded panel
// of their colour where there is no sprite), labels through the text renderer, and interactable
// elements take the tint of their state (hovered, pressed, disabled).
class UiRenderer {
  public:
    // The texture of a sprite id; null when there is none (a flat panel is drawn instead).
    using SpriteLookup = std::function<SDL_Texture*(const std::string& id)>;

    UiRenderer(SDL_Renderer* renderer, text::FontLibrary& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the interface in the window over its scene from now on, with the sprites of our art;
    // the renderer must outlive the window's use of it.
    void AttachTo(Window& window, platform::Engine& engine);

    void SetSpriteLookup(SpriteLookup lookup) { _sprites = std::move(lookup); }
    // The surface a software renderer of no window draws into, so that large translucent panels
    // are laid straight into its pixels as they are in a window's.
    void SetOutputSurface(SDL_Surface* output) { _output = output; }

    // The play area in window pixels; `now` is the engine's real time (for text pops).
    void Draw(const SDL_Rect& playArea, double now);
    void DrawCanvas(platform::ui::Canvas& canvas, const SDL_Rect& playArea, double now);

  private:
    void DrawImage(const platform::ui::Image& image, const platform::ui::Rect& rect,
                   platform::ui::Color tint);
    // A line image: a stroke from corner to corner of its rectangle.
    void DrawLine(const platform::ui::Image& image, const platform::ui::Rect& rect,
                  platform::ui::Color color);
    void DrawKnob(const platform::ui::Toggle& toggle, const platform::ui::Rect& rect,
                  platform::ui::Color tint);
    platform::ui::Rect ToWindow(const platform::ui::Rect& rect) const;
    // An opaque texture of the colour, the size of the output, for filling a large translucent
    // panel in software; null where a plain fill is as good.
    SDL_Texture* FlatTexture(const platform::ui::Rect& rect, platform::ui::Color color);
    // A white quarter disc of the radius (in pixels, rounded up), made once per radius and
    // tinted when drawn: the rounded corners of panels (the oldest goes past what is kept).
    SDL_Texture* CornerTexture(float radius);

    // Panels smaller than this many pixels are filled.
    static constexpr float kFlatPanelArea = 256.0f * 256.0f;
    static constexpr size_t kFlatPanelsKept = 4;
    struct FlatPanel {
        uint32_t rgb;
        int width;
        int height;
        SDL_Texture* texture;
    };

    SDL_Renderer* _renderer;
    TextRenderer _text;
    SpriteLookup _sprites;
    SDL_Surface* _output = nullptr;
    std::unique_ptr<SpriteStore> _store;
    float _scale = 1.0f;
    float _originX = 0.0f;
    float _originY = 0.0f;
    std::vector<FlatPanel> _flatPanels;
    // Corner radii an interface uses are few; a window resized many times makes new ones.
    static constexpr int kLargestCorner = 512;
    static constexpr size_t kCornersKept = 64;
    struct Corner {
        int side;
        SDL_Texture* texture;
    };
    std::vector<Corner> _corners;
};

}  // namespace morvale::render
