/*
 * Builds small worlds of game objects, draws them with SceneRenderer into memory surfaces and
 * checks the resulting pixels. The fixture joins one engine, camera, SpriteStore and scene: a test
 * places objects, calls Draw, then reads colours back at world positions through the same camera.
 * A separate test runs a long-lived scene beside one made new for each comparison, to show that
 * keeping still things in a layer never changes the picture. The remaining tests check texture
 * sizes, the size read from SVG text and the letterboxed play area.
 */
#include "render/scene_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "render/embedded_art.h"
#include "render/sprite_store.h"
#include "render/window.h"

namespace morvale::render {
namespace {

using platform::GameObject;
using platform::Vector3;

// Flat squares of one colour, 100 wide (one world unit), a bar half red half blue, and a corner.
constexpr std::string_view kRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#ff0000"/></svg>)";
// This art has no viewBox, so its size comes from width and height: 200 x 100, which is two world
// units by one.
constexpr std::string_view kGreen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#00ff00"/></svg>)";
constexpr std::string_view kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)";
// Mostly empty: a red square in the top-left quarter, the rest transparent.
constexpr std::string_view kCorner =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="10" y="10" width="30" height="30" fill="#ff0000"/></svg>)";
// The first string of each entry is the id that a SpriteRenderer names in its sprite field.
constexpr std::array kArt{EmbeddedArt{"red", kRed}, EmbeddedArt{"green", kGreen},
                          EmbeddedArt{"halves", kHalves}, EmbeddedArt{"corner", kCorner}};

// The channels are ints so that a failed check prints numbers; uint8_t values would be streamed as
// characters.
struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
    friend std::ostream& operator<<(std::ostream& os, Rgb c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Draws into a 180 x 320 picture with the software renderer, no window needed. The camera at
// the origin shows 4 world units across (45 pixels a unit): the world point (x, y) is the
// pixel (90 + 45 x, 160 - 45 y).
class SceneRendererTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // The scene is given the store and the store the renderer, so they are made in this order
        // and TearDown releases them in reverse.
        sprites = std::make_unique<SpriteStore>(renderer, kArt, true);
        scene = std::make_unique<SceneRenderer>(renderer, *sprites);
        camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
        // This is half the visible height: 4 * 320 / 180 / 2 = 3.56 units, and 320 pixels over
        // 7.11 units gives 45 pixels a unit.
        camera->orthographicSize = 4.0f * kHeight / kWidth * 0.5f;
    }
    void TearDown() override {
        scene.reset();
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // The id serves both as the object's name and as the art to show. The returned pointer belongs
    // to the object, so tests change it but never delete it.
    platform::SpriteRenderer* Sprite(const char* id, Vector3 position, int32_t order = 0) {
        GameObject* object = GameObject::Create(id);
        object->SetPosition(position);
        auto* sprite = object->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = id;
        sprite->sortingOrder = order;
        return sprite;
    }
    // Clears to black, so a point no sprite covers reads as (0, 0, 0). The flush makes SDL carry
    // out queued commands before At reads the surface.
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        scene->Draw(engine, *camera, {0, 0, kWidth, kHeight});
        SDL_RenderFlush(renderer);
    }
    // The point must lie on the picture, about -2 to 2 across and -3.5 to 3.5 up, because the
    // pixel address is not checked. RGBA32 stores red, green, blue and alpha in that byte order on
    // any machine, so the channels can be read as bytes.
    Rgb At(float worldX, float worldY) const {
        Vector3 screen = camera->WorldToScreenPoint({worldX, worldY, 0});
        int x = static_cast<int>(screen.x);
        int y = static_cast<int>(screen.y);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        const uint8_t* pixel = row + x * 4;
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Declared first, so it exists before SetUp creates the camera object and is destroyed after
    // the other members.
    platform::Engine engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteStore> sprites;
    std::unique_ptr<SceneRenderer> scene;
    platform::Camera* camera = nullptr;
};

