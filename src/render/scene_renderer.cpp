/*
 * Paints one frame of the world's sprites, bars and circles through an SDL renderer. Draw gathers
 * the live components, sorts them back to front, turns those in view into Drawing records in
 * pixels, then executes the records in that order. Because a record holds plain values, this
 * frame's list can be compared with the last one's and with what the layer holds. Leading records
 * that have stayed equal for long enough are kept painted, ground included, in the layer texture,
 * so a frame copies that and executes just the rest. SetGround has to be called before Draw for a
 * ground or a layer to be used at all.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "render/opaque_fill.h"
#include "render/output_format.h"
#include "render/sprite_blend.h"
#include "render/sprite_store.h"

namespace morvale::render {
namespace {

// Ring pieces about this many pixels long: the software renderer tests every pixel of a
// triangle's bounding box, so long thin pieces cost far more than their area.
constexpr float kRingPieceLength = 12.0f;
// Lower bound of the piece count, also for partly filled rings. A full ring of radius 20 is about
// 126 pixels round, which gives 10 pieces and is raised to 24.
constexpr int kFewestRingPieces = 24;
// A full ring reaches this bound at a radius of about 1375 pixels. It limits one circle to 1 + 3 *
// 721 = 2164 vertices.
constexpr int kMostRingPieces = 720;
// Frames a drawing stays the same before the scene's layer takes it.
constexpr uint32_t kSettledFrames = 30;

SDL_Color ToSdl(platform::ui::Color color) {
    return {color.r, color.g, color.b, color.a};
}

bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// UseLayer relies on this both to age drawings and to decide whether the layer still holds. The
// floats are compared exactly, so a move by a fraction of a pixel counts as a change. A new field
// that alters the pixels must be added here, or the layer would go on showing the old look.
bool SceneRenderer::Drawing::operator==(const Drawing& other) const {
    return kind == other.kind && texture == other.texture && x == other.x && y == other.y && w == other.w &&
           h == other.h && a == other.a && b == other.b && angle == other.angle && flip == other.flip &&
           plain == other.plain && opaque == other.opaque && plainX == other.plainX &&
           plainY == other.plainY && plainW == other.plainW && plainH == other.plainH &&
           Same(colour, other.colour) && Same(colour2, other.colour2);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteStore& sprites)
    : _renderer(renderer), _sprites(sprites), _turns(renderer), _turnsGeneration(sprites.generation()) {
    // Copying a layer is what pays in software; a graphics card draws the scene faster itself.
    SDL_RendererInfo info;
    // The order of the tests matters: info is filled in only when SDL_GetRendererInfo succeeds,
    // and the && keeps its flags from being read otherwise.
    _layerAllowed = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                    SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

// The renderer has to outlive this object, since destroying a renderer frees its textures too.
// SDL_FreeSurface accepts null, so the surface needs no test.
SceneRenderer::~SceneRenderer() {
    if (_layer.texture != nullptr) {
        SDL_DestroyTexture(_layer.texture);
    }
    SDL_FreeSurface(_layer.pixels);
}

// The layer's pixels contain the ground and are stored in the output's format, so a change of
// either makes them useless. Calling this with the same values leaves the layer valid. The texture
// itself stays, and PrepareLayerTexture decides whether it can be used again.
void SceneRenderer::SetGround(SDL_Color ground, uint32_t outputFormat) {
    if (!_ground || !Same(*_ground, ground) || outputFormat != _outputFormat) {
        _layer.valid = false;
    }
    _ground = ground;
    _outputFormat = outputFormat;
}

// Rebuilds _items in drawing order. The items hold plain pointers to the components, so they must
// be used before the engine's objects change; Draw plans them straight after.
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
                // A sprite without a name or with zero alpha would leave no mark, so it takes up
                // no item.
                if (!sprite->sprite.empty() && sprite->color.a > 0) {
                    // The size before the push is the item's own index, which the sort uses to
                    // settle ties.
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
    // std::sort does not keep equal elements in order, so the comparison ends with the unique
    // index. Without it, overlapping objects with the same order and height could swap places
    // between frames and flicker.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.y != b.y) {
            // The greater y is drawn first. Of two sprites of the same order at y 5 and y 3, the
            // one at 3 is painted later and covers the other.
            return a.y > b.y;
        }
        return a.index < b.index;
    });
}

// The order of the steps is fixed: the camera's pixel size and the sprite scale are set before
// planning, and all planning is done before painting, because UseLayer needs the whole list.
void SceneRenderer::Draw(platform::Engine& engine, platform::Camera& camera, const SDL_Rect& playArea) {
    camera.SetPixelSize(playArea.w, playArea.h);
    // The scale is pixels per world unit: 0.02 units per pixel gives 50.
    _sprites.SetScale(1.0f / camera.unitsPerPixel());
    // Kept turns are found by texture pointer. Once the store has made its textures anew, an old
    // pointer is dangling and its address may come back for other art, so the turns are dropped
    // before anything is drawn.
    if (_sprites.generation() != _turnsGeneration) {
        _turns.Clear();
        _turnsGeneration = _sprites.generation();
    }
    Collect(engine);
    _drawings.clear();
    for (const Item& item : _items) {
        switch (item.kind) {
            case Item::Kind::Sprite:
                PlanSprite(item, camera, playArea);
                break;
            case Item::Kind::Bar:
                PlanBar(item, camera, playArea);
                break;
            case Item::Kind::Circle:
                PlanCircle(item, camera, playArea);
                break;
        }
    }
    // Counts sprites that passed the view test, including those that come from the layer; bars and
    // circles are left out.
    _drawn =
        static_cast<int32_t>(std::count_if(_drawings.begin(), _drawings.end(), [](const Drawing& drawing) {
            return drawing.kind == Item::Kind::Sprite;
        }));
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    size_t from = 0;
    if (_ground) {
        // The result is the number of leading drawings already on the output, with the ground
        // under them. Zero means that nothing was copied, so the ground must be painted here.
        from = UseLayer(playArea);
        if (from == 0) {
            PaintGround(playArea);
        }
    }
    _layered = static_cast<int32_t>(from);
    for (size_t i = from; i < _drawings.size(); ++i) {
        Execute(_drawings[i]);
    }
    // This frame's list becomes the one the next frame is compared with. The swap hands the older
    // list back to _drawings, whose memory is used again after the clear.
    _previous.swap(_drawings);
    _turns.EndFrame();
}

// Blending is off so that the ground replaces what was there, whatever its alpha. BLEND is set
// again afterwards as the state the other drawing code starts from. The fill goes to the current
// target, be it the output or the layer.
void SceneRenderer::PaintGround(const SDL_Rect& playArea) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, _ground->r, _ground->g, _ground->b, _ground->a);
    SDL_RenderFillRect(_renderer, &playArea);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Brings the layer up to date, copies it to the output and returns how many leading drawings it
// covers, or 0 when it was not used. Only a leading run can be taken, because later drawings lie
// on top of earlier ones: a changing drawing at index 5 leaves at most 0 to 4 for the layer.
size_t SceneRenderer::UseLayer(const SDL_Rect& playArea) {
    // What has not changed for a while is likely to stay: it is what the layer takes. Something
    // that stops only now and then (a flowing trail) stays out of it, so that the layer is not
    // made again every other frame.
    _ages.resize(_drawings.size());
    // Ages belong to positions in the list, not to objects. A drawing inserted at index 2 shifts
    // those behind it, so they normally compare unequal and start again from 0.
    for (size_t i = 0; i < _drawings.size(); ++i) {
        const bool same = i < _previous.size() && _drawings[i] == _previous[i];
        // The cap keeps the count from growing for ever; a drawing is settled once its age equals
        // kSettledFrames.
        _ages[i] = same ? std::min(_ages[i] + 1, kSettledFrames) : 0;
    }
    // Length of the leading settled run: ages 30, 30, 30, 4, 30 give 3, and the last 30 does not
    // count. If all are settled, find_if returns the end and the whole list is taken.
    const size_t stable = static_cast<size_t>(
        std::find_if(_ages.begin(), _ages.end(), [](uint32_t age) { return age < kSettledFrames; }) -
        _ages.begin());
    // With a texture as the target the layer is left alone, because DrawIntoLayer ends by setting
    // the target back to the output and would take the caller's target away.
    if (!_layerAllowed || SDL_GetRenderTarget(_renderer) != nullptr) {
        return 0;
    }
    // The layer is drawn with the output's clip, which decides its pixels as much as the drawings.
    SDL_Rect clip{};
    if (SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) {
        SDL_RenderGetClipRect(_renderer, &clip);
    } else {
        SDL_GetRendererOutputSize(_renderer, &clip.w, &clip.h);
    }
    const size_t kept = _layer.drawings.size();
    // The layer holds while its drawings are still the first ones of this frame's list. The size
    // test must stand before std::equal, which would otherwise read past the end of a shorter
    // list.
    const bool holds = _layer.valid && Same(_layer.area, playArea) && Same(_layer.clip, clip) &&
                       _layer.generation == _sprites.generation() && kept <= _drawings.size() &&
                       std::equal(_layer.drawings.begin(), _layer.drawings.end(), _drawings.begin());
    if (!holds) {
        _layer.valid = false;
        _layer.drawings.clear();
        // A new layer starts only with settled drawings, so while the first drawing keeps changing
        // the scene is painted directly.
        if (stable == 0 || !PrepareLayerTexture()) {
            return 0;
        }
        _layer.area = playArea;
        _layer.clip = clip;
        _layer.generation = _sprites.generation();
        DrawIntoLayer(0, stable, playArea);
    } else if (stable > kept) {
        // Drawings that settled later are painted over the existing layer. With 40 kept and 55
        // stable, only 40 to 54 are drawn.
        DrawIntoLayer(kept, stable, playArea);
    }
    // DrawIntoLayer clears this flag when the texture cannot be made the target.
    if (!_layer.valid) {
        return 0;
    }
    // The layer's pixels where the scene may draw: a plain copy onto the output.
    SDL_Rect shown;
    // When the play area and the clip do not overlap there is nothing to show, and the copy is
    // skipped. Source and destination are the same rectangle because the layer uses the output's
    // coordinates.
    if (SDL_IntersectRect(&playArea, &clip, &shown) == SDL_TRUE && !CopyLayerStraight(shown)) {
        SDL_RenderCopy(_renderer, _layer.texture, &shown, &shown);
    }
    return _layer.drawings.size();
}

// Makes sure that the layer's texture has the output's size and format. On false the scene is
// drawn without a layer.
bool SceneRenderer::PrepareLayerTexture() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // The layer stands for the whole output: it is drawn with the output's own coordinates.
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    // With a shifted or smaller viewport, the same coordinates would fall on different pixels in
    // the layer and on the output.
    if (width <= 0 || height <= 0 || !Same(viewport, SDL_Rect{0, 0, width, height})) {
        return false;
    }
    if (_layer.texture != nullptr) {
        Uint32 format = 0;
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_QueryTexture(_layer.texture, &format, nullptr, &textureWidth, &textureHeight);
        if (format == _outputFormat && textureWidth == width && textureHeight == height) {
            return true;
        }
        SDL_DestroyTexture(_layer.texture);
    }
    // The result replaces the old pointer even on failure, so _layer.texture is either usable or
    // null and never points at the texture destroyed above.
    _layer.texture = SDL_CreateTexture(_renderer, _outputFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (_layer.texture == nullptr) {
        return false;
    }
    // The copy must replace the output's pixels; blending would mix in what is left there from
    // before.
    SDL_SetTextureBlendMode(_layer.texture, SDL_BLENDMODE_NONE);
    return true;
}

// Paints the drawings from "from" up to, but not including, "to" into the layer's texture. "from"
// must equal the number of drawings the layer already holds, so that its list keeps matching its
// pixels.
void SceneRenderer::DrawIntoLayer(size_t from, size_t to, const SDL_Rect& playArea) {
    SDL_Rect clip;
    // This must be asked before the target changes, since StraightOutput returns null while a
    // texture is the target. The clip it fills in is not used here.
    const bool straight = StraightOutput(clip) != nullptr;
    if (SDL_SetRenderTarget(_renderer, _layer.texture) != 0) {
        _layer.valid = false;
        _layer.drawings.clear();
        return;
    }
    // Drawn as onto the output: with its clip, from the same state.
    SDL_RenderSetClipRect(_renderer, &_layer.clip);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Only a new layer gets the ground; painting it when extending would wipe out the drawings
    // already there.
    if (from == 0) {
        PaintGround(playArea);
    }
    for (size_t i = from; i < to; ++i) {
        // While the texture is the target, StraightOutput returns null, so Execute goes through
        // the renderer and does not write into the output's surface.
        Execute(_drawings[i]);
        _layer.drawings.push_back(_drawings[i]);
    }
    // SDL_RenderReadPixels reads from the current target, so this has to come before the target is
    // set back.
    CopyLayerPixels(straight);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _layer.valid = true;
}

// Keeps a copy of the layer in ordinary memory for CopyLayerStraight, or drops it when the output
// cannot be written directly. Without the copy, UseLayer falls back on SDL_RenderCopy.
void SceneRenderer::CopyLayerPixels(bool straight) {
    // Only worth its memory where the scene draws straight into the output.
    if (!straight) {
        SDL_FreeSurface(_layer.pixels);
        _layer.pixels = nullptr;
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(_layer.texture, nullptr, nullptr, &width, &height);
    // The surface is kept while size and format still match, so extending the layer does not
    // allocate again.
    if (_layer.pixels == nullptr || _layer.pixels->w != width || _layer.pixels->h != height ||
        _layer.pixels->format->format != _outputFormat) {
        SDL_FreeSurface(_layer.pixels);
        _layer.pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, _outputFormat);
    }
    if (_layer.pixels != nullptr && SDL_RenderReadPixels(_renderer, nullptr, _outputFormat,
                                                         _layer.pixels->pixels, _layer.pixels->pitch) != 0) {
        // After a failed read the contents cannot be relied on, and a null surface sends UseLayer
        // to the texture copy.
        SDL_FreeSurface(_layer.pixels);
        _layer.pixels = nullptr;
    }
}

// Copies the given part of the layer into the output's surface. False means that nothing was
// copied and the caller has to use the renderer.
bool SceneRenderer::CopyLayerStraight(const SDL_Rect& shown) {
    if (_layer.pixels == nullptr) {
        return false;
    }
    SDL_Rect clip;
    SDL_Surface* output = StraightOutput(clip);
    const SDL_Rect bounds{0, 0, _layer.pixels->w, _layer.pixels->h};
    SDL_Rect copied;
    // The null test comes first because the other tests read the surface. Equal size and format
    // are what allow raw bytes to be copied between the same coordinates, and cutting to the
    // bounds keeps the rows inside both surfaces.
    if (output == nullptr || output->w != _layer.pixels->w || output->h != _layer.pixels->h ||
        output->format->format != _layer.pixels->format->format ||
        SDL_IntersectRect(&shown, &bounds, &copied) == SDL_FALSE) {
        return false;
    }
    const bool locked = SDL_MUSTLOCK(output) && SDL_LockSurface(output) == 0;
    if (SDL_MUSTLOCK(output) && !locked) {
        return false;
    }
    // Pixels take 4 bytes, in line with the 32-bit surface made in CopyLayerPixels: 800 pixels are
    // 3200 bytes.
    const auto rowBytes = static_cast<size_t>(copied.w) * 4;
    // Rows are copied one at a time because each surface has its own pitch, which may exceed the
    // width in bytes. With a pitch of 3200, the pixel at x 10, y 2 starts at byte 2 * 3200 + 40 =
    // 6440.
    for (int y = copied.y; y < copied.y + copied.h; ++y) {
        std::memcpy(
            static_cast<uint8_t*>(output->pixels) + y * output->pitch + copied.x * 4,
            static_cast<const uint8_t*>(_layer.pixels->pixels) + y * _layer.pixels->pitch + copied.x * 4,
            rowBytes);
    }
    if (locked) {
        SDL_UnlockSurface(output);
    }
    return true;
}

// Adds one Drawing for a sprite, or none when it has no texture or lies out of view. It chooses
// between a plain copy at whole pixels and a scaled, turned or flipped one.
void SceneRenderer::PlanSprite(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
    const auto& renderer = static_cast<const platform::SpriteRenderer&>(*item.component);
    platform::GameObject* object = renderer.gameObject();
    platform::Vector3 scale = object->lossyScale();
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    // Both sides must be positive for the component's own size to count; otherwise the art's size
    // is used.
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
    // The sign of the scale is left out here, as it only decides the mirroring below.
    float worldWidth = (sized ? renderer.size.x : sprite.width) * std::abs(scale.x);
    float worldHeight = (sized ? renderer.size.y : sprite.height) * std::abs(scale.y);
    float w = worldWidth * pixelsPerUnit;
    float h = worldHeight * pixelsPerUnit;
    platform::Vector3 centre = camera.WorldToScreenPoint(object->position());
    // Half the diagonal of a square on the longer side, 1.42 being just above the root of 2, so it
    // covers the sprite at any angle. A 100 by 40 sprite gets 71, while its real half diagonal is
    // about 54.
    float reach = 0.5f * std::max(w, h) * 1.42f;
    // The centre is still relative to the play area's corner here, so it is tested against 0 and
    // the area's size; the corner is added further down.
    if (centre.x + reach < 0.0f || centre.x - reach > static_cast<float>(playArea.w) ||
        centre.y + reach < 0.0f || centre.y - reach > static_cast<float>(playArea.h)) {
        return;
    }
    Drawing drawing;
    drawing.kind = Item::Kind::Sprite;
    drawing.texture = sprite.texture;
    drawing.picture = sprite.picture.get();
    drawing.opaque = sprite.opaque;
    // A negative scale mirrors, like a flip.
    bool flipX = renderer.flipX != (scale.x < 0.0f);
    // The inequality works as an exclusive or: a flipped sprite with a negative scale is mirrored
    // twice and so stands upright again.
    bool flipY = renderer.flipY != (scale.y < 0.0f);
    drawing.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    drawing.colour = ToSdl(renderer.color);
    // The world turns anticlockwise, the screen's y grows downwards: SDL turns clockwise.
    drawing.angle = -static_cast<double>(object->rotationZ());
    float left = static_cast<float>(playArea.x) + centre.x - 0.5f * w;
    float topEdge = static_cast<float>(playArea.y) + centre.y - 0.5f * h;
    // The texture holds only the visible part of the picture; a flip mirrors where it sits.
    float partX = flipX ? 1.0f - sprite.trimX - sprite.trimWidth : sprite.trimX;
    // With trimY 0.1 and trimHeight 0.6, the visible part begins at 0.1 of the height, or at 1 -
    // 0.1 - 0.6 = 0.3 when flipped.
    float partY = flipY ? 1.0f - sprite.trimY - sprite.trimHeight : sprite.trimY;
    drawing.x = left + w * partX;
    drawing.y = topEdge + h * partY;
    drawing.w = w * sprite.trimWidth;
    drawing.h = h * sprite.trimHeight;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // Less than a pixel of difference is put down to rounding: a width of 64.6 for a texture of 64
    // is drawn 64 wide instead of being stretched.
    if (drawing.angle == 0.0 && drawing.flip == 0 &&
        std::abs(drawing.w - static_cast<float>(textureWidth)) < 1.0f &&
        std::abs(drawing.h - static_cast<float>(textureHeight)) < 1.0f) {
        // Drawn at the size it was rasterised for: a plain copy, the fast path of every renderer.
        drawing.plain = true;
        drawing.plainX = static_cast<int32_t>(std::lround(drawing.x));
        drawing.plainY = static_cast<int32_t>(std::lround(drawing.y));
        drawing.plainW = textureWidth;
        drawing.plainH = textureHeight;
    } else {
        // Turned about the centre of the whole picture.
        drawing.a = left + 0.5f * w - drawing.x;
        // The pivot is relative to the corner of the trimmed target, as SDL expects. With h 100
        // and trimY 0.2 the target starts 20 below the top edge, so b is 30 and need not be the
        // middle of the target.
        drawing.b = topEdge + 0.5f * h - drawing.y;
    }
    _drawings.push_back(drawing);
}

// Plans a bar that stays level, since the object's rotation is not read. The Drawing's a holds the
// width of the fill in pixels and b the width of the frame.
void SceneRenderer::PlanBar(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
    const auto& bar = static_cast<const platform::WorldBar&>(*item.component);
    float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    platform::Vector3 scale = bar.gameObject()->lossyScale();
    float w = bar.size.x * std::abs(scale.x) * pixelsPerUnit;
    // At least two pixels, so that a bar stays visible when zoomed out: 1.5 pixels become 2.
    float h = std::max(bar.size.y * std::abs(scale.y) * pixelsPerUnit, 2.0f);
    platform::Vector3 centre = camera.WorldToScreenPoint(bar.gameObject()->position());
    const float x = static_cast<float>(playArea.x) + centre.x - 0.5f * w;
    const float y = static_cast<float>(playArea.y) + centre.y - 0.5f * h;
    // Unlike in PlanSprite, x and y already include the play area's corner, so its edges are
    // compared in output coordinates.
    if (x + w < static_cast<float>(playArea.x) || x > static_cast<float>(playArea.x + playArea.w) ||
        y + h < static_cast<float>(playArea.y) || y > static_cast<float>(playArea.y + playArea.h)) {
        return;
    }
    Drawing drawing;
    drawing.kind = Item::Kind::Bar;
    drawing.x = x;
    drawing.y = y;
    drawing.w = w;
    drawing.h = h;
    // The fill sits inside a one-pixel frame of the back.
    drawing.b = h >= 4.0f ? 1.0f : 0.0f;
    // A bar 50 wide with a frame of 1 and half full gets (50 - 2) * 0.5 = 24. The clamp keeps the
    // fill within the frame for amounts outside 0 to 1.
    drawing.a = (w - 2.0f * drawing.b) * std::clamp(bar.fillAmount, 0.0f, 1.0f);
    drawing.colour = ToSdl(bar.backColor);
    drawing.colour2 = ToSdl(bar.fillColor);
    _drawings.push_back(drawing);
}

// Plans a circle using the general fields in its own way: x and y are the centre, w the outer
// radius, h the inner radius, a the filled share and flip the number of pieces. ExecuteCircle
// reads them the same way, so the two must be changed together.
void SceneRenderer::PlanCircle(const Item& item, platform::Camera& camera, const SDL_Rect& playArea) {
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
    Drawing drawing;
    drawing.kind = Item::Kind::Circle;
    drawing.x = cx;
    drawing.y = cy;
    drawing.w = radius;
    // A rim wider than the radius gives an inner radius of 0, and the whole disc then takes the
    // rim's colour.
    drawing.h = std::max(radius - rim, 0.0f);
    drawing.a = share;
    // The arc's length divided by the piece length: radius 100 and a full share give 628 / 12, cut
    // to 52 pieces.
    drawing.flip =
        std::clamp(static_cast<int>(2.0f * std::numbers::pi_v<float> * radius * share / kRingPieceLength),
                   kFewestRingPieces, kMostRingPieces);
    drawing.colour = ToSdl(circle.fillColor);
    drawing.colour2 = ToSdl(circle.rimColor);
    _drawings.push_back(drawing);
}

// Returns the output's surface when drawings may be written into it directly, and null otherwise.
// The clip is filled in only on success, so callers must test the result before reading it.
SDL_Surface* SceneRenderer::StraightOutput(SDL_Rect& clip) {
    if (SDL_GetRenderTarget(_renderer) != nullptr) {
        return nullptr;
    }
    SDL_Surface* output = _output != nullptr ? _output : OutputSurface(_renderer);
    if (output == nullptr || output->format->format != _outputFormat) {
        return nullptr;
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    // With an offset or a scale, a drawing's coordinates would no longer be the surface's pixel
    // coordinates.
    if (viewport.x != 0 || viewport.y != 0 || scaleX != 1.0f || scaleY != 1.0f) {
        return nullptr;
    }
    clip = {0, 0, output->w, output->h};
    if (SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) {
        SDL_RenderGetClipRect(_renderer, &clip);
    }
    // What was asked for before is drawn first.
    SDL_RenderFlush(_renderer);
    return output;
}

bool SceneRenderer::BlendStraight(const Drawing& drawing, const SDL_Rect& place) {
    // Only untinted translucent art at its own size onto the window's pixels: what SDL's copy
    // would blend with the same arithmetic, but faster.
    const SDL_Color tint = drawing.colour;
    // These tests come before StraightOutput, which flushes the renderer, so a drawing that cannot
    // go this way does not pay for a flush.
    if (drawing.picture == nullptr || drawing.opaque || tint.r != 255 || tint.g != 255 || tint.b != 255 ||
        tint.a != 255 || place.w != drawing.picture->width() || place.h != drawing.picture->height()) {
        return false;
    }
    SDL_Rect clip;
    SDL_Surface* output = StraightOutput(clip);
    return output != nullptr && BlendPicture(*drawing.picture, output, {place.x, place.y}, clip);
}

// Paints one Drawing onto the current target, whether that is the output or the layer. It must
// depend on nothing but the Drawing for its look, because equal drawings are taken to give equal
// pixels.
void SceneRenderer::Execute(const Drawing& drawing) {
    switch (drawing.kind) {
        case Item::Kind::Sprite: {
            const SDL_Color tint = drawing.colour;
            // SDL keeps the tint, alpha and blend mode in the texture, and several drawings may
            // share one, so they are set before each use.
            SDL_SetTextureColorMod(drawing.texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(drawing.texture, tint.a);
            SDL_SetTextureBlendMode(
                drawing.texture, drawing.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (drawing.plain) {
                const SDL_Rect place{drawing.plainX, drawing.plainY, drawing.plainW, drawing.plainH};
                if (!BlendStraight(drawing, place)) {
                    SDL_RenderCopy(_renderer, drawing.texture, nullptr, &place);
                }
            } else {
                const SDL_FRect target{drawing.x, drawing.y, drawing.w, drawing.h};
                const SDL_FPoint pivot{drawing.a, drawing.b};
                const auto flip = static_cast<SDL_RendererFlip>(drawing.flip);
                const bool blended = !drawing.opaque || tint.a != 255;
                // Opaque untinted-alpha sprites skip the kept turns, which are drawn with
                // blending. When Draw returns false it has drawn nothing, so the renderer's own
                // turning follows.
                if (!blended || !_turns.Draw(drawing.texture, target, drawing.angle, pivot, flip, tint)) {
                    SDL_RenderCopyExF(_renderer, drawing.texture, nullptr, &target, drawing.angle, &pivot,
                                      flip);
                }
            }
            break;
        }
        case Item::Kind::Bar: {
            // Opaque colours are written without blending, which in software is far faster; straight
            // into the window's pixels where they can be.
            SDL_Rect clip;
            // The surface is asked for only if at least one colour is opaque, as a translucent one
            // has to be blended by the renderer.
            SDL_Surface* output =
                drawing.colour.a == 255 || drawing.colour2.a == 255 ? StraightOutput(clip) : nullptr;
            auto fillRect = [&](SDL_Color color, const SDL_FRect& rect) {
                if (color.a == 255 && output != nullptr && FillOpaque(output, rect, color, clip)) {
                    return;
                }
                SDL_SetRenderDrawBlendMode(_renderer,
                                           color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(_renderer, &rect);
            };
            const SDL_FRect back{drawing.x, drawing.y, drawing.w, drawing.h};
            fillRect(drawing.colour, back);
            const float inset = drawing.b;
            const SDL_FRect front{back.x + inset, back.y + inset, drawing.a, drawing.h - 2.0f * inset};
            // An empty bar shows only its back.
            if (front.w > 0.0f) {
                fillRect(drawing.colour2, front);
            }
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case Item::Kind::Circle:
            ExecuteCircle(drawing);
            break;
    }
}

// Builds the disc as a fan around the centre and the rim as a band of quads, and sends both in one
// call. A share below 1 leaves a wedge open.
void SceneRenderer::ExecuteCircle(const Drawing& drawing) {
    const float cx = drawing.x;
    const float cy = drawing.y;
    const float radius = drawing.w;
    const float inner = drawing.h;
    const int pieces = drawing.flip;
    const SDL_Color fill = drawing.colour;
    const SDL_Color rimColor = drawing.colour2;
    // From the top, clockwise on the screen (y grows downwards).
    const float start = -0.5f * std::numbers::pi_v<float>;
    // A share of 0.5 sweeps pi, from the top down the right side to the bottom.
    const float sweep = 2.0f * std::numbers::pi_v<float> * drawing.a;
    _vertices.clear();
    _indices.clear();
    // Vertex 0 is the centre; then pairs of (inner, outer) points around the rim.
    _vertices.push_back({{cx, cy}, fill, {0.0f, 0.0f}});
    // One more spoke than there are pieces, because each piece needs a spoke on both sides.
    for (int i = 0; i <= pieces; ++i) {
        float angle = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float c = std::cos(angle);
        float s = std::sin(angle);
        // The inner point is stored twice, once in each colour. SDL blends colours between a
        // triangle's corners, so a shared vertex would smear the fill into the rim.
        _vertices.push_back({{cx + c * inner, cy + s * inner}, fill, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * inner, cy + s * inner}, rimColor, {0.0f, 0.0f}});
        _vertices.push_back({{cx + c * radius, cy + s * radius}, rimColor, {0.0f, 0.0f}});
    }
    for (int i = 0; i < pieces; ++i) {
        // Each spoke has three vertices after the centre: inner fill, inner rim, outer rim. Piece
        // 2 starts at a = 7 and its next spoke at b = 10.
        int a = 1 + i * 3;
        int b = a + 3;
        if (fill.a > 0) {
            _indices.insert(_indices.end(), {0, a, b});
        }
        if (rimColor.a > 0) {
            // Two triangles make up the rim's quad between spokes a and b.
            _indices.insert(_indices.end(), {a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});
        }
    }
    if (!_indices.empty()) {
        // Opaque colours need no blending, which in software is far faster.
        bool opaque = (fill.a == 0 || fill.a == 255) && (rimColor.a == 0 || rimColor.a == 255);
        // A colour of alpha 0 added no triangles above, so it does not stand in the way of drawing
        // without blending.
        SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace morvale::render
