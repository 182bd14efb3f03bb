/*
 * Holds a label's text and font choice and turns them into placed runs on demand. `Layout` takes
 * the element's rectangle and scale, `LayoutIn` parses the markup and lays it out, and the last
 * result is kept together with a key of its inputs. The style fields are public and can change
 * without a call, so changes are found by comparing with that key. Both methods share the one
 * cached result.
 */
#include "platform/ui/label.h"

#include <utility>

#include "platform/engine.h"
#include "platform/ui/markup.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

void Label::SetText(std::string text) {
    // Setting the same text again leaves the change time alone, so a caller that repeats it every
    // frame does not restart the pop.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    _textChangedAt = Engine::HasCurrent() ? Engine::Current().clock().unscaledTime() : 0.0;
}

std::string Label::fontName() const {
    // No font set gives the empty name, which `SetFont` turns back into no font.
    if (!font) {
        return "";
    }
    switch (*font) {
        case FontFace::Bold:
            return "Bold";
        case FontFace::Cjk:
            return "Cjk";
        case FontFace::Regular:
            break;
    }
    return "Regular";
}

std::string Label::materialName() const {
    return bold ? "Bold" : "Regular";
}

void Label::SetFont(const std::string& fontName, const std::string& material) {
    (void)material;  // one material per face
    if (fontName.empty()) {
        font.reset();
    } else if (fontName == "Bold") {
        font = FontFace::Bold;
    } else if (fontName == "Cjk") {
        font = FontFace::Cjk;
    } else {
        // Any name other than the two above, known or not, falls back to the regular face.
        font = FontFace::Regular;
    }
}

FontFace Label::face() const {
    return font.value_or(TextLanguage::DefaultFace(bold));
}

const TextLayout& Label::Layout() const {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr) {
        return LayoutIn(0.0f, 0.0f);
    }
    // An element shrunk by its own or a parent's scale (a dialog that opens or is kept inside the
    // screen) lays its text out at the size it was designed for.
    const float scale = rect->scale() > 0.0f ? rect->scale() : 1.0f;
    return LayoutIn(rect->rect().width, rect->rect().height, scale);
}

// The returned reference points at the cache: the next call with other inputs replaces what it
// shows, so copy the layout to keep two sizes side by side.
const TextLayout& Label::LayoutIn(float width, float height, float scale) const {
    // Most frames nothing changed: compare before building a key (which copies the text).
    const FontFace currentFace = face();
    if (_key.width == width && _key.height == height && _key.scale == scale && _key.text == _text &&
        _key.fontSize == fontSize && _key.minFontSize == minFontSize && _key.bold == bold &&
        _key.wrap == wrap && _key.shrink == shrinkToFit && _key.horizontal == static_cast<int>(horizontal) &&
        _key.vertical == static_cast<int>(vertical) && _key.lineSpacing == lineSpacing &&
        _key.face == currentFace && _key.color == color && _key.generation == TextLanguage::Generation()) {
        return _layout;
    }
    CacheKey key{_text,
                 width,
                 height,
                 scale,
                 fontSize,
                 minFontSize,
                 bold,
                 wrap,
                 shrinkToFit,
                 static_cast<int>(horizontal),
                 static_cast<int>(vertical),
                 lineSpacing,
                 currentFace,
                 color,
                 TextLanguage::Generation()};
    TextLayoutOptions options;
    options.fontSize = fontSize;
    options.minFontSize = minFontSize;
    options.color = color;
    options.bold = bold;
    options.face = key.face;
    options.wrap = wrap;
    options.shrinkToFit = shrinkToFit;
    options.horizontal = horizontal;
    options.vertical = vertical;
    options.lineSpacing = lineSpacing;
    _layout = LayoutText(ParseMarkup(_text), width / scale, height / scale, options);
    // The text was laid out at full font size in the enlarged box: at scale 0.5 a width of 300 was
    // treated as 600. Sizes and positions are halved here to fit the real box, with the line
    // breaks unchanged.
    if (scale != 1.0f) {
        for (PlacedRun& run : _layout.runs) {
            run.size *= scale;
            run.x *= scale;
            run.baseline *= scale;
            run.width *= scale;
        }
        _layout.fontSize *= scale;
        _layout.width *= scale;
        _layout.height *= scale;
    }
    // Stored after the layout is built, so that key and layout describe the same inputs.
    _key = std::move(key);
    return _layout;
}

std::string Label::plainText() const {
    return StripMarkup(_text);
}

}  // namespace morvale::platform::ui
