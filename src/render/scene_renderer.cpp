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

constexpr int kCircleSegments = 48;

SDL_Color ToSdl(platform::ui::Color color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteStore& sprites) : _renderer(renderer), _sprites(sprites) {}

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
            float y = object->position().y;
            if (auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(component.get())) {
                if (!sprite->sprite.empty() && sprite->color.a > 0) {
                    _items.push_back({Item::Kind::Sprite, sprite->sortingOrder, y, _items.size(), sprite});
                }
            } else if (auto* bar = dynamic_cast<const platform::WorldBar*>(component.get())) {
                _items.push_back({Item::Kind::Bar, bar->sortingOrder, y, _items.size(), bar});
            } else if (auto* circle = dynamic_cast<const platform::WorldCircle*>(component.get())) {
                _items.push_back({Item::Kind::Circle, circle->sortingOrder, y, _items.size(), circle});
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
    const SpriteStore::Sprite& sprite = _sprites.Get(renderer.sprite);
    if (sprite.texture == nullptr) {
        return;
    }
    platform::GameObject* object = renderer.gameObject();
    platform::Vector3 scale = object->lossyScale();
    bool sized = renderer.size.x > 0.0f && renderer.size.y > 0.0f;
    float worldWidth = (sized ? renderer.size.x : sprite.width) * std::abs(scale.x);
    float worldHeight = (sized ? renderer.size.y : sprite.height) * std::abs(scale.y);
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    float w = worldWidth * pixelsPerUnit;
    float h = worldHeight * pixelsPerUnit;
    platform::Vector3 centre = camera.WorldToScreenPoint(object->position());
    float reach = 0.5f * std::max(w, h) * 1.42f;
    if (centre.x + reach < 0.0f || centre.x - reach > static_cast<float>(playArea.w) || centre.y + reach < 0.0f ||
        centre.y - reach > static_cast<float>(playArea.h)) {
        return;
    }
    SDL_FRect target{static_cast<float>(playArea.x) + centre.x - 0.5f * w,
                     static_cast<float>(playArea.y) + centre.y - 0.5f * h, w, h};
    // A negative scale mirrors, like a flip.
    bool flipX = renderer.flipX != (scale.x < 0.0f);
    bool flipY = renderer.flipY != (scale.y < 0.0f);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Color tint = ToSdl(renderer.color);
    SDL_SetTextureColorMod(sprite.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sprite.texture, tint.a);
    // The world turns anticlockwise, the screen's y grows downwards: SDL turns clockwise.
    double angle = -static_cast<double>(object->rotationZ());
    SDL_RenderCopyExF(_renderer, sprite.texture, nullptr, &target, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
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
    SDL_Color backColor = ToSdl(bar.backColor);
    SDL_SetRenderDrawColor(_renderer, backColor.r, backColor.g, backColor.b, backColor.a);
    SDL_RenderFillRectF(_renderer, &back);
    // The fill sits inside a one-pixel frame of the back.
    float inset = h >= 4.0f ? 1.0f : 0.0f;
    float fill = std::clamp(bar.fillAmount, 0.0f, 1.0f);
    SDL_FRect front{back.x + inset, back.y + inset, (w - 2.0f * inset) * fill, h - 2.0f * inset};
    if (front.w > 0.0f) {
        SDL_Color fillColor = ToSdl(bar.fillColor);
        SDL_SetRenderDrawColor(_renderer, fillColor.r, fillColor.g, fillColor.b, fillColor.a);
        SDL_RenderFillRectF(_renderer, &front);
    }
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
        cx - radius > static_cast<float>(playArea.x + playArea.w) || cy + radius < static_cast<float>(playArea.y) ||
        cy - radius > static_cast<float>(playArea.y + playArea.h)) {
        return;
    }
    SDL_Color fill = ToSdl(circle.fillColor);
    SDL_Color rimColor = ToSdl(circle.rimColor);
    float inner = std::max(radius - rim, 0.0f);
    _vertices.clear();
    _indices.clear();
    // Vertex 0 is the centre; then pairs of (inner, outer) points around the rim.
    _vertices.push_back({{cx, cy}, fill, {0.0f, 0.0f}});
    for (int i = 0; i <= kCircleSegments; ++i) {
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        float c = std::cos(angle);
        float s = std::sin(angle);
        _vertices.push_back({{cx + c * inner, cy + s * inner}, fill, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * inner, cy + s * inner}, rimColor, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * radius, cy + s * radius}, rimColor, {0.0f, 0.0f}});
    }
    for (int i = 0; i < kCircleSegments; ++i) {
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
        SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
    }
}

}  // namespace morvale::render
