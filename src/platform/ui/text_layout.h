#pragma once

#include <string>
#include <vector>

#include "platform/ui/markup.h"
#include "platform/ui/text_measurer.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

// A piece of one line in one face and style, placed in its box.
struct PlacedRun {
    std::string text;
    FontFace face = FontFace::Regular;
    // Canvas units.
    float size = 0.0f;
    float x = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
    Color color;
    bool italic = false;
    bool incr = false;
};

struct TextLayoutOptions {
    float fontSize = 40.0f;
    Color color = Color::White();
    bool bold = false;
    // The face the text is written in; glyphs it lacks come from the CJK face.
    FontFace face = FontFace::Regular;
    bool wrap = true;
    // Shrink the whole text until it fits the box, down to minFontSize; never cut a glyph.
    bool shrinkToFit = true;
    float minFontSize = 12.0f;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    float lineSpacing = 1.0f;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    // The label's font size after shrinking.
    float fontSize = 0.0f;
    // Extent of the laid-out lines.
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
    // The text fits the box at `fontSize`; when even the smallest size does not, the lines that
    // fall below the box are left out whole.
    bool fits = true;
};

// Lays marked-up runs out in a box of the given size (canvas units), with positions relative to
// the box's top-left corner. Lines break at spaces and between CJK characters, never before a
// closing mark ("!", "！", "。") nor after an opening one ("（"). A shrinking text grows smaller
// (below its smallest size if it must) rather than break a word between letters; only a text
// that may not shrink breaks a word wider than the box between two characters.
TextLayout LayoutText(const std::vector<StyledRun>& runs, float boxWidth, float boxHeight,
                      const TextLayoutOptions& options,
                      const TextMeasurer& measurer = TextMeasurer::Current());

}  // namespace morvale::platform::ui
