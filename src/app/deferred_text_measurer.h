#pragma once

#include <string_view>

#include "platform/ui/text_measurer.h"

namespace morvale {

// The game's fonts, opened when a text is first measured rather than at start: a headless game
// that lays out no text (it draws nothing) loads neither the fonts nor the window module that
// holds them, and one that does measures as the window would. The estimate stands in when the
// fonts cannot be opened.
class DeferredTextMeasurer : public platform::ui::TextMeasurer {
  public:
    float Width(platform::ui::FontFace face, float size, std::string_view utf8) const override;
    platform::ui::FontMetrics Metrics(platform::ui::FontFace face, float size) const override;
    bool HasGlyph(platform::ui::FontFace face, char32_t codePoint) const override;

  private:
    const platform::ui::TextMeasurer& Fonts() const;

    mutable const platform::ui::TextMeasurer* _fonts = nullptr;
    platform::ui::ApproximateTextMeasurer _estimate;
};

}  // namespace morvale