TEST_F(SceneRendererTest, SpritesStandWhereTheirObjectsAreAtTheArtsSize) {
    Sprite("red", {1.0f, 1.0f, 0.0f});
    Sprite("green", {-1.0f, -2.0f, 0.0f});
    Draw();
    EXPECT_EQ(scene->drawnCount(), 2);
    // The red square is centred on (1, 1) and spans 0.5 to 1.5 across, so 1.4 is inside and 1.6
    // outside.
    EXPECT_EQ(At(1.0f, 1.0f), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(1.4f, 0.6f), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(1.6f, 1.0f), (Rgb{0, 0, 0}));
    // Two units wide (200 pixels of art), one high.
    EXPECT_EQ(At(-1.9f, -2.0f), (Rgb{0, 255, 0}));
    // The green art spans -2.5 to -1.5 in height, so this point is just below it.
    EXPECT_EQ(At(-1.0f, -2.6f), (Rgb{0, 0, 0}));
    EXPECT_EQ(camera->pixelWidth(), kWidth);
}

TEST_F(SceneRendererTest, DrawOrderIsSortingOrderThenHigherUpFirst) {
    // Same order: the lower one is nearer the viewer and covers the other.
    Sprite("red", {0.0f, 0.3f, 0.0f});
    Sprite("green", {0.0f, 0.0f, 0.0f});
    // A higher sorting order wins whatever its height.
    Sprite("halves", {0.0f, 2.0f, 0.0f}, 1);
    // This red square is lower than the halves and overlaps them from 1.5 to 2.3, so by height
    // alone it would be on top. Blue at (0.2, 1.9) shows that the sorting order is compared first.
    Sprite("red", {0.0f, 1.8f, 0.0f}, 0);
    Draw();
    // At 0.2 red and green overlap and the lower green wins; at 0.7 only red is there, as green
    // ends at 0.5.
    EXPECT_EQ(At(0.0f, 0.2f), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(0.0f, 0.7f), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(0.2f, 1.9f), (Rgb{0, 0, 255}));
}

TEST_F(SceneRendererTest, TintFlipScaleAndTurnShapeTheSprite) {
    auto* tinted = Sprite("red", {-1.0f, 2.0f, 0.0f});
    // The tint multiplies each channel: 255 * 128 / 255 = 128 for red, while green and blue stay
    // 0.
    tinted->color = {128, 128, 128, 255};
    auto* faded = Sprite("red", {1.0f, 2.0f, 0.0f});
    faded->color.a = 128;
    // Red on the left, blue on the right; flipped, mirrored by scale, turned half round.
    Sprite("halves", {-1.0f, 0.0f, 0.0f})->flipX = true;
    // A negative x scale must mirror the art just as flipX does, so both show blue on the left.
    Sprite("halves", {1.0f, 0.0f, 0.0f})->gameObject()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    Sprite("halves", {-1.0f, -2.0f, 0.0f})->gameObject()->SetRotationZ(180.0f);
    auto* big = Sprite("halves", {1.0f, -2.0f, 0.0f});
    big->gameObject()->SetLocalScale({1.6f, 1.6f, 1.0f});
    Draw();
    EXPECT_EQ(At(-1.0f, 2.0f), (Rgb{128, 0, 0}));
    // Half-transparent red over black gives about 128; the margin of 2 allows for rounding in the
    // blend.
    EXPECT_NEAR(At(1.0f, 2.0f).r, 128, 2);
    EXPECT_EQ(At(-1.3f, 0.0f), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(0.7f, 0.0f), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(-1.3f, -2.0f), (Rgb{0, 0, 255}));
    // At 1.6 times its size the sprite spans 0.2 to 1.8, so 1.7 is covered only because of the
    // scale; unscaled it would end at 1.5.
    EXPECT_EQ(At(1.7f, -2.0f), (Rgb{0, 0, 255}));
}

