/*
 * Draws the same turned sprites twice, through SDL's software renderer and through RotatedSprites
 * on a second renderer, and compares the two surfaces pixel by pixel. A first frame asks for each
 * turn and must leave nothing kept. Two further frames, each closed by EndFrame, must then draw
 * each turn and match SDL's picture. The count of kept turns is read only after those frames,
 * since it depends on what earlier ones asked for.
 */
#include "render/rotated_sprites.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace morvale::render {
namespace {

// A kept turn must lay what the software renderer's own turning lays, to the bit, at any angle,
// flip, size, pivot, tint and place (partly off the picture too), the first time and from the keep.
TEST(RotatedSpritesTest, DrawsWhatTheRenderersOwnTurningDraws) {
    constexpr int kSide = 160;
    // Art of soft edges and every kind of alpha: a gradient disc on a transparent square.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < art->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(art->pixels) + y * art->pitch);
        for (int x = 0; x < art->w; ++x) {
            const int dx = x - 20;
            const int dy = y - 12;
            // The factor 4 on dy makes the disc half as high as it is wide, to suit the 40 x 24
            // art. The centre gets 255, the left edge at mid height 255 - 400 / 2 = 55, and the
            // corner 255 - 976 / 2, which is held at 0.
            const int alpha = std::max(0, 255 - (dx * dx + 4 * dy * dy) / 2);
            row[x] = SDL_MapRGBA(art->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 10), 90,
                                 static_cast<Uint8>(alpha));
        }
    }
    struct Case {
        SDL_FRect target;
        double angle;
        SDL_FPoint pivot;
        SDL_RendererFlip flip;
        SDL_Color tint;
    };
    // The entry at angle 0 is mirrored, so it still belongs to the keep; only a copy neither
    // turned nor mirrored is refused at the end.
    const Case cases[] = {
        {{30.4f, 40.7f, 40.0f, 24.0f}, 17.3, {20.0f, 12.0f}, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {{50.2f, 20.9f, 61.5f, 17.3f}, 80.850403, {30.7f, 8.6f}, SDL_FLIP_NONE, {255, 255, 255, 90}},
        {{-12.6f, 70.1f, 40.0f, 24.0f}, 90.0, {20.0f, 12.0f}, SDL_FLIP_NONE, {200, 120, 40, 255}},
        {{100.0f, 140.5f, 33.3f, 30.1f}, 180.0, {5.0f, 25.0f}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 200}},
        {{80.5f, 80.5f, 40.0f, 24.0f}, -45.5, {20.0f, 12.0f}, SDL_FLIP_VERTICAL, {255, 255, 255, 255}},
        {{10.0f, 10.0f, 40.0f, 24.0f}, 0.0, {20.0f, 12.0f}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},
        {{140.2f, -5.5f, 52.0f, 31.0f}, 270.0, {26.0f, 15.5f}, SDL_FLIP_NONE, {90, 255, 255, 128}},
    };
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* theirRenderer = SDL_CreateSoftwareRenderer(theirs);
    SDL_Renderer* ourRenderer = SDL_CreateSoftwareRenderer(ours);
    ASSERT_NE(theirRenderer, nullptr);
    ASSERT_NE(ourRenderer, nullptr);
    SDL_Texture* theirTexture = SDL_CreateTextureFromSurface(theirRenderer, art);
    SDL_Texture* ourTexture = SDL_CreateTextureFromSurface(ourRenderer, art);
    // Both textures need the same filter, or the comparison would measure the scale mode and not
    // the turning.
    for (SDL_Texture* texture : {theirTexture, ourTexture}) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // The clip covers x 4 to 153 and y 6 to 145, so the targets that start at -12.6 and -5.5 or
    // run past 145 are cut by it.
    const SDL_Rect clip{4, 6, kSide - 10, kSide - 20};
    // Rows are copied through the pitch, and whole 32-bit values are kept, so the unused fourth
    // byte is compared too.
    auto pixels = [](const SDL_Surface* surface) {
        std::vector<uint32_t> colours;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            colours.insert(colours.end(), row, row + surface->w);
        }
        return colours;
    };
    RotatedSprites turns(ourRenderer);
    // A turn asked for once is not kept: the renderer draws it.
    EXPECT_FALSE(turns.Draw(ourTexture, cases[0].target, cases[0].angle, cases[0].pivot, cases[0].flip,
                            cases[0].tint));
    // The first case is now asked for twice within one frame, yet nothing may be kept when the
    // frame ends: repeats inside a frame do not count as a second asking.
    for (const Case& c : cases) {
        turns.Draw(ourTexture, c.target, c.angle, c.pivot, c.flip, c.tint);
    }
    turns.EndFrame();
    EXPECT_EQ(turns.kept(), 0u);
    // Round 0 is the second frame to ask for these turns, and from here Draw must accept them;
    // round 1 repeats them from the keep.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "angle " << c.angle << " flip " << c.flip << " round " << round);
            // SDL_RenderClear ignores the clip, so the whole surface goes back to one colour and
            // no earlier case shows through.
            for (SDL_Renderer* renderer : {theirRenderer, ourRenderer}) {
                SDL_SetRenderDrawColor(renderer, 0x40, 0x80, 0x30, 255);
                SDL_RenderClear(renderer);
                SDL_RenderSetClipRect(renderer, &clip);
            }
            // SDL's copy takes its tint from the texture's state, so it is set here by hand; Draw
            // gets the same tint as an argument.
            SDL_SetTextureBlendMode(theirTexture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(theirTexture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(theirTexture, c.tint.a);
            SDL_RenderCopyExF(theirRenderer, theirTexture, nullptr, &c.target, c.angle, &c.pivot, c.flip);
            SDL_SetTextureBlendMode(ourTexture, SDL_BLENDMODE_BLEND);
            ASSERT_TRUE(turns.Draw(ourTexture, c.target, c.angle, c.pivot, c.flip, c.tint));
            // SDL may queue draw commands, so both renderers are flushed before their surfaces are
            // read.
            SDL_RenderFlush(theirRenderer);
            SDL_RenderFlush(ourRenderer);
            EXPECT_TRUE(pixels(theirs) == pixels(ours));
        }
        turns.EndFrame();
    }
    // One entry for each case: the second round added none, and no two cases share one.
    EXPECT_EQ(turns.kept(), std::size(cases));
    // An unturned, unmirrored copy is the renderer's plain (stretched) copy: not for the keep.
    EXPECT_FALSE(turns.Draw(ourTexture, {0.0f, 0.0f, 50.0f, 30.0f}, 360.0, {25.0f, 15.0f}, SDL_FLIP_NONE,
                            {255, 255, 255, 255}));
    // Destroying a renderer also frees its textures, so the textures go first; the surfaces go
    // last because the renderers draw into them.
    SDL_DestroyTexture(theirTexture);
    SDL_DestroyTexture(ourTexture);
    SDL_DestroyRenderer(theirRenderer);
    SDL_DestroyRenderer(ourRenderer);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(art);
}

}  // namespace
}  // namespace morvale::render
