#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace morvale::render {

// Sprites turned or mirrored, kept turned. The software renderer turns a texture afresh on every
// draw (a scaled copy, a turned copy, then the blend), however often the same sprite is drawn at
// the same angle: a trail's marks, a flying bullet, a mirrored figure. This keeps the turned
// pixels of each texture, size, angle, pivot and flip in a texture of their own, made by the
// renderer's own turning, and draws that with a plain blended copy where the renderer would have
// blended its own: the same pixels, to the bit.
class RotatedSprites {
  public:
    explicit RotatedSprites(SDL_Renderer* renderer);
    ~RotatedSprites();
    RotatedSprites(const RotatedSprites&) = delete;
    RotatedSprites& operator=(const RotatedSprites&) = delete;

    // Draws as SDL_RenderCopyExF(texture, nullptr, &target, angle, &pivot, flip) would with the
    // blend mode BLEND and this tint; false, having drawn nothing, where it cannot (not the
    // software renderer, or a new turn asked while drawing into a texture).
    bool Draw(SDL_Texture* texture, const SDL_FRect& target, double angle, SDL_FPoint pivot,
              SDL_RendererFlip flip, SDL_Color tint);
    // The textures drawn before are gone (the art was rasterised again).
    void Clear();
    // Forgets the turns not drawn for a while.
    void EndFrame();
    size_t kept() const { return _turns.size(); }

    // Where SDL's software renderer lays a texture of this size turned about the pivot, relative
    // to the target's whole-pixel corner.
    static SDL_Rect TurnedPlace(int width, int height, double angle, SDL_FPoint pivot);

  private:
    // What tells one turn from another.
    struct Key {
        SDL_Texture* source;
        int width;
        int height;
        double angle;
        float pivotX;
        float pivotY;
        int flip;
        bool operator==(const Key&) const = default;
    };

    struct Turn {
        Key key;
        SDL_Rect place;
        SDL_Texture* turned;
        uint64_t lastDrawn;
    };

    Turn* Find(const Key& key);
    SDL_Texture* MakeTurn(SDL_Texture* texture, const SDL_FRect& target, double angle, SDL_FPoint pivot,
                          SDL_RendererFlip flip, const SDL_Rect& place);

    SDL_Renderer* _renderer;
    bool _software = false;
    std::vector<Turn> _turns;
    // Turns asked for and not kept, this frame and the one before: a turn is kept when it is asked
    // for again, so that a sprite that turns on every frame (a tumbling stone) costs no more.
    std::vector<Key> _askedNow;
    std::vector<Key> _askedBefore;
    uint64_t _frame = 0;
};

}  // namespace morvale::render