// Transparent borders are cut from the texture; what is left must still sit, flip and turn
// as the whole picture does.
TEST_F(SceneRendererTest, TrimmedArtKeepsItsPlaceWhenFlippedAndTurned) {
    Sprite("corner", {-1.0f, 2.0f, 0.0f});
    // The mirror line is the centre of the whole picture, which moves the square from 0.75 to
    // 1.25. Flipping the trimmed texture in its own place would leave it at 0.75.
    Sprite("corner", {1.0f, 2.0f, 0.0f})->flipX = true;
    Sprite("corner", {-1.0f, -1.0f, 0.0f})->gameObject()->SetRotationZ(90.0f);
    // The square's offset from the centre goes from (-0.25, 0.25) to (-0.25, -0.25), which puts it
    // at (0.75, -1.25).
    Sprite("corner", {1.0f, -1.0f, 0.0f})->flipY = true;
    Draw();
    const Rgb red{255, 0, 0};
    const Rgb black{0, 0, 0};
    // The square covers 0.1 to 0.4 of the picture from its top-left corner: (-0.25, 0.25) from the centre.
    EXPECT_EQ(At(-1.25f, 2.25f), red);
    EXPECT_EQ(At(-0.75f, 2.25f), black);
    EXPECT_EQ(At(1.25f, 2.25f), red);
    EXPECT_EQ(At(0.75f, 2.25f), black);
    // A quarter turn anticlockwise takes the top-left corner to the bottom-left.
    EXPECT_EQ(At(-1.25f, -1.25f), red);
    EXPECT_EQ(At(-1.25f, -0.75f), black);
    EXPECT_EQ(At(0.75f, -1.25f), red);
    EXPECT_EQ(At(0.75f, -0.75f), black);
    // The square is 0.3 of the picture's width. This check proves that the borders were really
    // cut; without it the test would also pass on untrimmed art.
    EXPECT_LT(sprites->Get("corner").trimWidth, 0.5f);
}

TEST_F(SceneRendererTest, MissingArtShowsAPlaceholderReportedOnce) {
    Sprite("no/such", {0.0f, 0.0f, 0.0f});
    Sprite("no/such", {1.0f, 1.0f, 0.0f});
    Draw();
    Draw();
    // The count is for the last frame alone: two sprites drawn twice give 2, not 4. Placeholders
    // count as drawn.
    EXPECT_EQ(scene->drawnCount(), 2);
    // Two sprites over two frames ask for the same missing id four times, yet it is listed once.
    ASSERT_EQ(sprites->missing().size(), 1u);
    EXPECT_EQ(sprites->missing()[0], "no/such");
    Rgb centre = At(0.0f, 0.0f);
    EXPECT_NE(centre, (Rgb{0, 0, 0}));
}

// Each sprite is left out for a different reason: an inactive object, a place far above the view
// (which ends near 3.56), a disabled component and zero alpha. The count shows that they are
// skipped, not merely invisible.
TEST_F(SceneRendererTest, HiddenAndOffScreenSpritesAreNotDrawn) {
    Sprite("red", {0.0f, 0.0f, 0.0f})->gameObject()->SetActive(false);
    Sprite("red", {0.0f, 30.0f, 0.0f});
    Sprite("red", {1.0f, 0.0f, 0.0f})->SetEnabled(false);
    Sprite("red", {-1.0f, 0.0f, 0.0f})->color.a = 0;
    Draw();
    EXPECT_EQ(scene->drawnCount(), 0);
}

TEST_F(SceneRendererTest, BarsFillFromTheLeftAndCirclesMarkARange) {
    GameObject* barObject = GameObject::Create("Bar");
    barObject->SetPosition({0.0f, 2.0f, 0.0f});
    auto* bar = barObject->AddComponent<platform::WorldBar>();
    bar->size = {2.0f, 0.4f};
    // The bar spans -1 to 1, so a quarter fill ends at -0.5: the check at -0.8 finds the fill and
    // the one at 0.5 the back colour.
    bar->fillAmount = 0.25f;
    bar->fillColor = {0, 255, 0, 255};
    bar->backColor = {0, 0, 255, 255};
    GameObject* circleObject = GameObject::Create("Range");
    circleObject->SetPosition({0.0f, -1.0f, 0.0f});
    auto* circle = circleObject->AddComponent<platform::WorldCircle>();
    circle->radius = 1.0f;
    circle->fillColor = {255, 0, 0, 255};
    circle->rimColor = {255, 255, 255, 255};
    // The rim lies inside the radius, from 0.9 to 1.0 units out, and the check at (0, -1.95) is
    // 0.95 from the centre.
    circle->rimWidth = 0.1f;
    Draw();
    EXPECT_EQ(At(-0.8f, 2.0f), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(0.5f, 2.0f), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(0.0f, -1.0f), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(0.0f, -1.95f), (Rgb{255, 255, 255}));
    // This point is inside the square around the circle but about 1.13 from its centre, so it must
    // stay black.
    EXPECT_EQ(At(0.8f, -1.8f), (Rgb{0, 0, 0}));
}

