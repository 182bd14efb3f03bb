/*
 * Measures text by asking SDL2_ttf at a whole pixel size and scaling the answer to the size
 * requested. Fonts come from the shared FontLibrary, whose cache may grow during these const
 * calls. When no font is available, widths and metrics fall back to the approximate measurer.
 */
#include "text/ttf_text_measurer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "text/font_library.h"

namespace morvale::text {
namespace {

// The font is opened at most this big; larger text is measured at it and scaled.
constexpr int kLargestPixelSize = 512;

int PixelSize(float size) {
    // Written as a negation so that NaN also lands here and does not reach lround. Below the
    // limit, 14.5 rounds to 15 and 0.3 is raised to 1.
    if (!(size < static_cast<float>(kLargestPixelSize))) {
        return kLargestPixelSize;
    }
    return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

float TtfTextMeasurer::Width(platform::ui::FontFace face, float size, std::string_view utf8) const {
    if (utf8.empty()) {
        return 0.0f;
    }
    const int pixels = PixelSize(size);
    TTF_Font* font = _fonts.Font(face, pixels);
    if (font == nullptr) {
        return platform::ui::ApproximateTextMeasurer().Width(face, size, utf8);
    }
    int width = 0;
    int height = 0;
    // SDL2_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return platform::ui::ApproximateTextMeasurer().Width(face, size, utf8);
    }
    // At size 14.4 the font is opened at 14 pixels; a measured 70 becomes 70 * 14.4 / 14 = 72.
    return static_cast<float>(width) * size / static_cast<float>(pixels);
}

platform::ui::FontMetrics TtfTextMeasurer::Metrics(platform::ui::FontFace face, float size) const {
    const int pixels = PixelSize(size);
    TTF_Font* font = _fonts.Font(face, pixels);
    if (font == nullptr) {
        return platform::ui::ApproximateTextMeasurer().Metrics(face, size);
    }
    const float scale = size / static_cast<float>(pixels);
    // SDL2_ttf gives the descent as negative below the baseline; here it is turned positive.
    return {static_cast<float>(TTF_FontAscent(font)) * scale,
            static_cast<float>(-TTF_FontDescent(font)) * scale,
            static_cast<float>(TTF_FontLineSkip(font)) * scale};
}

bool TtfTextMeasurer::HasGlyph(platform::ui::FontFace face, char32_t codePoint) const {
    // Glyph coverage does not depend on size, so this uses the size Open has already cached.
    TTF_Font* font = _fonts.Font(face, 16);
    if (font == nullptr) {
        return false;
    }
    // A face that stands in for a missing one answers for itself.
    return TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

const TtfTextMeasurer* TtfTextMeasurer::GameFonts() {
    FontLibrary& fonts = FontLibrary::Game();
    if (!fonts.Open()) {
        return nullptr;
    }
    // Built only after a successful Open, and it refers to the library, which is static as well
    // and outlives it.
    static const TtfTextMeasurer measurer(fonts);
    return &measurer;
}

}  // namespace morvale::text
