#pragma once

#include <cstdint>
#include <string_view>

namespace morvale::platform::ui {

// The faces the interface writes with: the Latin and Cyrillic face in two weights, and the face
// for Chinese (which also covers Japanese and Korean).
enum class FontFace : int32_t { Regular = 0, Bold = 1, Cjk = 2 };

struct FontMetrics {
    // Canvas units above and below the baseline, and from one baseline to the next.
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
};

// Measures text with the game's fonts. The real one (SDL2_ttf, in the text library that the
// program and the tests link) is installed at start; until then, and in builds without it, an
// estimate from average glyph widths stands in so that layout still works.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width in canvas units of UTF-8 text in one face at a size in canvas units.
    virtual float Width(FontFace face, float size, std::string_view utf8) const = 0;
    virtual FontMetrics Metrics(FontFace face, float size) const = 0;
    // Whether the face has a glyph for the code point (so a Chinese language name in an English
    // list falls back to the CJK face instead of showing boxes).
    virtual bool HasGlyph(FontFace face, char32_t codePoint) const = 0;

    // The measurer in use; never null.
    static const TextMeasurer& Current();
    // Installs a measurer, which must outlive its use; null goes back to the estimate.
    static void Install(const TextMeasurer* measurer);
};

// Widths from average glyph proportions of the game's faces.
class ApproximateTextMeasurer : public TextMeasurer {
  public:
    float Width(FontFace face, float size, std::string_view utf8) const override;
    FontMetrics Metrics(FontFace face, float size) const override;
    bool HasGlyph(FontFace face, char32_t codePoint) const override;
};

// The face that labels write with by default follows the language of the texts: the CJK face for
// Chinese, Japanese and Korean, the Latin face otherwise.
class TextLanguage {
  public:
    static void Set(std::string_view languageCode);
    static FontFace DefaultFace(bool bold);
    static bool IsCjk(std::string_view languageCode);
    // Grows with every change of the language, so cached layouts know when to redo themselves.
    static uint32_t Generation();
};

// Whether a code point belongs to the CJK scripts (ideographs, kana, hangul, CJK punctuation and
// full-width forms): lines may break between any two of them.
bool IsCjkCodePoint(char32_t codePoint);

}  // namespace morvale::platform::ui
