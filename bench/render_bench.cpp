// One full frame drawn with the software renderer at 1080 x 1920: a battlefield of 12
// segments (ground, a row of spots each, towers, huts, decorations) with 200 sprites moving
// over it (enemies, workers, bullets), their health bars and the towers' range circles, and an
// open popup over it (a panel with a title, lines of text and buttons), alone or over the shade
// the game lays under its popups.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "combat/floating_number.h"
#include "data/visual_ids.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "render/embedded_art.h"
#include "render/scene_renderer.h"
#include "render/sprite_store.h"
#include "render/ui_renderer.h"
#include "text/font_library.h"
#include "ui/ui_style.h"

namespace morvale {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSegments = 12;
constexpr int kTilesPerRow = 7;
constexpr float kTileWidth = 0.8f;
constexpr int kMovers = 200;

platform::SpriteRenderer* Sprite(std::string_view id, platform::Vector3 position, int order,
                                 platform::Vector2 size = {}) {
    platform::GameObject* object = platform::GameObject::Create(std::string(id));
    object->SetPosition(position);
    auto* sprite = object->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = std::string(id);
    sprite->sortingOrder = order;
    sprite->size = size;
    return sprite;
}

void BuildBattlefield(std::vector<platform::GameObject*>& movers) {
    constexpr std::array kGrounds{visual_ids::kGroundSand, visual_ids::kGroundMeadow,
                                  visual_ids::kGroundRocks, visual_ids::kGroundRuins};
    constexpr std::array kMoverLooks{visual_ids::kEnemyMeatball, visual_ids::kEnemyPunk,
                                     visual_ids::kEnemyJetMan,   visual_ids::kEnemyTruck,
                                     visual_ids::kWorkerIdle,    visual_ids::kBulletNormal};
    for (int row = 0; row < kSegments; ++row) {
        float y = -4.0f + static_cast<float>(row);
        Sprite(kGrounds[row % kGrounds.size()], {0.0f, y, 0.0f}, 0, {6.0f, 1.0f});
        for (int column = 0; column < kTilesPerRow; ++column) {
            float x = (static_cast<float>(column) - (kTilesPerRow - 1) / 2.0f) * kTileWidth;
            switch ((row * kTilesPerRow + column) % 5) {
                case 0: {
                    Sprite(visual_ids::kSpotOccupied, {x, y, 0.0f}, 5);
                    platform::GameObject* tower =
                        Sprite(visual_ids::kTowerNormalActive, {x, y, 0.0f}, 10)->gameObject();
                    tower->AddComponent<platform::WorldCircle>()->radius = 2.5f;
                    break;
                }
                case 1:
                    Sprite(visual_ids::kSpotOccupied, {x, y, 0.0f}, 5);
                    Sprite(visual_ids::kHutOpen, {x, y, 0.0f}, 10);
                    break;
                default:
                    Sprite(visual_ids::kSpotFree, {x, y, 0.0f}, 5);
                    break;
            }
        }
    }
    for (int i = 0; i < kMovers; ++i) {
        platform::SpriteRenderer* mover =
            Sprite(kMoverLooks[static_cast<size_t>(i) % kMoverLooks.size()], {0.0f, 0.0f, 0.0f}, 20);
        auto* bar = platform::GameObject::Create("HealthBar", mover->gameObject())
                        ->AddComponent<platform::WorldBar>();
        bar->gameObject()->SetLocalPosition({0.0f, 0.4f, 0.0f});
        bar->fillAmount = 0.6f;
        movers.push_back(mover->gameObject());
    }
}

// What a busy moment of a wave adds: damage numbers rising over the field (four fading glyphs
// each, drawn at a size of their own) and two buildings bursting into turning stones and dust.
void BuildEffects() {
    // As many numbers as the game shows at most at once.
    for (int i = 0; i < static_cast<int>(FloatingNumber::kMostShown); ++i) {
        platform::GameObject* number = platform::GameObject::Create("DamageNumber");
        number->SetPosition(
            {-2.4f + 0.3f * static_cast<float>(i), -3.0f + 0.5f * static_cast<float>(i % 12), 0.0f});
        for (int g = 0; g < 4; ++g) {
            platform::GameObject* glyph = platform::GameObject::Create("Glyph", number);
            glyph->SetLocalPosition({0.14f * static_cast<float>(g), 0.0f, 0.0f});
            auto* sprite = glyph->AddComponent<platform::SpriteRenderer>();
            sprite->sprite = std::string(visual_ids::kNumberGlyphs[static_cast<size_t>(i + g) % 10]);
            sprite->sortingOrder = 41;
            sprite->color = {0xF0, 0x5A, 0x28, 200};
            sprite->size = {FloatingNumber::kGlyphSize.x * 1.1f, FloatingNumber::kGlyphSize.y * 1.1f};
        }
    }
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < 10; ++i) {
            const bool dust = i < 5;
            platform::SpriteRenderer* piece =
                Sprite(dust ? visual_ids::kSmoke0 : visual_ids::kRubbleChunk,
                       {-1.0f + 2.0f * static_cast<float>(b) + 0.1f * static_cast<float>(i), 0.5f, 0.0f}, 39);
            piece->color.a = 180;
            piece->gameObject()->SetLocalRotationZ(dust ? 0.0f : 37.0f * static_cast<float>(i));
            piece->gameObject()->SetLocalScale({1.4f, 1.4f, 1.0f});
        }
    }
}

