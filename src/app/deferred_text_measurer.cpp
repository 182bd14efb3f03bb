/*
 * Forwards each measurement to the one measurer that Fonts() picks on the first call and keeps in
 * the mutable _fonts, so later calls measure with the same one.
 */
#include "app/deferred_text_measurer.h"

#include <cstdio>

#include "app/window_module.h"

namespace morvale {

float DeferredTextMeasurer::Width(platform::ui::FontFace face, float size, std::string_view utf8) const {
    return Fonts().Width(face, size, utf8);
}

platform::ui::FontMetrics DeferredTextMeasurer::Metrics(platform::ui::FontFace face, float size) const {
    return Fonts().Metrics(face, size);
}

bool DeferredTextMeasurer::HasGlyph(platform::ui::FontFace face, char32_t codePoint) const {
    return Fonts().HasGlyph(face, codePoint);
}

const platform::ui::TextMeasurer& DeferredTextMeasurer::Fonts() const {
    if (_fonts == nullptr) {
        const WindowModuleEntry* module = WindowModule::Load();
        if (module == nullptr) {
            std::fprintf(stderr, "morvale: %s; text is measured roughly\n", WindowModule::error().c_str());
        }
        // A loaded module may still return null here; the estimate then steps in without a
        // message.
        const platform::ui::TextMeasurer* fonts = module != nullptr ? module->gameFonts() : nullptr;
        // The fallback is kept too, so a failed load is neither retried nor reported again.
        _fonts = fonts != nullptr ? fonts : &_estimate;
    }
    return *_fonts;
}

}  // namespace morvale
