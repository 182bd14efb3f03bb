// The interface drawn with the software renderer into a picture, as the window draws it.
#if MORVALE_TEXT && MORVALE_UI_RENDER

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "render/ui_renderer.h"
#include "text/font_library.h"
#include "text/ttf_text_measurer.h"

namespace morvale::render {
namespace {

using platform::GameObject;
using platform::Vector2;
using namespace platform::ui;

// Both colours are opaque because At reports an alpha of 255, and the tests compare whole colours.
constexpr Color kPanel{31, 39, 51, 255};
constexpr Color kAccent{242, 158, 56, 255};

// Each test builds elements under one canvas, calls Draw once and then reads pixels back from the
// surface.
class UiDrawing : public testing::Test {
  protected:
    // When the fonts are missing the skip leaves before anything is created, yet TearDown still
    // runs; that is why it checks both pointers for null.
    void SetUp() override {
        if (!fonts.Open({}, true)) {
            GTEST_SKIP() << "the game's fonts are not installed";
        }
        measurer = std::make_unique<text::TtfTextMeasurer>(fonts);
        // The installed measurer is a plain pointer to an object the fixture owns, so TearDown
        // uninstalls it before the fixture is destroyed.
        TextMeasurer::Install(measurer.get());
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);

        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
    }
    // The renderer goes before the surface it draws into.
    void TearDown() override {
        TextMeasurer::Install(nullptr);
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }

