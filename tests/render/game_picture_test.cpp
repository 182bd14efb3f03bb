/*
 * Checks that the game really draws, by looking at pixels. One test runs the engine in this
 * process, draws into a memory surface and compares the colour at each building spot with and
 * without its sprite. The other starts the whole program, loads the screenshot it saves and checks
 * its size and colours. Both work in a temporary folder and share a helper that collects the
 * distinct colours of a picture.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battlefield/building_spot.h"
#include "battlefield/segment_manager.h"
#include "core/event_broker.h"
#include "game/scenes.h"
#include "integration/program_fixture.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "render/embedded_art.h"
#include "render/scene_renderer.h"
#include "render/sprite_store.h"

namespace morvale::render {
namespace {

namespace fs = std::filesystem;

// The colours of a picture, as 0xRRGGBB.
std::set<uint32_t> Colours(SDL_Surface* surface) {
    // RGBA32 fixes the byte order as red, green, blue, alpha on any platform, so the loop can read
    // bytes by position. The converted copy belongs to this function and is freed below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which may be more than four times the width.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            colours.insert((row[4 * x] << 16) | (row[4 * x + 1] << 8) | row[4 * x + 2]);
        }
    }
    SDL_FreeSurface(rgba);
    return colours;
}

// A scratch directory that lasts as long as the object. The process id in its name keeps test
// processes running at the same time apart, and leftovers under the same name are wiped first.
class Folder {
  public:
    Folder() : _path(fs::path(::testing::TempDir()) / ("morvale-picture-" + std::to_string(getpid()))) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~Folder() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }

  private:
    fs::path _path;
};

// The game as it starts, drawn with the software renderer into a 270 x 480 picture.
TEST(GamePicture, TheStartingBattlefieldShowsItsSpotsWhereTheyAre) {
    // Declared before the engine so that the directory outlives it.
    Folder folder;
    EventBroker::ResetForTesting();
    {
        platform::Engine engine;
        platform::Application::SetPersistentDataPath(folder.path().string());
        RegisterScenes();
        engine.LoadSceneNow(kStartScene);
        // The instance pointer is tested first because it may still be null while the scene starts
        // up.
        ASSERT_TRUE(engine.StepUntil(
            [] { return SegmentManager::Instance && SegmentManager::Instance->inited(); }, 600));
        engine.StepFrames(5);
        platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGBA32);
        // The software renderer writes straight into this surface, so the test can read the result
        // from its memory.
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        {
            // The inner block destroys the sprite store and scene renderer before the SDL renderer
            // they were given.
            SpriteStore sprites(renderer, EmbeddedArtFiles(), true);
            SceneRenderer scene(renderer, sprites);
            auto draw = [&] {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                scene.Draw(engine, *camera, {0, 0, 270, 480});
                // SDL may queue drawing commands; without the flush the surface could still hold
                // the earlier picture.
                SDL_RenderFlush(renderer);
            };
            // Reads the colour at a world position, cutting screen coordinates down to whole
            // pixels. It does no bounds check, so the position must lie within the 270 x 480 view.
            auto pixel = [&](platform::Vector3 world) {
                platform::Vector3 at = camera->WorldToScreenPoint(world);
                const auto* row =
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<int>(at.y) * surface->pitch;
                const uint8_t* p = row + static_cast<int>(at.x) * 4;
                return (p[0] << 16) | (p[1] << 8) | p[2];
            };
            draw();
            EXPECT_GT(Colours(surface).size(), 3u) << "the picture is nearly one flat colour";

            // The free spots on screen: each shows its own sprite, for without it the pixel differs.
            std::vector<std::pair<platform::Vector3, uint32_t>> spots;
            for (BuildingSpot* spot : engine.FindObjectsOfType<BuildingSpot>()) {
                platform::Vector3 at = camera->WorldToScreenPoint(spot->gameObject()->position());
                // Keeps spots whose pixel lies inside the surface, as reading elsewhere would
                // leave its memory.
                if (spot->status == BuildingSpot::kFree && at.x >= 0 && at.x < 270 && at.y >= 0 &&
                    at.y < 480) {
                    spots.emplace_back(spot->gameObject()->position(), pixel(spot->gameObject()->position()));
                    // Hiding the sprite does not touch the picture already drawn, so later spots
                    // in this loop are still read from the full first frame.
                    spot->gameObject()->GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
                }
            }
            // With no spots the comparison loop would pass without checking anything.
            ASSERT_FALSE(spots.empty()) << "no free spot in view";
            draw();
            for (const auto& [position, withSpot] : spots) {
                EXPECT_NE(pixel(position), withSpot)
                    << "no spot drawn at " << position.x << ", " << position.y;
            }
        }
        // The renderer goes before the surface it draws into.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    EventBroker::ResetForTesting();
}

// The program itself under the dummy video driver, as CI runs it.
TEST(GamePicture, TheProgramSavesItsLastFrame) {
    Folder folder;
    fs::path picture = folder.path() / "S.png";
    // The dummy drivers let the program run without a display or sound device.
    testing_support::ProgramRun run =
        testing_support::RunProgram({"--data-dir", (folder.path() / "data").string(), "--seconds", "0.5",
                                     "--window", "180x320", "--screenshot", picture.string()},
                                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(run.status, 0) << run.err;
    SDL_Surface* surface = IMG_Load(picture.c_str());
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    // The saved picture must have exactly the size given to --window.
    EXPECT_EQ(surface->w, 180);
    EXPECT_EQ(surface->h, 320);
    EXPECT_GT(Colours(surface).size(), 3u);
    SDL_FreeSurface(surface);

    // A zero width must be refused with exit status 2 and an error that names the option.
    run = testing_support::RunProgram({"--headless", "--window", "0x320"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--window"), std::string::npos);
}

}  // namespace
}  // namespace morvale::render
