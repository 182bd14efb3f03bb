#include "render/sprite_blend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace morvale::render {
namespace {

// Whatever SDL's blended blit of a sprite's pixels onto the window's makes, the straight blend
// makes too, to the bit (the fourth byte included), wherever the picture lies against the clip:
// runs of clear, opaque and translucent pixels, so that both the grouped and the single pixels
// of every kind are met.
TEST(SpriteBlendTest, LaysThePixelsSdlsBlitLays) {
    constexpr int kWidth = 61;
    constexpr int kHeight = 43;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 29, 17, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(picture, nullptr);
    std::mt19937 random(5);
    auto* pixels = static_cast<uint32_t*>(picture->pixels);
    for (int i = 0; i < picture->w * picture->h; ++i) {
        const uint32_t colour = random() & 0x00FFFFFFu;
        const int run = (i / 5) % 4;
        const uint32_t alpha = run == 0 ? 0u : run == 1 ? 255u : random() & 0xFFu;
        pixels[i] = colour | alpha << 24;
    }
    for (int i = 0; i < kWidth * kHeight; ++i) {
        static_cast<uint32_t*>(ours->pixels)[i] = random();
    }
    std::memcpy(theirs->pixels, ours->pixels, static_cast<size_t>(kHeight * ours->pitch));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{3, 2, 50, 38};
    SDL_SetClipRect(theirs, &clip);
    for (SDL_Point at : {SDL_Point{-7, -5}, SDL_Point{10, 9}, SDL_Point{40, 30}, SDL_Point{11, 10}}) {
        SDL_Rect place{at.x, at.y, picture->w, picture->h};
        ASSERT_EQ(SDL_BlitSurface(picture, nullptr, theirs, &place), 0);
        ASSERT_TRUE(BlendPicture(picture, ours, at, clip));
    }
    int differing = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        differing += static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(theirs->pixels)[i];
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

TEST(SpriteBlendTest, LeavesOtherFormatsToSdl) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* mirrored = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_BGR888);
    const SDL_Rect clip{0, 0, 8, 8};
    EXPECT_FALSE(BlendPicture(other, window, {0, 0}, clip));
    EXPECT_FALSE(BlendPicture(picture, mirrored, {0, 0}, clip));
    EXPECT_FALSE(BlendPicture(nullptr, window, {0, 0}, clip));
    EXPECT_TRUE(BlendPicture(picture, window, {20, 20}, clip));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(other);
    SDL_FreeSurface(window);
    SDL_FreeSurface(mirrored);
}

}  // namespace
}  // namespace morvale::render
