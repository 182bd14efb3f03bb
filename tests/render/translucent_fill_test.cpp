/*
 * Compares FillTranslucent pixel by pixel with SDL's own blit, then checks the calls it refuses.
 * In the first test two surfaces start with identical noise; one takes SDL's blend of a flat
 * surface, the other the fill, and both must end equal. The second test expects false for
 * arguments the fill does not take, so a caller has to look at the result.
 */
#include "render/translucent_fill.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>

namespace morvale::render {
namespace {

// Whatever SDL's software renderer would make of a flat translucent copy, the fill makes too, to
// the bit (the fourth byte included): the window's pictures must not change.
TEST(TranslucentFillTest, LaysThePixelsSdlsBlitLays) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 9;
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
        for (int alpha : {1, 77, 127, 128, 129, 160, 200, 230, 254}) {
            // Widths below, at and above the groups the fill lays at once, and their remainders.
            for (int width : {1, 3, 4, 7, 8, 13, 31, 35}) {
                SCOPED_TRACE(testing::Message()
                             << SDL_GetPixelFormatName(format) << " alpha " << alpha << " width " << width);
                SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
                SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
                SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
                ASSERT_NE(ours, nullptr);
                std::mt19937 random(static_cast<unsigned>(alpha));
                // Seeding with the alpha makes a failure repeatable. One random value goes to both
                // surfaces, and it fills the unused fourth byte too, so that byte is compared as
                // well.
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        const uint32_t noise = random();
                        static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] = noise;
                        static_cast<uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x] = noise;
                    }
                }
                const uint8_t r = 0x1F, g = 0x27, b = 0xF3;
                SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, r, g, b));
                // These formats carry no alpha of their own, so the translucency comes from the
                // surface's alpha modulation, which SDL applies only in a blending mode.
                SDL_SetSurfaceAlphaMod(flat, static_cast<Uint8>(alpha));
                SDL_SetSurfaceBlendMode(flat, SDL_BLENDMODE_BLEND);
                // The widest case ends at 2 + 35 = 37, exactly the right edge, while rows 0 and 8
                // stay outside the rectangle.
                SDL_Rect rect{2, 1, width, 7};
                SDL_Rect source{0, 0, rect.w, rect.h};
                // SDL writes the clipped rectangle back into its target argument, so it gets a
                // copy and rect stays unchanged for the fill.
                SDL_Rect target = rect;
                ASSERT_EQ(SDL_BlitSurface(flat, &source, theirs, &target), 0);
                ASSERT_TRUE(FillTranslucent(ours, rect, r, g, b, static_cast<uint8_t>(alpha)));
                int differing = 0;
                // Walks the whole surface, so a pixel written outside the rectangle counts too. A
                // plain index works because 37 pixels of 4 bytes make rows of 148 bytes, without
                // padding.
                for (int i = 0; i < kWidth * kHeight; ++i) {
                    differing +=
                        static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(theirs->pixels)[i];
                }
                EXPECT_EQ(differing, 0);
                SDL_FreeSurface(ours);
                SDL_FreeSurface(theirs);
                SDL_FreeSurface(flat);
            }
        }
    }
}

TEST(TranslucentFillTest, LeavesOtherFormatsAndOutOfBoundsRectanglesToSdl) {
    SDL_Surface* withAlpha = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_FALSE(FillTranslucent(withAlpha, {0, 0, 8, 8}, 1, 2, 3, 100));
    // Starting at 4 with a size of 8 reaches 12 on a surface of 8.
    EXPECT_FALSE(FillTranslucent(plain, {4, 4, 8, 8}, 1, 2, 3, 100));
    // Format and bounds are fine here; the full alpha of 255 alone makes the fill decline.
    EXPECT_FALSE(FillTranslucent(plain, {0, 0, 8, 8}, 1, 2, 3, 255));
    EXPECT_FALSE(FillTranslucent(nullptr, {0, 0, 8, 8}, 1, 2, 3, 100));
    SDL_FreeSurface(withAlpha);
    SDL_FreeSurface(plain);
}

}  // namespace
}  // namespace morvale::render
