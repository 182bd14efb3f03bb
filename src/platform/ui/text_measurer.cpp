/*
 * Estimates text widths and line metrics as fixed shares of the font size, and holds the
 * process-wide choice of measurer and default face. Installing a measurer and switching between
 * CJK and other languages raise the same counter, so one comparison tells a cached layout that
 * either has changed.
 */
#include "platform/ui/text_measurer.h"

#include <string>

#include "platform/ui/utf8.h"

namespace morvale::platform::ui {
namespace {

const TextMeasurer*& Installed() {
    static const TextMeasurer* installed = nullptr;
    return installed;
}

struct LanguageState {
    bool cjk = false;
    uint32_t generation = 0;
};

LanguageState& Language() {
    static LanguageState state;
    return state;
}

}  // namespace

const TextMeasurer& TextMeasurer::Current() {
    static const ApproximateTextMeasurer estimate;
    const TextMeasurer* installed = Installed();
    return installed != nullptr ? *installed : estimate;
}

void TextMeasurer::Install(const TextMeasurer* measurer) {
    Installed() = measurer;
    // Widths can change with the measurer while the language stays the same, so this counts as a
    // new generation too.
    ++Language().generation;
}

bool IsCjkCodePoint(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

float ApproximateTextMeasurer::Width(FontFace face, float size, std::string_view utf8) const {
    float width = 0.0f;
    size_t offset = 0;
    while (offset < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, offset);
        // At size 40 a CJK character takes 40 units in either weight, a space 12.8 and other
        // characters 24, or 26.4 in Bold.
        if (IsCjkCodePoint(c)) {
            width += size;
        } else if (c == ' ') {
            width += size * 0.32f;
        } else {
            width += size * (face == FontFace::Bold ? 0.66f : 0.6f);
        }
    }
    return width;
}

FontMetrics ApproximateTextMeasurer::Metrics(FontFace, float size) const {
    // Line height is ascent plus descent: at size 40, 37.2 + 9.6 = 46.8.
    return {size * 0.93f, size * 0.24f, size * 1.17f};
}

bool ApproximateTextMeasurer::HasGlyph(FontFace, char32_t) const {
    return true;
}

void TextLanguage::Set(std::string_view languageCode) {
    LanguageState& state = Language();
    const bool cjk = IsCjk(languageCode);
    // Going from "jp" to "kr" keeps the same default face, so the generation stays as it is.
    if (cjk != state.cjk) {
        state.cjk = cjk;
        ++state.generation;
    }
}

FontFace TextLanguage::DefaultFace(bool bold) {
    if (Language().cjk) {
        return FontFace::Cjk;
    }
    return bold ? FontFace::Bold : FontFace::Regular;
}

bool TextLanguage::IsCjk(std::string_view code) {
    return code == "cn" || code == "c1" || code == "jp" || code == "kr" || code == "zh" || code == "ja" ||
           code == "ko";
}

uint32_t TextLanguage::Generation() {
    return Language().generation;
}

}  // namespace morvale::platform::ui