TEST_F(SceneRendererTest, ANewWindowSizeRasterisesTheArtAgain) {
    auto side = [](SDL_Texture* texture) {
        int width = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
        return width;
    };
    // The scale is in pixels per world unit, so the one-unit red art becomes 45 pixels wide.
    sprites->SetScale(45.0f);
    EXPECT_EQ(side(sprites->Get("red").texture), 45);
    // A small change keeps what was drawn; a large one draws it again, sharp at the new size.
    sprites->SetScale(50.0f);
    // Going from 45 to 50 is a change of about a ninth and keeps the old texture; going to 90
    // doubles the size and replaces it. The texture is fetched anew after each SetScale because it
    // may have been replaced.
    EXPECT_EQ(side(sprites->Get("red").texture), 45);
    sprites->SetScale(90.0f);
    EXPECT_EQ(side(sprites->Get("red").texture), 90);
    // A size asked for outright overrides the scale, under which this two-unit art would be 180
    // wide.
    EXPECT_EQ(side(sprites->Get("green", 300, 20).texture), 300);
}

// What an SVG says its size is.
TEST(SpriteStoreTest, ReadsTheSizeAnSvgDeclares) {
    struct Case {
        std::string_view svg;
        bool found;
        float width, height;
    };
    // The cases fix the rules of reading: a viewBox wins over width and height, accepts commas and
    // single quotes, and must be a whole attribute name, not the tail of data-viewBox. A px suffix
    // is accepted, and a negative size counts as none. An opening tag alone is enough.
    const Case cases[] = {
        {R"(<svg viewBox="0 0 120 80">)", true, 120, 80},
        {R"(<svg xmlns="x" viewBox='0,0,64,32' width="9" height="9">)", true, 64, 32},
        {R"(<svg width="40px" height="20px">)", true, 40, 20},
        {R"(<svg width="40" height="20">)", true, 40, 20},
        {R"(<svg data-viewBox="0 0 1 1" width="5" height="6">)", true, 5, 6},
        {R"(<svg viewBox="0 0 -5 10">)", false, 0, 0},
        {R"(<svg>)", false, 0, 0},
        {"not svg at all", false, 0, 0},
    };
    for (const Case& c : cases) {
        float width = 0;
        float height = 0;
        EXPECT_EQ(SpriteStore::ReadSvgSize(c.svg, width, height), c.found) << c.svg;
        // When no size is found the outputs are not checked, so callers should go by the returned
        // bool.
        if (c.found) {
            EXPECT_FLOAT_EQ(width, c.width) << c.svg;
            EXPECT_FLOAT_EQ(height, c.height) << c.svg;
        }
    }
}

