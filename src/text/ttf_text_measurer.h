#pragma once

#include <string_view>

#include "platform/ui/text_measurer.h"

namespace morvale::text {

class FontLibrary;

// Measures with the real fonts. Sizes are canvas units; a fractional size is measured at the
// nearest whole pixel size and scaled, which keeps widths within a fraction of a unit.
class TtfTextMeasurer : public platform::ui::TextMeasurer {
  public:
    explicit TtfTextMeasurer(FontLibrary& fonts) : _fonts(fonts) {}

    float Width(platform::ui::FontFace face, float size, std::string_view utf8) const override;
    platform::ui::FontMetrics Metrics(platform::ui::FontFace face, float size) const override;
    bool HasGlyph(platform::ui::FontFace face, char32_t codePoint) const override;

    // Opens the game's fonts and gives their measurer, for the whole run (install it to make it
    // the current one). Null when no font could be opened.
    static const TtfTextMeasurer* GameFonts();

  private:
    FontLibrary& _fonts;
};

}  // namespace morvale::text
