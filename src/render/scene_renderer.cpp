#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "render/sprite_store.h"

namespace morvale::render {
namespace {

// Ring pieces about this many pixels long: the software renderer tests every pixel of a
// triangle's bounding box, so long thin pieces cost far more than their area.
constexpr float kRingPieceLength = 12.0f;
constexpr int kFewestRingPieces = 24;
constexpr int kMostRingPieces = 720;

SDL_Color ToSdl(platform::ui::Color color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteStore& sprites)
    : _renderer(renderer), _sprites(sprites) {}

void SceneRenderer::Collect(platform::Engine& engine) {
    _items.clear();
    // One walk over the objects in creation order, so that ties keep that order.
    for (const auto& object : engine.objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            if (auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(component.get())) {
                if (!sprite->sprite.empty() && sprite->color.a > 0) {
                    _items.push_back({Item::Kind::Sprite, sprite->sortingOrder, object->position().y,
                                      _items.size(), sprite});
                }
            } else if (auto* bar = dynamic_cast<const platform::WorldBar*>(component.get())) {
                _items.push_back(
                    {Item::Kind::Bar, bar->sortingOrder, object->position().y, _items.size(), bar});
            } else if (auto* circle = dynamic_cast<const platform::WorldCircle*>(component.get())) {
                _items.push_back(
                    {Item::Kind::Circle, circle->sortingOrder, object->position().y, _items.size(), circle});
            }
        }
    }
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.y != b.y) {
            return a.y > b.y;
        }
        return a.index < b.index;
    });
}

void SceneRenderer::Draw(platform::Engine& engine, platform::Camera& camera, const SDL_Rect& playArea) {
    camera.SetPixelSize(playArea.w, playArea.h);
    _sprites.SetScale(1.0f / camera.unitsPerPixel());
    Collect(engine);
    _drawn = 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (const Item& item : _items) {
        switch (item.kind) {
            case Item::Kind::Sprite:
                DrawSprite(item, camera, playArea);
                break;
            case Item::Kind::Bar:
                DrawBar(item, camera, playArea);
                break;
            case Item::Kind::Circle:
                DrawCircle(item, camera, playArea);
                break;
        }
    }
}

