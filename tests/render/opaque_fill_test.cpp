#include "render/opaque_fill.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace morvale::render {
namespace {

// Whatever the software renderer makes of an opaque fill of a rectangle in fractions of pixels
// (the way the scene's bars are drawn), the straight fill makes too, to the bit (the fourth
// byte included): cut at each edge of the clip and of the surface, off it, below a pixel wide.
TEST(OpaqueFillTest, LaysThePixelsTheRenderersFillLays) {
    constexpr int kWidth = 41;
    constexpr int kHeight = 23;
    const SDL_FRect rects[] = {{2.0f, 3.0f, 10.0f, 4.0f},  {2.6f, 3.4f, 10.7f, 4.9f},
                               {-3.7f, -2.2f, 9.1f, 8.6f}, {-0.6f, 5.5f, 3.2f, 2.0f},
                               {35.3f, 18.8f, 9.0f, 9.0f}, {7.2f, 9.9f, 0.4f, 0.3f},
                               {12.0f, 2.0f, 25.5f, 0.9f}, {0.0f, 0.0f, 41.0f, 23.0f},
                               {50.0f, 3.0f, 4.0f, 4.0f},  {-9.0f, -9.0f, 5.0f, 5.0f}};
    const SDL_Rect clips[] = {{0, 0, kWidth, kHeight}, {3, 4, 30, 15}};
    for (const SDL_Rect& clip : clips) {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(ours, nullptr);
        std::mt19937 random(3);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            static_cast<uint32_t*>(ours->pixels)[i] = random();
        }
        std::memcpy(theirs->pixels, ours->pixels, static_cast<size_t>(kHeight * ours->pitch));
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        int n = 0;
        for (const SDL_FRect& rect : rects) {
            SCOPED_TRACE(testing::Message() << "rect " << rect.x << ", " << rect.y << ", " << rect.w << " x "
                                            << rect.h << " clip " << clip.x << ", " << clip.y);
            const SDL_Color colour{static_cast<Uint8>(40 * n), static_cast<Uint8>(200 - 9 * n),
                                   static_cast<Uint8>(17 * n), 255};
            ++n;
            SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
            SDL_RenderFillRectF(renderer, &rect);
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(FillOpaque(ours, rect, colour, clip));
            int differing = 0;
            for (int i = 0; i < kWidth * kHeight; ++i) {
                differing +=
                    static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(theirs->pixels)[i];
            }
            ASSERT_EQ(differing, 0);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

}  // namespace
}  // namespace morvale::render
