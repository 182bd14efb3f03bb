#include "render/rotated_sprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvale::render {
namespace {

// Turns not drawn for this many frames are let go; at most this many are kept.
constexpr uint64_t kForgetAfterFrames = 120;
constexpr size_t kMostKept = 512;

void TurnPoint(double sx, double sy, double sine, double cosine, SDL_FPoint pivot, double& dx, double& dy) {
    sx -= pivot.x;
    sy -= pivot.y;
    dx = cosine * sx - sine * sy + pivot.x;
    dy = sine * sx + cosine * sy + pivot.y;
}

}  // namespace

RotatedSprites::RotatedSprites(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

RotatedSprites::~RotatedSprites() {
    Clear();
}

void RotatedSprites::Clear() {
    for (const Turn& turn : _turns) {
        SDL_DestroyTexture(turn.turned);
    }
    _turns.clear();
    _askedNow.clear();
    _askedBefore.clear();
}

void RotatedSprites::EndFrame() {
    ++_frame;
    _askedBefore.swap(_askedNow);
    _askedNow.clear();
    std::erase_if(_turns, [this](const Turn& turn) {
        if (_frame - turn.lastDrawn <= kForgetAfterFrames) {
            return false;
        }
        SDL_DestroyTexture(turn.turned);
        return true;
    });
}

// The bounding box of the turned pixel centres, as SDL's software renderer works it out (its
// rotozoom sizing, angles in degrees clockwise on the screen).
SDL_Rect RotatedSprites::TurnedPlace(int width, int height, double angle, SDL_FPoint pivot) {
    const double radians = angle * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    double x[4];
    double y[4];
    TurnPoint(0.5, 0.5, sine, cosine, pivot, x[0], y[0]);
    TurnPoint(width - 0.5, 0.5, sine, cosine, pivot, x[1], y[1]);
    TurnPoint(0.5, height - 0.5, sine, cosine, pivot, x[2], y[2]);
    TurnPoint(width - 0.5, height - 0.5, sine, cosine, pivot, x[3], y[3]);
    const int minX = static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
    SDL_Rect place{minX, minY, maxX - minX, maxY - minY};
    // Whole quarter turns are sized exactly.
    const int quarters = static_cast<int>(angle / 90);
    if (quarters == angle / 90) {
        if (((quarters % 4 + 4) % 4) % 2 == 1) {
            place.w = height;
            place.h = width;
        } else {
            place.w = width;
            place.h = height;
        }
    }
    return place;
}

RotatedSprites::Turn* RotatedSprites::Find(const Key& key) {
    for (Turn& turn : _turns) {
        if (turn.key == key) {
            return &turn;
        }
    }
    return nullptr;
}

SDL_Texture* RotatedSprites::MakeTurn(SDL_Texture* texture, const SDL_FRect& target, double angle,
                                      SDL_FPoint pivot, SDL_RendererFlip flip, const SDL_Rect& place) {
    // The renderer turns the texture's own pixels where it need not stretch them first, else a
    // stretched copy in ARGB8888: the turned pixels are kept in that format, so that the blend
    // onto the output is the one the renderer would have chosen.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, &format, nullptr, &textureWidth, &textureHeight);
    const bool own = SDL_BITSPERPIXEL(format) == 32 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
                     SDL_ISPIXELFORMAT_ALPHA(format) && static_cast<int>(target.w) == textureWidth &&
                     static_cast<int>(target.h) == textureHeight;
    SDL_Texture* turned =
        SDL_CreateTexture(_renderer, own ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                          SDL_TEXTUREACCESS_TARGET, place.w, place.h);
    if (turned == nullptr) {
        return nullptr;
    }
    if (SDL_SetRenderTarget(_renderer, turned) != 0) {
        SDL_DestroyTexture(turned);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // Copied without blending onto nothing, the renderer leaves exactly its turned pixels (their
    // alpha too), which it would then have blended onto the output.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_FRect at{static_cast<float>(-place.x), static_cast<float>(-place.y), target.w, target.h};
    SDL_RenderCopyExF(_renderer, texture, nullptr, &at, angle, &pivot, flip);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return turned;
}

bool RotatedSprites::Draw(SDL_Texture* texture, const SDL_FRect& target, double angle, SDL_FPoint pivot,
                          SDL_RendererFlip flip, SDL_Color tint) {
    // Without a turn or flip the renderer copies (and stretches) instead.
    if (!_software || (flip == SDL_FLIP_NONE && static_cast<int>(angle / 360) == angle / 360)) {
        return false;
    }
    // The renderer works in the target's whole pixels (cut towards zero).
    const int width = static_cast<int>(target.w);
    const int height = static_cast<int>(target.h);
    if (width <= 0 || height <= 0) {
        return false;
    }
    const Key key{texture, width, height, angle, pivot.x, pivot.y, flip};
    Turn* turn = Find(key);
    if (turn == nullptr) {
        if (std::find(_askedBefore.begin(), _askedBefore.end(), key) == _askedBefore.end()) {
            _askedNow.push_back(key);
            return false;
        }
        const SDL_Rect place = TurnedPlace(width, height, angle, pivot);
        if (SDL_GetRenderTarget(_renderer) != nullptr || place.w <= 0 || place.h <= 0 ||
            _turns.size() >= kMostKept) {
            return false;
        }
        SDL_Texture* turned = MakeTurn(texture, target, angle, pivot, flip, place);
        if (turned == nullptr) {
            return false;
        }
        _turns.push_back({key, place, turned, _frame});
        turn = &_turns.back();
    }
    turn->lastDrawn = _frame;
    SDL_SetTextureBlendMode(turn->turned, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(turn->turned, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(turn->turned, tint.a);
    const SDL_Rect place{static_cast<int>(target.x) + turn->place.x,
                         static_cast<int>(target.y) + turn->place.y, turn->place.w, turn->place.h};
    SDL_RenderCopy(_renderer, turn->turned, nullptr, &place);
    return true;
}

}  // namespace morvale::render
