#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

// A stretch of text with one style.
struct StyledRun {
    std::string text;
    // Size as a factor of the label's font size ("<size=75%>" gives 0.75), unless `absoluteSize`.
    float sizeFactor = 1.0f;
    // Size in canvas units ("<size=40>"); 0 when the size is relative.
    float absoluteSize = 0.0f;
    // The colour given by "<color=...>", or none for the label's own colour.
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    // "<incr>": the text pops in when the label shows it (wave banners).
    bool incr = false;

    friend bool operator==(const StyledRun& a, const StyledRun& b) = default;
};

// Splits a marked-up text into runs. The tags the game's texts use:
//   <size=75%> <size=40> ... </size>    relative or absolute size
//   <color=yellow> <color=#F29E38> <color=#F29E38CC> ... </color>
//   <b> ... </b>   <i> ... </i>          bold, italic
//   <incr> ... </incr>                   the pop-in effect of banners
//   <br>                                 a line break (as does "\n")
// Tags nest; a closing tag ends the innermost tag of its kind. A text that is not one of these
// tags (a lone "<", "a < b", an unknown "<blink>") is shown as written. Runs with equal styles
// are merged and empty runs are dropped.
std::vector<StyledRun> ParseMarkup(std::string_view text);

// The colour for a markup colour value: a name (white, black, red, green, blue, yellow, orange,
// purple, grey/gray, cyan) or #RGB, #RRGGBB, #RRGGBBAA. None when it is neither.
std::optional<Color> ParseColor(std::string_view value);

// The text without its tags, as it reads.
std::string StripMarkup(std::string_view text);

}  // namespace morvale::platform::ui
