/*
 * Lays generated pictures onto two surfaces that start out equal, one through SDL_BlitSurface and
 * one through BlendPicture, and compares them after each placement. MakePicture builds the pixels
 * from an alpha function, SpritePicture prepares them once, and the same prepared picture is then
 * used at all places. The pictures mix clear, opaque and translucent runs or hold just one kind. A
 * last test checks which surface formats are accepted and which are refused.
 */
#include "render/sprite_blend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>

#include "render/sprite_picture.h"

namespace morvale::render {
namespace {

// Larger than the clip used below, which leaves a margin on all four sides where a stray write
// would be noticed.
constexpr int kTargetWidth = 61;
constexpr int kTargetHeight = 43;

// Owns the SDL surface and frees it at the end of the scope, also when an ASSERT leaves the test
// early. Copying is deleted because two owners would free it twice.
struct Surface {
    explicit Surface(SDL_Surface* made) : surface(made) {}
    ~Surface() { SDL_FreeSurface(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Tests index this as one run of width * height values, which needs rows without padding: 61
    // pixels of 4 bytes fill a pitch of 244.
    uint32_t* pixels() const { return static_cast<uint32_t*>(surface->pixels); }
    SDL_Surface* surface;
};

// A picture of the art's format whose pixel (x, y) is `alpha(x, y)` over random colours.
SDL_Surface* MakePicture(int width, int height, const std::function<uint32_t(int, int)>& alpha) {
    // ABGR8888 keeps alpha in the top 8 bits, hence the shift by 24 below; alpha must return 0 to
    // 255. The caller owns the surface.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    // Seeded from the size, so a failing picture comes out the same on the next run.
    std::mt19937 random(static_cast<unsigned>(width * 131 + height));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = (random() & 0x00FFFFFFu) | alpha(x, y) << 24;
        }
    }
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    return picture;
}

// Runs of every kind and of lengths 1 to 9, so that they start and end at every place in a
// group of four, shifted from row to row; one translucent value in four is a nearly clear or
// nearly opaque one.
uint32_t MixedRuns(int x, int y) {
    // Walks the runs from the left until one holds x. In row 0 the first lengths are 1, 6 and 2: x
    // = 0 is clear, 1 to 6 opaque, 7 and 8 translucent. Every length is at least 1, so the loop
    // ends.
    int start = 0;
    for (int run = 0;; ++run) {
        const int length = 1 + (run * 5 + y * 3) % 9;
        if (x < start + length) {
            const int kind = (run * 7 + y) % 3;
            // The value stays within 1 to 253, so a translucent pixel never turns into a clear or
            // opaque one.
            const uint32_t translucent = 1u + static_cast<uint32_t>((x * 37 + y * 11) % 253);
            return kind == 0 ? 0u : kind == 1 ? 255u : translucent;
        }
        start += length;
    }
}

struct PictureCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int width;
    int height;
    std::function<uint32_t(int, int)> alpha;
};

void PrintTo(const PictureCase& param, std::ostream* out) {
    *out << param.name;
}

class SpriteBlendTest : public testing::TestWithParam<PictureCase> {};

// Whatever SDL's blended blit of a sprite's pixels onto the window's makes, the straight blend
// makes too, to the bit (the fourth byte included), wherever the picture lies against the clip:
// cut at each edge and corner, wholly inside, wholly outside.
TEST_P(SpriteBlendTest, LaysThePixelsSdlsBlitLays) {
    const PictureCase& param = GetParam();
    Surface picture(MakePicture(param.width, param.height, param.alpha));
    Surface ours(SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888));
    Surface theirs(
        SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_RGB888));
    ASSERT_NE(picture.surface, nullptr);
    const SpritePicture prepared(*picture.surface);
    // A picture of a refused format has width 0, so this shows that the pixels were taken in.
    ASSERT_EQ(prepared.width(), param.width);
    std::mt19937 random(5);
    for (int i = 0; i < kTargetWidth * kTargetHeight; ++i) {
        ours.pixels()[i] = random();
    }
    std::memcpy(theirs.pixels(), ours.pixels(), static_cast<size_t>(kTargetHeight * ours.surface->pitch));
    const SDL_Rect clip{3, 2, 50, 38};
    // SDL reads the clip from the target surface, while BlendPicture receives the same rectangle
    // as an argument.
    SDL_SetClipRect(theirs.surface, &clip);
    const int w = param.width;
    const int h = param.height;
    // For a picture 29 wide and a clip over x 3 to 52, these run from -27, wholly outside, and
    // -25, one column inside, through 24, flush with the right edge, to 52, one column inside, and
    // 53, outside again.
    const int xs[] = {clip.x - w - 1,
                      clip.x - w + 1,
                      clip.x - 2,
                      clip.x,
                      clip.x + 5,
                      clip.x + 6,
                      clip.x + 7,
                      clip.x + clip.w - w,
                      clip.x + clip.w - w + 1,
                      clip.x + clip.w - 1,
                      clip.x + clip.w};
    const int ys[] = {clip.y - h, clip.y - h + 1,          clip.y - 1,
                      clip.y + 4, clip.y + clip.h - h + 1, clip.y + clip.h - 1};
    // The surfaces are not reset between places, so each blend falls on the results of earlier
    // ones. The ASSERTs stop at the first difference, which would otherwise spread to later
    // places.
    for (int y : ys) {
        for (int x : xs) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            // Made anew for each blit, because SDL writes the clipped rectangle back into it.
            SDL_Rect place{x, y, w, h};
            ASSERT_EQ(SDL_BlitSurface(picture.surface, nullptr, theirs.surface, &place), 0);
            ASSERT_TRUE(BlendPicture(prepared, ours.surface, {x, y}, clip));
            int differing = 0;
            for (int i = 0; i < kTargetWidth * kTargetHeight; ++i) {
                differing += ours.pixels()[i] != theirs.pixels()[i];
            }
            ASSERT_EQ(differing, 0);
        }
    }
}