    // Without a parent the element hangs on the root canvas, found by its name. Positions count
    // from the parent's corner: a title at 40, 40 in a panel at 100, 100 is drawn from 140, 140.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* object =
            GameObject::Create(name, parent != nullptr ? parent : GameObject::Find("Canvas"));
        object->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, position, size);
        return object;
    }
    void Draw() {
        UiRenderer ui(renderer, fonts);
        ui.Draw(SDL_Rect{0, 0, kWidth, kHeight}, 10.0);
        // With the variable set, every Draw overwrites the same file, so the last picture drawn
        // remains.
        if (const char* file = std::getenv("MORVALE_UI_SNAPSHOT")) {
            SDL_SaveBMP(surface, file);
        }
    }
    // The colour at canvas units (the picture is half the reference size).
    Color At(float x, float y) const {
        // The pitch is in bytes, so dividing it by 4 gives pixels per row. At(500, 950) reads
        // column 250 of row 475.
        const auto* pixels = static_cast<const Uint32*>(surface->pixels);
        const Uint32 pixel =
            pixels[static_cast<int>(y * 0.5f) * (surface->pitch / 4) + static_cast<int>(x * 0.5f)];
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        // The surface's own alpha is dropped, so comparisons see the colour channels only.
        return {r, g, b, 255};
    }
    // Pixels in a canvas rectangle that differ from a colour.
    int Differing(const Rect& rect, Color from) const {
        // A step of 2 canvas units is one pixel of the picture. The channel differences are added
        // up and must exceed 30, so faint traces at the edge of a glyph do not count.
        int count = 0;
        for (float y = rect.y; y < rect.yMax(); y += 2.0f) {
            for (float x = rect.x; x < rect.xMax(); x += 2.0f) {
                const Color c = At(x, y);
                if (std::abs(c.r - from.r) + std::abs(c.g - from.g) + std::abs(c.b - from.b) > 30) {
                    ++count;
                }
            }
        }
        return count;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    platform::Engine engine;
    text::FontLibrary fonts;
    // Declared after fonts, and so destroyed before the library it was built from.
    std::unique_ptr<text::TtfTextMeasurer> measurer;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(UiDrawing, PanelsTextAndFillsLandWhereTheyWereLaidOut) {
    GameObject* panel = Element("Panel", nullptr, {100, 100}, {880, 900});
    panel->AddComponent<Image>()->color = kPanel;
    GameObject* title = Element("Title", panel, {40, 40}, {800, 120});
    auto* label = title->AddComponent<Label>();
    label->fontSize = 70.0f;
    label->SetText("Wave <color=yellow>12</color>");
    GameObject* chinese = Element("Chinese", panel, {40, 200}, {800, 120});
    chinese->AddComponent<Label>()->SetText("第 12 波");
    GameObject* timer = Element("Timer", panel, {40, 400}, {300, 300});
    auto* ring = timer->AddComponent<Image>();
    ring->color = kAccent;
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    // The ring's box starts at 140, 500 and is 300 wide, which puts its centre at 290, 650; the
    // four points checked below lie in different quarters around it.
    ring->SetFillAmount(0.25f);
    GameObject* button = Element("Button", panel, {400, 400}, {400, 150});
    auto* face = button->AddComponent<Image>();
    face->color = kAccent;
    auto* press = button->AddComponent<Button>();
    press->targetGraphic = face;
    // Being disabled is what greys the target graphic. The button spans 500 to 900 by 500 to 650,
    // so the point 700, 575 is its middle.
    press->interactable = false;
    // A popup faded out entirely draws nothing.
    GameObject* faded = Element("Faded", nullptr, {0, 0}, {90, 90});
    // This box covers the point 50, 50, which must still show the black of the cleared picture.
    faded->AddComponent<Image>()->color = kAccent;
    faded->AddComponent<CanvasGroup>()->alpha = 0.0f;
    Draw();

    EXPECT_EQ(At(500, 950), kPanel);
    // Text is drawn inside its box and nowhere beside it.
    EXPECT_GT(Differing({140, 140, 800, 120}, kPanel), 100);
    EXPECT_GT(Differing({140, 300, 800, 120}, kPanel), 100);
    // A band between the title's box, which ends at 260, and the Chinese one, which starts at 300.
    EXPECT_EQ(Differing({140, 262, 800, 30}, kPanel), 0);
    // A quarter of the ring from the top, clockwise: the upper right shows, the rest not.
    EXPECT_EQ(At(360, 560), kAccent);
    // Close to the box's corner at 440, 500, so the fill covers the whole rectangle and not just a
    // circle within it.
    EXPECT_EQ(At(436, 504), kAccent);
    EXPECT_EQ(At(220, 560), kPanel);
    EXPECT_EQ(At(360, 740), kPanel);
    // The disabled button is drawn greyed, not in its full colour.
    EXPECT_NE(At(700, 575), kAccent);
    // Together with the check above: the button is there, but not in its full colour.
    EXPECT_NE(At(700, 575), kPanel);
    // Nothing outside the panel.
    EXPECT_EQ(At(50, 50), (Color{0, 0, 0, 255}));
}

TEST_F(UiDrawing, ATextShrunkToItsBoxStaysInsideItAtTheWindowsScale) {
    GameObject* box = Element("Box", nullptr, {100, 100}, {300, 80});
    auto* label = box->AddComponent<Label>();
    label->fontSize = 60.0f;
    // Without wrapping, a smaller font is the only way for the text to fit the 300 units.
    label->wrap = false;
    label->SetText("Upgrade Capacity");
    Draw();
    EXPECT_GT(Differing({100, 100, 300, 80}, Color::Black()), 30);
    EXPECT_EQ(Differing({0, 80, 100, 120}, Color::Black()), 0);
    // Starts 4 units, or two pixels, past the box's right edge at 400, which leaves room for soft
    // glyph edges.
    EXPECT_EQ(Differing({404, 80, 200, 120}, Color::Black()), 0);
}

TEST_F(UiDrawing, LargeTranslucentPanelsBlendOverTheSceneLikeSmallOnes) {
    // In a window's own format, where a large panel is copied from a flat texture, not filled.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The new pair replaces the fixture's own pointers, so TearDown frees these and not the ones
    // destroyed above.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // On a white scene the veil's blending shows in every channel.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    constexpr Color kVeil{31, 39, 51, 230};
    auto* large = Element("Large", nullptr, {100, 100}, {800, 800})->AddComponent<Image>();
    large->color = kVeil;
    // The corner's arc is centred on 140, 140. The point 102, 102 lies about 54 units from there,
    // beyond the radius of 40, and so stays white.
    large->cornerRadius = 40.0f;
    Element("Small", nullptr, {100, 1000}, {60, 60})->AddComponent<Image>()->color = kVeil;
    Element("Square", nullptr, {200, 1100}, {700, 700})->AddComponent<Image>()->color = kVeil;
    Draw();

    // The weights are the veil's alpha of 230 and the remaining 25. For red, (31 * 230 + 255 * 25)
    // / 255 gives 52; green comes to 60 and blue to 71.
    const auto blend = [](int over, int under) { return (over * 230 + under * 25) / 255; };
    const Color expected{static_cast<uint8_t>(blend(31, 255)), static_cast<uint8_t>(blend(39, 255)),
                         static_cast<uint8_t>(blend(51, 255)), 255};
    // The first three points lie in the large panel's middle and near its left and bottom edges,
    // the fourth in the small one, the last two in the middle and near a corner of the square one.
    for (const auto& [x, y] : {std::pair{500.0f, 500.0f},
                               {110.0f, 500.0f},
                               {500.0f, 890.0f},
                               {130.0f, 1030.0f},
                               {550.0f, 1450.0f},
                               {210.0f, 1790.0f}}) {
        const Color c = At(x, y);
        // Allows the three channels a total difference of 6, since the ways of blending may round
        // differently.
        EXPECT_LE(std::abs(c.r - expected.r) + std::abs(c.g - expected.g) + std::abs(c.b - expected.b), 6)
            << "at " << x << ", " << y;
    }
    // The rounded corner leaves the scene beneath it as it was, and so does the gap between.
    EXPECT_EQ(At(102, 102), Color::White());
    // The large panel ends at 900 and the next element starts at 1000.
    EXPECT_EQ(At(500, 950), Color::White());
}

}  // namespace
}  // namespace morvale::render

#endif
