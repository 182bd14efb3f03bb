#include "render/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "render/embedded_art.h"
#include "render/output_format.h"
#include "render/sprite_store.h"
#include "render/translucent_fill.h"
#include "render/window.h"

namespace morvale::render {
namespace {

using platform::ui::Color;
using platform::ui::Rect;

constexpr float kPi = 3.14159265f;

SDL_Color ToSdl(Color color) {
    return {color.r, color.g, color.b, color.a};
}

SDL_Vertex Vertex(float x, float y, Color color, const Rect& uvRect) {
    SDL_Vertex vertex{};
    vertex.position = {x, y};
    vertex.color = ToSdl(color);
    vertex.tex_coord = {uvRect.width > 0.0f ? (x - uvRect.x) / uvRect.width : 0.0f,
                        uvRect.height > 0.0f ? (y - uvRect.y) / uvRect.height : 0.0f};
    return vertex;
}

// A fan from the centre over the outline (closed), as triangles.
void FillFan(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_FPoint>& outline,
             SDL_FPoint centre, Color color, const Rect& uvRect) {
    if (outline.size() < 2) {
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size() * 3);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        vertices.push_back(Vertex(centre.x, centre.y, color, uvRect));
        vertices.push_back(Vertex(outline[i].x, outline[i].y, color, uvRect));
        vertices.push_back(Vertex(outline[i + 1].x, outline[i + 1].y, color, uvRect));
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// A flat panel: plain rectangles where they can be (the software renderer fills them far faster
// than triangles), fans only for the rounded corners.
// `flat`, if given, is an opaque texture of the colour at least as large as the rectangle: its
// rectangles are then copied from it with the colour's alpha instead of filled with blending,
// which the software renderer does several times faster.
// `corner`, if given, is a quarter disc (see UiRenderer::CornerTexture) drawn into each corner in
// place of a fan of triangles, which the software renderer draws far more slowly.
// `output`, if given with `flat`, is the surface the renderer draws into: the rectangles are then
// laid straight into its pixels, as the copy would lay them but faster (see FillTranslucent).
void FillRounded(SDL_Renderer* renderer, const Rect& rect, float radius, Color color,
                 SDL_Texture* flat = nullptr, SDL_Texture* corner = nullptr, SDL_Surface* output = nullptr) {
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    // An opaque colour is written without blending: in software several times faster.
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool square = radius < 1.0f;
    // Snap the inner edges to whole pixels so that the pieces neither overlap nor leave seams.
    const float left = std::round(rect.x + radius);
    const float right = std::round(rect.xMax() - radius);
    const float top = std::round(rect.y + radius);
    const float bottom = std::round(rect.yMax() - radius);
    // The outer edges too: a renderer that cuts a fractional rectangle short would leave a
    // seam of one pixel between the pieces (seen at interface sizes other than 100 %).
    const float outerLeft = std::round(rect.x);
    const float outerRight = std::round(rect.xMax());
    const float outerTop = std::round(rect.y);
    const float outerBottom = std::round(rect.yMax());
    // A square panel is one piece.
    const SDL_FRect pieces[3] = {square ? SDL_FRect{rect.x, rect.y, rect.width, rect.height}
                                        : SDL_FRect{left, outerTop, right - left, outerBottom - outerTop},
                                 {outerLeft, top, left - outerLeft, bottom - top},
                                 {right, top, outerRight - right, bottom - top}};
    const int pieceCount = square ? 1 : 3;
    if (flat != nullptr) {
        SDL_SetTextureAlphaMod(flat, color.a);
        // Where the renderer would lay the copy: within its clip and the output.
        SDL_Rect bounds{0, 0, 0, 0};
        if (output != nullptr) {
            bounds = {0, 0, output->w, output->h};
            SDL_Rect clip;
            if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
                SDL_RenderGetClipRect(renderer, &clip);
                SDL_IntersectRect(&bounds, &clip, &bounds);
            }
            SDL_RenderFlush(renderer);
        }
        for (const SDL_FRect& piece : std::span(pieces, static_cast<size_t>(pieceCount))) {
            // Whole pixels of the same size on both sides: a plain copy, never a stretch.
            const SDL_Rect target{
                static_cast<int>(std::lround(piece.x)), static_cast<int>(std::lround(piece.y)),
                static_cast<int>(std::lround(piece.x + piece.w)) - static_cast<int>(std::lround(piece.x)),
                static_cast<int>(std::lround(piece.y + piece.h)) - static_cast<int>(std::lround(piece.y))};
            const SDL_Rect source{0, 0, target.w, target.h};
            if (target.w <= 0 || target.h <= 0) {
                continue;
            }
            SDL_Rect shown;
            if (output != nullptr && SDL_IntersectRect(&target, &bounds, &shown) == SDL_FALSE) {
                continue;
            }
            if (output == nullptr || !FillTranslucent(output, shown, color.r, color.g, color.b, color.a)) {
                SDL_RenderCopy(renderer, flat, &source, &target);
            }
        }
    } else {
        SDL_RenderFillRectsF(renderer, pieces, pieceCount);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (square) {
        return;
    }
    if (corner != nullptr) {
        SDL_SetTextureColorMod(corner, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(corner, color.a);
        // The texture's disc centre sits at its bottom-right; flipped for the other corners. In
        // whole pixels that meet the pieces' edges, so that no seam shows between them.
        const int x0 = static_cast<int>(std::lround(rect.x));
        const int y0 = static_cast<int>(std::lround(rect.y));
        const int x1 = static_cast<int>(std::lround(rect.xMax()));
        const int y1 = static_cast<int>(std::lround(rect.yMax()));
        const int l = static_cast<int>(left);
        const int r = std::max(l, static_cast<int>(right));
        const int t = static_cast<int>(top);
        const int b = std::max(t, static_cast<int>(bottom));
        const SDL_Rect squares[4] = {{x0, y0, l - x0, t - y0},
                                     {r, y0, x1 - r, t - y0},
                                     {r, b, x1 - r, y1 - b},
                                     {x0, b, l - x0, y1 - b}};
        const SDL_RendererFlip flips[4] = {
            SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL,
            static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL), SDL_FLIP_VERTICAL};
        for (int i = 0; i < 4; ++i) {
            if (squares[i].w > 0 && squares[i].h > 0) {
                SDL_RenderCopyEx(renderer, corner, nullptr, &squares[i], 0.0, nullptr, flips[i]);
            }
        }
        return;
    }
    const int steps = std::clamp(static_cast<int>(radius / 3.0f), 3, 10);
    const SDL_FPoint corners[4] = {{right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (int corner = 0; corner < 4; ++corner) {
        // Angles clockwise on screen: the top-right corner spans -90..0 degrees.
        const float start = -kPi * 0.5f + static_cast<float>(corner) * kPi * 0.5f;
        std::vector<SDL_FPoint> arc;
        for (int i = 0; i <= steps; ++i) {
            const float angle = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(steps);
            arc.push_back(
                {corners[corner].x + std::cos(angle) * radius, corners[corner].y + std::sin(angle) * radius});
        }
        FillFan(renderer, nullptr, arc, corners[corner], color, rect);
    }
}

// The outline of a radial fill: from the centre's ray at `start` degrees (clockwise from the
// top) over `sweep` degrees, each ray cut at the rectangle's edge.
std::vector<SDL_FPoint> RadialOutline(const Rect& rect, float start, float sweep, bool clockwise) {
    const float cx = rect.x + rect.width * 0.5f;
    const float cy = rect.y + rect.height * 0.5f;
    // Sample every few degrees and at the corners, so the fan keeps the rectangle's corners.
    std::vector<float> offsets;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 4.0f)));
    for (int i = 0; i <= steps; ++i) {
        offsets.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
    }
    const float cornerAngle = std::atan2(rect.width, rect.height) * 180.0f / kPi;
    for (float corner : {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle}) {
        const float offset = std::fmod((clockwise ? corner - start : start - corner) + 720.0f, 360.0f);
        if (offset < sweep) {
            offsets.push_back(offset);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    std::vector<SDL_FPoint> points;
    for (float offset : offsets) {
        const float degrees = start + (clockwise ? offset : -offset);
        const float angle = degrees * kPi / 180.0f;
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        const float tx = std::fabs(dx) > 1e-6f ? rect.width * 0.5f / std::fabs(dx) : 1e9f;
        const float ty = std::fabs(dy) > 1e-6f ? rect.height * 0.5f / std::fabs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        points.push_back({cx + dx * t, cy + dy * t});
    }
    return points;
}

// The tint an interactable element gives the graphic it shows its state on.
Color StateTint(const platform::GameObject& object, const platform::Component& graphic) {
    for (const platform::GameObject* holder = &object; holder != nullptr; holder = holder->parent()) {
        if (const auto* selectable = holder->GetComponent<platform::ui::Selectable>()) {
            if (selectable->targetGraphic.Get() == &graphic) {
                return selectable->stateColor();
            }
        }
        if (holder != &object) {
            break;
        }
    }
    return Color::White();
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, text::FontLibrary& fonts)
    : _renderer(renderer), _text(renderer, fonts) {}

SDL_Texture* UiRenderer::CornerTexture(float radius) {
    const int side = std::clamp(static_cast<int>(std::ceil(radius)), 1, kLargestCorner);
    for (const Corner& corner : _corners) {
        if (corner.side == side) {
            return corner.texture;
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    // White with the disc's coverage of each pixel as its alpha: smooth edges at any size.
    const float r = static_cast<float>(side);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < side; ++x) {
            const float distance =
                std::hypot(r - (static_cast<float>(x) + 0.5f), r - (static_cast<float>(y) + 0.5f));
            const float coverage = std::clamp(r - distance + 0.5f, 0.0f, 1.0f);
            row[x] = SDL_MapRGBA(surface->format, 255, 255, 255,
                                 static_cast<uint8_t>(std::lround(coverage * 255.0f)));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (_corners.size() >= kCornersKept) {
            SDL_DestroyTexture(_corners.front().texture);
            _corners.erase(_corners.begin());
        }
        _corners.push_back({side, texture});
    }
    return texture;
}

UiRenderer::~UiRenderer() {
    for (const Corner& corner : _corners) {
        SDL_DestroyTexture(corner.texture);
    }
    for (const FlatPanel& panel : _flatPanels) {
        SDL_DestroyTexture(panel.texture);
    }
}

SDL_Texture* UiRenderer::FlatTexture(const Rect& rect, Color color) {
    // Only large translucent panels in software gain from it.
    if (color.a == 255 || rect.width * rect.height < kFlatPanelArea) {
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return nullptr;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    const uint32_t rgb = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (const FlatPanel& panel : _flatPanels) {
        if (panel.rgb == rgb && panel.width == width && panel.height == height) {
            return panel.texture;
        }
    }
    // The window's own format, without alpha: copying into it is the software renderer's fast
    // case.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, OutputPixelFormat(_renderer));
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (_flatPanels.size() >= kFlatPanelsKept) {
        SDL_DestroyTexture(_flatPanels.front().texture);
        _flatPanels.erase(_flatPanels.begin());
    }
    _flatPanels.push_back({rgb, width, height, texture});
    return texture;
}

void UiRenderer::AttachTo(Window& window, platform::Engine& engine) {
    _store = std::make_unique<SpriteStore>(_renderer, EmbeddedArtFiles());
    _sprites = [this](const std::string& id) -> SDL_Texture* {
        // Interface art is drawn at about its own size in canvas units: rasterise it at twice the
        // canvas's scale so that icons stay sharp.
        _store->SetScale(platform::SpriteRenderer::kPixelsPerUnit * _scale * 2.0f);
        // A missing id shows the store's marked placeholder, reported once.
        return _store->Get(id).texture;
    };
    window.SetInterfaceDrawer([this, &engine](SDL_Renderer*, const SDL_Rect& playArea) {
        Draw(playArea, engine.clock().unscaledTime());
    });
}

Rect UiRenderer::ToWindow(const Rect& rect) const {
    return {_originX + rect.x * _scale, _originY + rect.y * _scale, rect.width * _scale,
            rect.height * _scale};
}

void UiRenderer::Draw(const SDL_Rect& playArea, double now) {
    std::vector<platform::ui::Canvas*> canvases = platform::ui::Canvas::AllTopmostFirst();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        DrawCanvas(**it, playArea, now);
    }
}

void UiRenderer::DrawCanvas(platform::ui::Canvas& canvas, const SDL_Rect& playArea, double now) {
    canvas.SetScreenSize(static_cast<float>(playArea.w), static_cast<float>(playArea.h));
    canvas.UpdateLayout();
    _scale = canvas.scaleFactor();
    _originX = static_cast<float>(playArea.x);
    _originY = static_cast<float>(playArea.y);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    canvas.Visit([&](platform::GameObject& object, const Rect& rect,
                     const platform::ui::Canvas::Inherited& inherited) {
        if (inherited.alpha <= 0.0f) {
            return;
        }
        const Color fade{255, 255, 255, static_cast<uint8_t>(std::lround(inherited.alpha * 255.0f))};
        SDL_Rect clipRect = playArea;
        if (inherited.clip) {
            const Rect window = ToWindow(*inherited.clip);
            clipRect = {static_cast<int>(std::floor(window.x)), static_cast<int>(std::floor(window.y)),
                        static_cast<int>(std::ceil(window.width)),
                        static_cast<int>(std::ceil(window.height))};
            SDL_IntersectRect(&clipRect, &playArea, &clipRect);
        }
        SDL_RenderSetClipRect(_renderer, &clipRect);
        for (const auto& component : object.components()) {
            if (!component->enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const platform::ui::Image*>(component.get())) {
                DrawImage(*image, rect, StateTint(object, *image) * fade);
            } else if (const auto* label = dynamic_cast<const platform::ui::Label*>(component.get())) {
                const Rect window = ToWindow(rect);
                _text.Draw(label->Layout(), window.x, window.y, _scale, StateTint(object, *label) * fade,
                           now - label->textChangedAt());
            } else if (const auto* toggle = dynamic_cast<const platform::ui::Toggle*>(component.get())) {
                if (toggle->showKnob) {
                    DrawKnob(*toggle, rect, toggle->stateColor() * fade);
                }
            }
        }
    });
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void UiRenderer::DrawImage(const platform::ui::Image& image, const Rect& rect, Color tint) {
    using platform::ui::Image;
    const Color color = image.color * tint;
    if (image.type == Image::Type::Line) {
        DrawLine(image, rect, color);
        return;
    }
    if (color.a == 0 || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    SDL_Texture* texture = image.sprite.empty() || !_sprites ? nullptr : _sprites(image.sprite);
    Rect shown = rect;
    if (texture != nullptr && image.preserveAspect) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        shown = image.AspectRect(rect,
                                 height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f);
    }
    const Rect window = ToWindow(shown);
    if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360) {
        const float sweep = image.RadialSweep();
        if (sweep <= 0.0f) {
            return;
        }
        const SDL_FPoint centre{window.x + window.width * 0.5f, window.y + window.height * 0.5f};
        FillFan(_renderer, texture, RadialOutline(window, image.RadialStart(), sweep, image.fillClockwise),
                centre, color, window);
        return;
    }
    const Rect filled = ToWindow(image.FilledRect(shown));
    if (filled.width <= 0.0f || filled.height <= 0.0f) {
        return;
    }
    if (texture != nullptr) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The shown share of the sprite matches the shown share of the rectangle.
        const SDL_Rect source{
            static_cast<int>(std::lround((filled.x - window.x) / window.width * width)),
            static_cast<int>(std::lround((filled.y - window.y) / window.height * height)),
            std::max(1, static_cast<int>(std::lround(filled.width / window.width * width))),
            std::max(1, static_cast<int>(std::lround(filled.height / window.height * height)))};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const SDL_FRect target{filled.x, filled.y, filled.width, filled.height};
        SDL_RenderCopyF(_renderer, texture, &source, &target);
        return;
    }
    const float radius = image.cornerRadius * _scale;
    SDL_Texture* flat = FlatTexture(filled, color);
    // Laid straight into the output's pixels where they are of the flat texture's format, as SDL's
    // copy would lay them.
    SDL_Surface* output =
        flat != nullptr ? (_output != nullptr ? _output : OutputSurface(_renderer)) : nullptr;
    if (output != nullptr && output->format->format != OutputPixelFormat(_renderer)) {
        output = nullptr;
    }
    FillRounded(_renderer, filled, radius, color, flat, radius >= 1.0f ? CornerTexture(radius) : nullptr,
                output);
}

void UiRenderer::DrawLine(const platform::ui::Image& image, const Rect& rect, Color color) {
    const Rect window = ToWindow(rect);
    if (color.a == 0 || (window.width <= 0.0f && window.height <= 0.0f)) {
        return;
    }
    const SDL_FPoint from{window.x, image.lineRising ? window.yMax() : window.y};
    const SDL_FPoint to{window.xMax(), image.lineRising ? window.y : window.yMax()};
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) {
        return;
    }
    // A quad along the stroke, half its width to either side.
    const float half = std::max(0.5f, image.lineWidth * _scale * 0.5f);
    const float nx = -dy / length * half;
    const float ny = dx / length * half;
    const Rect none{};
    const SDL_Vertex quad[6] = {
        Vertex(from.x + nx, from.y + ny, color, none), Vertex(to.x + nx, to.y + ny, color, none),
        Vertex(to.x - nx, to.y - ny, color, none),     Vertex(from.x + nx, from.y + ny, color, none),
        Vertex(to.x - nx, to.y - ny, color, none),     Vertex(from.x - nx, from.y - ny, color, none)};
    SDL_RenderGeometry(_renderer, nullptr, quad, 6, nullptr, 0);
}

void UiRenderer::DrawKnob(const platform::ui::Toggle& toggle, const Rect& rect, Color tint) {
    const Rect window = ToWindow(rect);
    const float diameter = std::min(window.height, window.width * 0.5f) * 0.8f;
    const float margin = (window.height - diameter) * 0.5f;
    const float x = toggle.isOn() ? window.xMax() - margin - diameter : window.x + margin;
    const Rect knob{x, window.y + margin, diameter, diameter};
    FillRounded(_renderer, knob, diameter * 0.5f, Color{234, 242, 245, 255} * tint, nullptr,
                diameter >= 2.0f ? CornerTexture(diameter * 0.5f) : nullptr);
}

}  // namespace morvale::render
