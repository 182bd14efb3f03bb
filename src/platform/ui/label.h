#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text_target.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_measurer.h"

namespace morvale::platform::ui {

// A text with inline markup, laid out in the element's rectangle: wrapped at word boundaries
// (between any two characters in Chinese) and shrunk as a whole until it fits, never cut inside
// a glyph. The text is what the player reads: set it from GameTranslations::t.
//
// The face follows the language unless `font` is set (a per-language font choice sets it). As a
// TextTarget it is what a Translator fills: font names are "Regular", "Bold" and "Cjk", an empty
// name giving the face back to the language.
class Label : public Graphic, public TextTarget {
  public:
    Label() { raycastTarget = false; }

    float fontSize = 40.0f;
    float minFontSize = 14.0f;
    bool bold = false;
    bool wrap = true;
    bool shrinkToFit = true;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    float lineSpacing = 1.0f;
    std::optional<FontFace> font;

    const std::string& text() const override { return _text; }
    void SetText(std::string text) override;
    std::string fontName() const override;
    std::string materialName() const override;
    void SetFont(const std::string& fontName, const std::string& material) override;
    // When the text last changed, in real seconds of the engine's clock (for the "<incr>" pop).
    double textChangedAt() const { return _textChangedAt; }

    FontFace face() const;
    // The layout for the element's current rectangle (cached until text, rectangle, style or
    // language change).
    const TextLayout& Layout() const;
    // Laid out as in a box scale times larger, then scaled down with it: a shrunk dialog shows
    // its texts smaller, not broken anew.
    const TextLayout& LayoutIn(float width, float height, float scale = 1.0f) const;
    // The text as it reads, without tags.
    std::string plainText() const;

  private:
    struct CacheKey {
        std::string text;
        float width = -1.0f;
        float height = -1.0f;
        float scale = 1.0f;
        float fontSize = 0.0f;
        float minFontSize = 0.0f;
        bool bold = false;
        bool wrap = false;
        bool shrink = false;
        int horizontal = 0;
        int vertical = 0;
        float lineSpacing = 0.0f;
        FontFace face = FontFace::Regular;
        Color color;
        uint32_t generation = 0;
    };

    std::string _text;
    double _textChangedAt = 0.0;
    mutable CacheKey _key;
    mutable TextLayout _layout;
};

}  // namespace morvale::platform::ui