platform::GameObject* Element(platform::GameObject* parent, platform::Vector2 position,
                              platform::Vector2 size) {
    platform::GameObject* object = platform::GameObject::Create("Element", parent);
    object->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return object;
}

// A popup in the middle of the screen, like the tower popup; with `shaded`, over the shade that
// dims the whole screen under the game's popups.
void BuildPopup(bool shaded) {
    platform::GameObject* canvasObject = platform::GameObject::Create("Canvas");
    canvasObject->AddComponent<platform::ui::RectTransform>();
    canvasObject->AddComponent<platform::ui::Canvas>();
    platform::GameObject* root = canvasObject;
    if (shaded) {
        root = platform::GameObject::Create("Shade", canvasObject);
        root->AddComponent<platform::ui::RectTransform>()->Stretch();
        root->AddComponent<platform::ui::Image>()->color = ui_style::kShade;
    }
    platform::GameObject* panel = Element(root, {0.0f, 0.0f}, {900.0f, 1100.0f});
    panel->AddComponent<platform::ui::Image>()->color = {0x1F, 0x27, 0x33, 230};
    auto* title = Element(panel, {0.0f, -460.0f}, {800.0f, 100.0f})->AddComponent<platform::ui::Label>();
    title->fontSize = 64.0f;
    title->SetText("Tower <color=yellow>level 3</color>");
    for (int line = 0; line < 6; ++line) {
        auto* label = Element(panel, {0.0f, -300.0f + 90.0f * static_cast<float>(line)}, {800.0f, 80.0f})
                          ->AddComponent<platform::ui::Label>();
        label->SetText("Damage <size=75%>+12%</size> and range " + std::to_string(line + 2));
    }
    for (int column = 0; column < 3; ++column) {
        platform::GameObject* button =
            Element(panel, {-280.0f + 280.0f * static_cast<float>(column), 420.0f}, {240.0f, 140.0f});
        auto* image = button->AddComponent<platform::ui::Image>();
        image->color = {0xF2, 0x9E, 0x38, 255};
        button->AddComponent<platform::ui::Button>()->targetGraphic = image;
        Element(button, {0.0f, 0.0f}, {220.0f, 100.0f})
            ->AddComponent<platform::ui::Label>()
            ->SetText("Upgrade");
    }
}

void BM_SoftwareFrame(benchmark::State& state) {
    platform::Engine engine;
    std::vector<platform::GameObject*> movers;
    BuildBattlefield(movers);
    if (state.range(0) == 1 || state.range(0) == 3) {
        BuildPopup(state.range(0) == 3);
    }
    if (state.range(0) == 2) {
        BuildEffects();
    }
    auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
    camera->orthographicSize = 6.0f * kHeight / kWidth * 0.5f;
    camera->gameObject()->SetPosition({0.0f, 1.0f, -7.0f});
    // The format of a window's surface (X11 and the dummy driver alike).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        render::SpriteStore sprites(renderer, render::EmbeddedArtFiles(), true);
        render::SceneRenderer scene(renderer, sprites);
        render::UiRenderer interface(renderer, text::FontLibrary::Game());
        interface.SetOutputSurface(surface);
        scene.SetOutputSurface(surface);
        // As the window does: the scene paints the ground under everything.
        scene.SetGround({0xB9, 0x8B, 0x4E, 255}, SDL_PIXELFORMAT_RGB888);
        const SDL_Rect area{0, 0, kWidth, kHeight};
        float t = 0.0f;
        auto frame = [&] {
            t += 1.0f / 60.0f;
            for (size_t i = 0; i < movers.size(); ++i) {
                float phase = static_cast<float>(i) * 0.37f;
                movers[i]->SetPosition(
                    {2.6f * std::sin(t + phase), -4.0f + std::fmod(phase * 3.1f + t, 12.0f), 0.0f});
            }
            scene.Draw(engine, *camera, area);
            interface.Draw(area, engine.clock().unscaledTime());
            SDL_RenderFlush(renderer);
        };
        // The first frame rasterises the art; in half a second the scene's layer takes what stands
        // still.
        for (int i = 0; i < 40; ++i) {
            frame();
        }
        for (auto _ : state) {
            frame();
        }
        state.counters["sprites"] = static_cast<double>(scene.drawnCount());
        state.counters["layered"] = static_cast<double>(scene.layeredCount());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
// Without (0) and with (1) the popup, (2) with the hit and reward effects of a busy wave, and
// (3) with the popup over its shade, as the game shows it.
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
