#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/ui/text_layout.h"
#include "platform/ui/ui_types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace morvale::text {
class FontLibrary;
}

namespace morvale::render {

// Draws laid-out text with SDL2_ttf. Each run is rendered once in white at its pixel size and
// kept as a texture (the most recently used few hundred), then tinted to its colour when drawn.
// A run drawn at a window scale where hinting makes it wider than it was measured is squeezed
// to its measured width, so text never spills out of the box it was fitted to.
class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, text::FontLibrary& fonts) : _renderer(renderer), _fonts(fonts) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws a layout whose box has its top-left corner at (x, y) window pixels, `scale` window
    // pixels per canvas unit. `tint` multiplies every run's colour; `popSeconds` is how long ago
    // the text changed (runs marked "<incr>" pop in during the first moments).
    void Draw(const platform::ui::TextLayout& layout, float x, float y, float scale, platform::ui::Color tint,
              double popSeconds = 1.0);

    size_t cachedTextures() const { return _cache.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int ascent = 0;
        std::list<std::string>::iterator use;
    };

    const Entry* Texture(const platform::ui::PlacedRun& run, int pixelSize);

    static constexpr size_t kCacheLimit = 400;

    SDL_Renderer* _renderer;
    text::FontLibrary& _fonts;
    std::unordered_map<std::string, Entry> _cache;
    std::list<std::string> _uses;
    std::string _key;
};

}  // namespace morvale::render