void SceneRenderer::DrawSprite(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
    const auto& renderer = static_cast<const platform::SpriteRenderer&>(*item.component);
    platform::GameObject* object = renderer.gameObject();
    platform::Vector3 scale = object->lossyScale();
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    bool sized = renderer.size.x > 0.0f && renderer.size.y > 0.0f;
    // A sprite of a size of its own that is not scaled (a strip of ground) gets a texture of
    // exactly its size; scaled ones (tweens) stretch the art's texture.
    bool exact = sized && std::abs(scale.x) == 1.0f && std::abs(scale.y) == 1.0f;
    const SpriteStore::Sprite& sprite =
        exact ? _sprites.Get(renderer.sprite, static_cast<int>(std::lround(renderer.size.x * pixelsPerUnit)),
                             static_cast<int>(std::lround(renderer.size.y * pixelsPerUnit)))
              : _sprites.Get(renderer.sprite);
    if (sprite.texture == nullptr) {
        return;
    }
    float worldWidth = (sized ? renderer.size.x : sprite.width) * std::abs(scale.x);
    float worldHeight = (sized ? renderer.size.y : sprite.height) * std::abs(scale.y);
    float w = worldWidth * pixelsPerUnit;
    float h = worldHeight * pixelsPerUnit;
    platform::Vector3 centre = camera.WorldToScreenPoint(object->position());
    float reach = 0.5f * std::max(w, h) * 1.42f;
    if (centre.x + reach < 0.0f || centre.x - reach > static_cast<float>(playArea.w) ||
        centre.y + reach < 0.0f || centre.y - reach > static_cast<float>(playArea.h)) {
        return;
    }
    // A negative scale mirrors, like a flip.
    bool flipX = renderer.flipX != (scale.x < 0.0f);
    bool flipY = renderer.flipY != (scale.y < 0.0f);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Color tint = ToSdl(renderer.color);
    SDL_SetTextureColorMod(sprite.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sprite.texture, tint.a);
    SDL_SetTextureBlendMode(sprite.texture,
                            sprite.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The world turns anticlockwise, the screen's y grows downwards: SDL turns clockwise.
    double angle = -static_cast<double>(object->rotationZ());
    float left = static_cast<float>(playArea.x) + centre.x - 0.5f * w;
    float topEdge = static_cast<float>(playArea.y) + centre.y - 0.5f * h;
    // The texture holds only the visible part of the picture; a flip mirrors where it sits.
    float partX = flipX ? 1.0f - sprite.trimX - sprite.trimWidth : sprite.trimX;
    float partY = flipY ? 1.0f - sprite.trimY - sprite.trimHeight : sprite.trimY;
    SDL_FRect target{left + w * partX, topEdge + h * partY, w * sprite.trimWidth, h * sprite.trimHeight};
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    if (angle == 0.0 && flip == 0 && std::abs(target.w - static_cast<float>(textureWidth)) < 1.0f &&
        std::abs(target.h - static_cast<float>(textureHeight)) < 1.0f) {
        // Drawn at the size it was rasterised for: a plain copy, the fast path of every renderer.
        SDL_Rect exact{static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)),
                       textureWidth, textureHeight};
        SDL_RenderCopy(_renderer, sprite.texture, nullptr, &exact);
    } else {
        // Turned about the centre of the whole picture.
        SDL_FPoint pivot{left + 0.5f * w - target.x, topEdge + 0.5f * h - target.y};
        SDL_RenderCopyExF(_renderer, sprite.texture, nullptr, &target, angle, &pivot,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++_drawn;
}

void SceneRenderer::DrawBar(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
    const auto& bar = static_cast<const platform::WorldBar&>(*item.component);
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    platform::Vector3 scale = bar.gameObject()->lossyScale();
    float w = bar.size.x * std::abs(scale.x) * pixelsPerUnit;
    float h = std::max(bar.size.y * std::abs(scale.y) * pixelsPerUnit, 2.0f);
    platform::Vector3 centre = camera.WorldToScreenPoint(bar.gameObject()->position());
    SDL_FRect back{static_cast<float>(playArea.x) + centre.x - 0.5f * w,
                   static_cast<float>(playArea.y) + centre.y - 0.5f * h, w, h};
    if (back.x + w < static_cast<float>(playArea.x) || back.x > static_cast<float>(playArea.x + playArea.w) ||
        back.y + h < static_cast<float>(playArea.y) || back.y > static_cast<float>(playArea.y + playArea.h)) {
        return;
    }
    // Opaque colours are written without blending, which in software is far faster.
    auto fillRect = [this](platform::ui::Color color, const SDL_FRect& rect) {
        SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &rect);
    };
    fillRect(bar.backColor, back);
    // The fill sits inside a one-pixel frame of the back.
    float inset = h >= 4.0f ? 1.0f : 0.0f;
    float fill = std::clamp(bar.fillAmount, 0.0f, 1.0f);
    SDL_FRect front{back.x + inset, back.y + inset, (w - 2.0f * inset) * fill, h - 2.0f * inset};
    if (front.w > 0.0f) {
        fillRect(bar.fillColor, front);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawCircle(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
    const auto& circle = static_cast<const platform::WorldCircle&>(*item.component);
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    float radius = circle.radius * pixelsPerUnit;
    float rim = std::max(circle.rimWidth * pixelsPerUnit, 1.0f);
    platform::Vector3 centre = camera.WorldToScreenPoint(circle.gameObject()->position());
    float cx = static_cast<float>(playArea.x) + centre.x;
    float cy = static_cast<float>(playArea.y) + centre.y;
    if (radius <= 0.0f || cx + radius < static_cast<float>(playArea.x) ||
        cx - radius > static_cast<float>(playArea.x + playArea.w) ||
        cy + radius < static_cast<float>(playArea.y) ||
        cy - radius > static_cast<float>(playArea.y + playArea.h)) {
        return;
    }
    const float share = std::clamp(circle.fillAmount, 0.0f, 1.0f);
    if (share <= 0.0f) {
        return;
    }
    SDL_Color fill = ToSdl(circle.fillColor);
    SDL_Color rimColor = ToSdl(circle.rimColor);
    float inner = std::max(radius - rim, 0.0f);
    int pieces =
        std::clamp(static_cast<int>(2.0f * std::numbers::pi_v<float> * radius * share / kRingPieceLength),
                   kFewestRingPieces, kMostRingPieces);
    // From the top, clockwise on the screen (y grows downwards).
    const float start = -0.5f * std::numbers::pi_v<float>;
    const float sweep = 2.0f * std::numbers::pi_v<float> * share;
    _vertices.clear();
    _indices.clear();
    // Vertex 0 is the centre; then pairs of (inner, outer) points around the rim.
    _vertices.push_back({{cx, cy}, fill, {0.0f, 0.0f}});
    for (int i = 0; i <= pieces; ++i) {
        float angle = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float c = std::cos(angle);
        float s = std::sin(angle);
        _vertices.push_back({{cx + c * inner, cy + s * inner}, fill, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * inner, cy + s * inner}, rimColor, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * radius, cy + s * radius}, rimColor, {0.0f, 0.0f}});
    }
    for (int i = 0; i < pieces; ++i) {
        int a = 1 + i * 3;
        int b = a + 3;
        if (fill.a > 0) {
            _indices.insert(_indices.end(), {0, a, b});
        }
        if (rimColor.a > 0) {
            _indices.insert(_indices.end(), {a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});
        }
    }
    if (!_indices.empty()) {
        // Opaque colours need no blending, which in software is far faster.
        bool opaque = (fill.a == 0 || fill.a == 255) && (rimColor.a == 0 || rimColor.a == 255);
        SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace morvale::render
