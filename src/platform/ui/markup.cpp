/*
 * Parses inline markup into runs of text with one style each. `Scan` walks the text once, passing
 * plain stretches and recognised tags in order to a `Parser`, which keeps the tags still open and
 * stamps their combined style on each stretch. Anything `ReadTag` rejects stays in the text as
 * written, so bad markup is shown and never reported as an error. `StripMarkup` runs the same
 * parse and joins the texts, so its result matches what is displayed.
 */
#include "platform/ui/markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace morvale::platform::ui {
namespace {

enum class TagKind { Size, Color, Bold, Italic, Incr, Break };

// Texts come from a downloaded document: sizes stay within what a label can show, and tags
// nested deeper than any text of ours are dropped, so no text makes the parse slow.
constexpr float kSmallestFactor = 0.05f;
constexpr float kLargestFactor = 10.0f;
constexpr float kLargestSize = 1000.0f;
constexpr size_t kDeepestNesting = 16;

// One recognised tag. For a size, either `absoluteSize` is above zero or `sizeFactor` applies; the
// other fields keep their defaults for kinds that do not use them.
struct Tag {
    TagKind kind;
    bool closing = false;
    float sizeFactor = 1.0f;
    float absoluteSize = 0.0f;
    Color color;
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Only ASCII letters change, so the bytes of multi-byte characters pass through intact and
        // the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "40abc" is no number. The negated comparison also
    // rejects NaN, which `from_chars` can read and a plain `value < 0` would let through.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0.0f) || value > 100000.0f) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint8_t> Hex(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Reads "<...>" at the start of `text` (which begins with '<'); none when it is no known tag.
std::optional<Tag> ReadTag(std::string_view body) {
    // `body` is what stands between the angle brackets, without them.
    Tag tag{};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    std::string_view value;
    bool hasValue = false;
    if (const size_t equals = body.find('='); equals != std::string_view::npos) {
        name = body.substr(0, equals);
        value = body.substr(equals + 1);
        hasValue = true;
        // Two characters at least, so that a lone quote is not taken for both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
    }
    const std::string lower = Lower(name);
    // A closing tag carries no value, so "</size=40>" stays visible text.
    if (tag.closing && hasValue) {
        return std::nullopt;
    }
    if (lower == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) {
            return tag;
        }
        if (!hasValue || value.empty()) {
            return std::nullopt;
        }
        if (value.back() == '%') {
            const auto percent = ParseNumber(value.substr(0, value.size() - 1));
            if (!percent) {
                return std::nullopt;
            }
            // "75%" gives 0.75, while "0%" is raised to 0.05.
            tag.sizeFactor = std::clamp(*percent / 100.0f, kSmallestFactor, kLargestFactor);
        } else {
            std::string_view number = value;
            // The unit is removed only if something stands before it; "px" alone goes on to fail
            // as a number.
            if (number.size() > 2 && Lower(number.substr(number.size() - 2)) == "px") {
                number.remove_suffix(2);
            }
            const auto size = ParseNumber(number);
            if (!size) {
                return std::nullopt;
            }
            // The lower bound of 1 keeps an absolute size above zero, which is how `Current` tells
            // it from a relative one.
            tag.absoluteSize = std::clamp(*size, 1.0f, kLargestSize);
        }
        return tag;
    }
    if (lower == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing) {
            return tag;
        }
        const auto color = hasValue ? ParseColor(value) : std::nullopt;
        if (!color) {
            return std::nullopt;
        }
        tag.color = *color;
        return tag;
    }
    if (hasValue) {
        return std::nullopt;
    }
    if (lower == "b") {
        tag.kind = TagKind::Bold;
    } else if (lower == "i") {
        tag.kind = TagKind::Italic;
    } else if (lower == "incr") {
        tag.kind = TagKind::Incr;
    } else if (lower == "br" || lower == "br/") {
        // "</br>" also arrives here, as a closing tag named "br", and `Apply` turns it into a line
        // break like the others.
        tag.kind = TagKind::Break;
    } else {
        return std::nullopt;
    }
    return tag;
}

// Collects the runs of one text. `Text` appends in the style of the tags open at that moment, so
// calls must come in text order, with `Apply` between them.
class Parser {
  public:
    std::vector<StyledRun> runs;

    void Text(std::string_view text) {
        if (text.empty()) {
            return;
        }
        StyledRun run = Current();
        if (!runs.empty()) {
            StyledRun& last = runs.back();
            // Equality covers the text too, so the last run's text is copied in first and the
            // comparison then decides on style alone. Text on both sides of a dropped or empty tag
            // thus ends up in one run.
            run.text = last.text;
            if (run == last) {
                last.text.append(text);
                return;
            }
        }
        run.text = text;
        runs.push_back(std::move(run));
    }

    void Apply(const Tag& tag) {
        // Handled before the closing check because a break is never opened; its newline takes the
        // current style.
        if (tag.kind == TagKind::Break) {
            Text("\n");
            return;
        }
        if (!tag.closing) {
            if (_open.size() < kDeepestNesting) {
                _open.push_back(tag);
            }
            return;
        }
        // A closing tag ends the innermost open tag of its kind; a stray one is dropped.
        for (size_t i = _open.size(); i > 0; --i) {
            if (_open[i - 1].kind == tag.kind) {
                // The tag may lie below others, which stay open: after "<b><i></b>" the italic
                // goes on.
                _open.erase(_open.begin() + static_cast<std::ptrdiff_t>(i - 1));
                return;
            }
        }
    }