// The widths of 3 and 1 are below a group of four pixels. The Translucent alphas run from 1 to 254
// and so never reach either end.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SpriteBlendTest,
    testing::Values(PictureCase{"MixedRuns", 29, 17, MixedRuns},
                    PictureCase{"WideMixedRuns", 47, 9, MixedRuns},
                    PictureCase{"NarrowMixedRuns", 3, 12, MixedRuns},
                    PictureCase{"Translucent", 13, 7,
                                [](int x, int y) { return 1u + (x * 29 + y * 7) % 254; }},
                    PictureCase{"Clear", 11, 6, [](int, int) { return 0u; }},
                    PictureCase{"Opaque", 11, 6, [](int, int) { return 255u; }},
                    PictureCase{"OneClearPixel", 1, 1, [](int, int) { return 0u; }},
                    PictureCase{"OneOpaquePixel", 1, 1, [](int, int) { return 255u; }},
                    PictureCase{"OneTranslucentPixel", 1, 1, [](int, int) { return 77u; }}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// BlendPicture returns false when it cannot take the target, which leaves the drawing to the
// caller; a null target is refused in the same way.
TEST(SpriteBlendFormatTest, LeavesOtherFormatsToSdl) {
    Surface picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888));
    Surface other(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    Surface window(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888));
    Surface mirrored(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_BGR888));
    const SDL_Rect clip{0, 0, 8, 8};
    // A picture of another format has nothing to lay.
    EXPECT_EQ(SpritePicture(*other.surface).width(), 0);
    EXPECT_FALSE(BlendPicture(SpritePicture(*picture.surface), mirrored.surface, {0, 0}, clip));
    EXPECT_FALSE(BlendPicture(SpritePicture(*picture.surface), nullptr, {0, 0}, clip));
    // True means the formats were accepted, not that pixels were laid: at (20, 20) the picture is
    // wholly outside the 8 x 8 clip.
    EXPECT_TRUE(BlendPicture(SpritePicture(*picture.surface), window.surface, {20, 20}, clip));
}

}  // namespace
}  // namespace morvale::render
