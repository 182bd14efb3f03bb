/*
 * Draws laid-out text run by run from a cache of white textures. For each run Draw works out a
 * pixel size, gets the texture from Texture, then tints, places and copies it. The map owns the
 * textures and the list holds the same keys, most recently used first; each entry keeps its place
 * in the list, so the two must change together. The destructor frees the textures, so the renderer
 * must still exist then.
 */
#include "render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/font_library.h"

namespace morvale::render {
namespace {

// "<incr>" runs grow from this share of their size to full size over the pop.
constexpr double kPopSeconds = 0.25;
// A factor above 1: a run starts at 1.6 times its size and settles to 1.
constexpr float kPopStart = 1.6f;

}  // namespace

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : _cache) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
}

// The result is null without a font, and holds only until the next call, which may evict the
// entry.
const TextRenderer::Entry* TextRenderer::Texture(const platform::ui::PlacedRun& run, int pixelSize) {
    // Asked for every run of every label each frame: the key is built in a buffer kept between
    // calls, so that finding a texture already made allocates nothing.
    std::string& key = _key;
    key.clear();
    char number[16];
    key.append(number, std::to_chars(number, number + sizeof number, static_cast<int>(run.face)).ptr);
    key += ':';
    key.append(number, std::to_chars(number, number + sizeof number, pixelSize).ptr);
    key += run.italic ? "i:" : ":";
    // Face 2 at 24 pixels in italics makes "2:24i:Hi". The text comes last, so colons within it
    // cannot be confused with the separators.
    key += run.text;
    if (auto found = _cache.find(key); found != _cache.end()) {
        // Splicing moves the node itself, so the stored iterator stays valid.
        _uses.splice(_uses.begin(), _uses, found->second.use);
        return &found->second;
    }
    TTF_Font* font = _fonts.Font(run.face, pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontStyle(font, run.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    // The style is state of the font object, so it is put back for the next user.
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    Entry entry;
    // A failed rendering is cached with a null texture, which Draw skips, so it is not retried
    // every frame.
    if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    entry.ascent = TTF_FontAscent(font);
    // Room is made before the new key joins the list, so the new entry cannot be the one evicted.
    while (_cache.size() >= kCacheLimit && !_uses.empty()) {
        auto oldest = _cache.find(_uses.back());
        if (oldest != _cache.end()) {
            if (oldest->second.texture != nullptr) {
                SDL_DestroyTexture(oldest->second.texture);
            }
            _cache.erase(oldest);
        }
        _uses.pop_back();
    }
    // List and map each copy the key, since the buffer is overwritten by the next call.
    _uses.push_front(key);
    entry.use = _uses.begin();
    auto [inserted, added] = _cache.emplace(key, entry);
    (void)added;
    return &inserted->second;
}

void TextRenderer::Draw(const platform::ui::TextLayout& layout, float x, float y, float scale,
                        platform::ui::Color tint, double popSeconds) {
    for (const platform::ui::PlacedRun& run : layout.runs) {
        const int pixelSize = std::clamp(static_cast<int>(std::lround(run.size * scale)), 1, 512);
        const Entry* entry = Texture(run, pixelSize);
        if (entry == nullptr || entry->texture == nullptr) {
            continue;
        }
        const platform::ui::Color color = run.color * tint;
        SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(entry->texture, color.a);
        const float measured = run.width * scale;
        float width = static_cast<float>(entry->width);
        // One pixel of excess is let through as rounding: for a measure of 100, a texture of 101
        // stays and one of 104 is squeezed to 100.
        if (width > measured + 1.0f && measured > 0.0f) {
            width = measured;
        }
        float height = static_cast<float>(entry->height);
        float left = x + run.x * scale;
        float top = y + run.baseline * scale - static_cast<float>(entry->ascent);
        if (run.incr && popSeconds < kPopSeconds) {
            const float t = static_cast<float>(std::max(0.0, popSeconds) / kPopSeconds);
            // The change is fast at first and then slows: 1.6 at the start, 1.15 halfway, 1 at the
            // end.
            const float grow = kPopStart + (1.0f - kPopStart) * (1.0f - (1.0f - t) * (1.0f - t));
            // Half the extra goes to each side, keeping the centre still: 100 wide at 1.6 moves
            // left by 30 and becomes 160. The shifts need the width and height from before they
            // are multiplied.
            left -= width * (grow - 1.0f) * 0.5f;
            top -= height * (grow - 1.0f) * 0.5f;
            width *= grow;
            height *= grow;
        }
        const SDL_FRect target{left, top, width, height};
        SDL_RenderCopyF(_renderer, entry->texture, nullptr, &target);
    }
}

}  // namespace morvale::render