// The scene keeps what stands still in a layer; whatever changes, the picture must be the one that
// drawing everything afresh gives, to the bit.
TEST(SceneLayerTest, TheKeptLayerShowsWhatDrawingEverythingShows) {
    constexpr int kWidth = 180;
    constexpr int kHeight = 320;
    constexpr SDL_Color kGround{0xB9, 0x8B, 0x4E, 255};
    // Handles to the objects a change may touch; the pointers do not own them. The changes pick
    // buildings by index, so the order in which the vector is filled matters.
    struct World {
        platform::Camera* camera;
        std::vector<platform::SpriteRenderer*> buildings;
        platform::SpriteRenderer* figure;
        platform::WorldCircle* ring;
    };
    auto sprite = [](const char* id, Vector3 position, int32_t order) {
        GameObject* object = GameObject::Create(id);
        object->SetPosition(position);
        auto* look = object->AddComponent<platform::SpriteRenderer>();
        look->sprite = id;
        look->sortingOrder = order;
        return look;
    };
    struct Change {
        const char* what;
        std::function<void(World&)> make;
    };
    // Each change runs in a world built anew, so none sees the effects of another. The first
    // changes nothing and serves as the control.
    const Change changes[] = {
        {"nothing", [](World&) {}},
        {"a building moves",
         [](World& w) {
             // The ring is a component of this same building, so it moves along and both old
             // places must be redrawn.
             w.buildings[1]->gameObject()->SetPosition({0.3f, 0.2f, 0.0f});
         }},
        {"a building flashes",
         [](World& w) {
             w.buildings[2]->color = {255, 120, 120, 255};
         }},
        {"a building fades", [](World& w) { w.buildings[0]->color.a = 90; }},
        {"a building is removed", [](World& w) { w.buildings[1]->gameObject()->SetActive(false); }},
        {"a building is placed",
         [&sprite](World& w) {
             w.buildings.push_back(sprite("corner", {0.5f, 1.2f, 0.0f}, 10));
         }},
        {"a building turns", [](World& w) { w.buildings[3]->gameObject()->SetRotationZ(30.0f); }},
        {"the ring fills", [](World& w) { w.ring->fillAmount = 0.4f; }},
        {"the camera pans",
         [](World& w) {
             w.camera->gameObject()->SetPosition({0.4f, -0.7f, -7.0f});
         }},
        {"the camera zooms", [](World& w) { w.camera->orthographicSize *= 1.6f; }},
    };
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* keptRenderer = SDL_CreateSoftwareRenderer(kept);
    SDL_Renderer* freshRenderer = SDL_CreateSoftwareRenderer(fresh);
    ASSERT_NE(keptRenderer, nullptr);
    ASSERT_NE(freshRenderer, nullptr);
    const SDL_Rect area{0, 0, kWidth, kHeight};
    // The visible colour of every pixel (the fourth byte of RGB888 is no colour).
    auto pixels = [](const SDL_Surface* surface) {
        std::vector<uint32_t> colours;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                colours.push_back(row[x] & 0xFFFFFFu);
            }
        }
        return colours;
    };
    // Drawn through the renderer alone, and straight into the output's pixels where the scene
    // can (as into the window's), against drawing everything through the renderer.
    for (const bool straight : {false, true}) {
        // Engine, world, store and scene are local to one pass, so nothing kept for one change can
        // help or spoil the next. The two surfaces and their renderers are shared by all passes.
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << change.what << (straight ? ", straight" : ""));
            platform::Engine engine;
            World world;
            world.camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
            world.camera->orthographicSize = 4.0f * kHeight / kWidth * 0.5f;
            world.camera->gameObject()->SetPosition({0.0f, 0.0f, -7.0f});
            // The explicit size stretches the art from 2 x 1 units to 4 x 1, a strip across the
            // whole view beneath everything else.
            sprite("green", {0.0f, 1.5f, 0.0f}, 0)->size = {4.0f, 1.0f};
            world.buildings = {
                sprite("halves", {-1.0f, 1.0f, 0.0f}, 10), sprite("red", {0.5f, 0.0f, 0.0f}, 10),
                sprite("corner", {-0.5f, -1.0f, 0.0f}, 10), sprite("halves", {1.0f, -2.0f, 0.0f}, 10)};
            // A translucent building shows whether blending by way of the layer gives the same
            // colours as blending directly.
            world.buildings[0]->color.a = 200;
            world.ring = world.buildings[1]->gameObject()->AddComponent<platform::WorldCircle>();
            world.ring->radius = 1.2f;
            // Order 2 puts the ring above the strip at 0 and below the buildings at 10, so it must
            // keep its place among still things.
            world.ring->sortingOrder = 2;
            world.figure = sprite("corner", {0.0f, 0.0f, 0.0f}, 20);
            // The bar is a child of the figure and walks with it, so it changes place every frame
            // without being moved itself.
            auto* bar =
                GameObject::Create("Bar", world.figure->gameObject())->AddComponent<platform::WorldBar>();
            bar->size = {0.8f, 0.1f};
            bar->fillAmount = 0.5f;

            SpriteStore keptSprites(keptRenderer, kArt, true);
            SceneRenderer scene(keptRenderer, keptSprites);
            // No clear is called before drawing in this test; the scene's ground has to cover what
            // the last frame left.
            scene.SetGround(kGround, SDL_PIXELFORMAT_RGB888);
            if (straight) {
                // This is the same surface that keptRenderer draws into, so pixels written
                // directly and pixels drawn by SDL share one picture and must land in the right
                // order.
                scene.SetOutputSurface(kept);
            }
            int frame = 0;
            auto draw = [&] {
                // The figure walks; everything else stands until changed.
                ++frame;
                // The place differs from one call to the next: frame 10 gives about (0.84, -0.5).
                // The height climbs from -1 to 0.95 and drops back every 40 frames.
                world.figure->gameObject()->SetPosition({std::sin(0.1f * static_cast<float>(frame)),
                                                         0.05f * static_cast<float>(frame % 40) - 1.0f,
                                                         0.0f});
                SDL_RenderSetClipRect(keptRenderer, &area);
                scene.Draw(engine, *world.camera, area);
                SDL_RenderFlush(keptRenderer);
            };
            auto expectAsFresh = [&](const char* when) {
                // A new store and scene have no earlier frames to draw on, so this one Draw lays
                // everything; the zero layeredCount confirms it. The world is not moved here, so
                // both scenes show the same moment.
                SpriteStore freshSprites(freshRenderer, kArt, true);
                SceneRenderer reference(freshRenderer, freshSprites);
                reference.SetGround(kGround, SDL_PIXELFORMAT_RGB888);
                SDL_RenderSetClipRect(freshRenderer, &area);
                reference.Draw(engine, *world.camera, area);
                SDL_RenderFlush(freshRenderer);
                EXPECT_EQ(reference.layeredCount(), 0);
                EXPECT_TRUE(pixels(kept) == pixels(fresh)) << when;
            };
            // Enough frames for the standing things to settle into the layer before it is tested.
            for (int i = 0; i < 40; ++i) {
                draw();
            }
            EXPECT_GT(scene.layeredCount(), 3) << "the standing buildings are kept";
            expectAsFresh("before the change");
            change.make(world);
            // A single frame, with no time to settle: a layer still holding the old state would
            // show up here.
            draw();
            expectAsFresh("on the frame of the change");
            for (int i = 0; i < 40; ++i) {
                draw();
            }
            expectAsFresh("once the change has settled");
            // The figure stands still long enough to be kept, then walks on.
            for (int i = 0; i < 40; ++i) {
                // Calls the scene directly, since draw() would move the figure. The figure and its
                // bar now stand still too.
                SDL_RenderSetClipRect(keptRenderer, &area);
                scene.Draw(engine, *world.camera, area);
                SDL_RenderFlush(keptRenderer);
            }
            // The figure leaves the place where it stood; a copy of it left behind in the layer
            // would show as a difference.
            draw();
            expectAsFresh("when a figure that stood walks on");
        }
    }
    SDL_DestroyRenderer(keptRenderer);
    SDL_DestroyRenderer(freshRenderer);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(fresh);
}

// The play area is the largest 9:16 rectangle, centred.
TEST(WindowTest, ThePlayAreaIsLetterboxed) {
    struct Case {
        int width, height;
        SDL_Rect area;
    };
    // At 1000 x 960 the height is the limit: 960 * 9 / 16 = 540 wide, with (1000 - 540) / 2 = 230
    // on each side. At 540 x 1200 the width is: 960 high, with 120 above and below. A 1 x 1 window
    // must still give a width of 1, although 9 / 16 rounds down to 0.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1000, 960, {230, 0, 540, 960}},
        {540, 1200, {0, 120, 540, 960}},
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SDL_Rect area = Window::PlayArea(c.width, c.height);
        EXPECT_EQ(area.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_EQ(area.y, c.area.y) << c.width << "x" << c.height;
        EXPECT_EQ(area.w, c.area.w) << c.width << "x" << c.height;
        EXPECT_EQ(area.h, c.area.h) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace morvale::render