  private:
    // The style of the open tags, as a run without text.
    StyledRun Current() const {
        // Rebuilt from the outermost tag inwards, so inner tags refine or override outer ones and
        // closing a tag needs no saved style.
        StyledRun style;
        for (const Tag& tag : _open) {
            switch (tag.kind) {
                case TagKind::Size:
                    // An absolute size discards the factors outside it, while relative sizes
                    // inside it still multiply: 40 around 50% keeps `absoluteSize` 40 with a
                    // factor of 0.5. Two nested 50% give 0.25. The clamp at each level keeps deep
                    // nesting within range.
                    if (tag.absoluteSize > 0.0f) {
                        style.absoluteSize = tag.absoluteSize;
                        style.sizeFactor = 1.0f;
                    } else {
                        style.sizeFactor =
                            std::clamp(style.sizeFactor * tag.sizeFactor, kSmallestFactor, kLargestFactor);
                    }
                    break;
                case TagKind::Color:
                    style.color = tag.color;
                    break;
                case TagKind::Bold:
                    style.bold = true;
                    break;
                case TagKind::Italic:
                    style.italic = true;
                    break;
                case TagKind::Incr:
                    style.incr = true;
                    break;
                case TagKind::Break:
                    break;
            }
        }
        return style;
    }

    // Open tags, outermost first, never more than `kDeepestNesting`.
    std::vector<Tag> _open;
};

// Texts come from a downloaded document; a tag longer than this is not one of ours.
constexpr size_t kLongestTag = 32;

template <class OnText, class OnTag>
void Scan(std::string_view text, OnText onText, OnTag onTag) {
    // `start` marks the first character not yet handed on, `i` the one being examined; the gap
    // between them is plain text.
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos || close - i - 1 > kLongestTag) {
            ++i;
            continue;
        }
        const auto tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (!tag) {
            // Moves on by a single character, not past the '>', since a real tag may begin inside
            // the rejected stretch: in "a < <b>x" the first '<' fails and the "<b>" after it is
            // still found.
            ++i;
            continue;
        }
        // The text before the tag goes out first, so it gets the style from before the tag takes
        // effect.
        onText(text.substr(start, i - start));
        onTag(*tag);
        i = close + 1;
        start = i;
    }
    // Hands on the rest after the last tag; it may be empty, which `Parser::Text` ignores.
    onText(text.substr(start));
}

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, Color>, 12> kNames{{
        {"white", {255, 255, 255, 255}},
        {"black", {0, 0, 0, 255}},
        {"red", {240, 90, 40, 255}},
        {"green", {92, 196, 92, 255}},
        {"blue", {57, 130, 224, 255}},
        {"yellow", {255, 214, 64, 255}},
        {"orange", {242, 158, 56, 255}},
        {"purple", {176, 124, 242, 255}},
        {"grey", {160, 160, 160, 255}},
        {"gray", {160, 160, 160, 255}},
        {"cyan", {57, 181, 224, 255}},
        {"gold", {242, 194, 48, 255}},
    }};
    // Names match in any letter case and are tried before the '#' forms.
    const std::string lower = Lower(value);
    for (const auto& [name, color] : kNames) {
        if (lower == name) {
            return color;
        }
    }
    if (value.empty() || value.front() != '#') {
        return std::nullopt;
    }
    std::string_view digits = value.substr(1);
    std::array<uint8_t, 8> nibbles{};
    // This check also bounds the loop below to the eight entries of `nibbles`.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        const auto nibble = Hex(digits[i]);
        if (!nibble) {
            return std::nullopt;
        }
        nibbles[i] = *nibble;
    }
    // Multiplying by 17 doubles a hex digit: F gives 255 and 8 gives 136, so "#F80" equals
    // "#FF8800".
    if (digits.size() == 3) {
        return Color{static_cast<uint8_t>(nibbles[0] * 17), static_cast<uint8_t>(nibbles[1] * 17),
                     static_cast<uint8_t>(nibbles[2] * 17), 255};
    }
    // Joins two digits into one channel: "9E" is 9 * 16 + 14 = 158. The fourth pair, if present,
    // is the alpha; without it the colour is opaque.
    const auto byte = [&nibbles](size_t i) {
        return static_cast<uint8_t>(nibbles[2 * i] * 16 + nibbles[2 * i + 1]);
    };
    return Color{byte(0), byte(1), byte(2), digits.size() == 8 ? byte(3) : uint8_t{255}};
}

std::vector<StyledRun> ParseMarkup(std::string_view text) {
    Parser parser;
    Scan(
        text, [&parser](std::string_view part) { parser.Text(part); },
        [&parser](const Tag& tag) { parser.Apply(tag); });
    // `runs` is a member, not a local variable, so without the explicit move it would be copied.
    return std::move(parser.runs);
}

std::string StripMarkup(std::string_view text) {
    std::string plain;
    for (const StyledRun& run : ParseMarkup(text)) {
        plain += run.text;
    }
    return plain;
}

}  // namespace morvale::platform::ui
