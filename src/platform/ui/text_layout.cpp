/*
 * Breaks styled text into lines, shrinks it if asked until it fits the box, and returns positioned
 * runs. `LayoutText` drives it: each trial size goes through `Lay`, where `Builder` cuts the runs
 * into words and blanks, `BreakLines` fills lines with them, and the line heights are added up.
 * `Fits` judges the attempt, and `LargestFit` repeats this for smaller sizes. Nothing is kept
 * between attempts, since every width depends on the size. Alignment comes last, on the chosen
 * attempt.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/utf8.h"

namespace morvale::platform::ui {
namespace {

// Tolerance for rounding in summed widths and heights, so text that exactly fills the box still
// fits.
constexpr float kSlack = 0.01f;

// No line starts with these: closing punctuation sticks to what it closes ("Turm!", "快！",
// "« Bonjour !»" keeps its "!" with the word before the blank).
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'»':
        case U'…':
        case U'！':
        case U'？':
        case U'，':
        case U'。':
        case U'、':
        case U'：':
        case U'；':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'》':
        case U'〉':
        case U'％':
        case U'～':
        case U'・':
            return true;
        default:
            return false;
    }
}

// No line ends with these: opening brackets and quotes stick to what they open.
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case U'(':
        case U'[':
        case U'«':
        case U'（':
        case U'「':
        case U'『':
        case U'【':
        case U'《':
        case U'〈':
            return true;
        default:
            return false;
    }
}

// A piece of text that stays on one line: one face, one style.
struct Chunk {
    std::string text;
    // Index into the caller's runs; `LayoutText` uses it at the end to look up the colour and the
    // other styling.
    size_t run = 0;
    FontFace face = FontFace::Regular;
    float size = 0.0f;
    float width = 0.0f;
};

// Lines may break around a Space, which can be dropped at a line's edge. A Newline has no chunks
// and forces a break.
enum class WordKind { Word, Space, Newline };

// The unit that line breaking moves as a whole. It can hold several chunks, as when half of a word
// is bold.
struct Word {
    WordKind kind = WordKind::Word;
    std::vector<Chunk> chunks;
    float width = 0.0f;
};

struct Line {
    std::vector<Chunk> chunks;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

// Cuts the runs into words for one trial size. It keeps references to its arguments, so they must
// outlive it. The two flags carry over from run to run, which lets a word or a bracket rule
// continue across a change of style. They are not reset, so `Words` is meant for one call per
// builder.
class Builder {
  public:
    Builder(const std::vector<StyledRun>& runs, const TextLayoutOptions& options, float size,
            const TextMeasurer& measurer)
        : _runs(runs), _options(options), _size(size), _measurer(measurer) {}

    std::vector<Word> Words() {
        std::vector<Word> words;
        for (size_t r = 0; r < _runs.size(); ++r) {
            const std::string& text = _runs[r].text;
            size_t offset = 0;
            while (offset < text.size()) {
                const size_t start = offset;
                const char32_t c = NextCodePoint(text, offset);
                const std::string_view piece(text.data() + start, offset - start);
                // The flag left by the previous character is read before this character sets it
                // for the next one.
                const bool glued = _glueNext;
                _glueNext = NoBreakAfter(c);
                if (c == '\n') {
                    words.push_back({WordKind::Newline, {}, 0.0f});
                    _wordOpen = false;
                    _glueNext = false;
                } else if (NoBreakBefore(c) && GlueToPrevious(words)) {
                    // The word stays open after the mark, so "3.5" remains one word: the point
                    // joins the 3, and the 5 follows it.
                    Append(words.back(), r, piece, c);
                    _wordOpen = true;
                } else if (glued && !words.empty() && words.back().kind == WordKind::Word && c != ' ' &&
                           c != '\t') {
                    // Whatever follows an opening bracket joins it, even a CJK character that
                    // would otherwise stand alone. After such a character the word is closed, so
                    // the next one can wrap.
                    Append(words.back(), r, piece, c);
                    _wordOpen = !IsCjkCodePoint(c);
                } else if (c == ' ' || c == '\t') {
                    // Each blank is an entry of its own. A tab is stored as a plain space, which
                    // is the only character the trimming of line ends looks for.
                    Word space{WordKind::Space, {}, 0.0f};
                    Append(space, r, " ", c);
                    words.push_back(std::move(space));
                    _wordOpen = false;
                } else if (IsCjkCodePoint(c)) {
                    // CJK text has no blanks between words, so each character is its own word and
                    // a line may break on either side of it.
                    Word single{WordKind::Word, {}, 0.0f};
                    Append(single, r, piece, c);
                    words.push_back(std::move(single));
                    _wordOpen = false;
                } else {
                    if (!_wordOpen) {
                        words.push_back({WordKind::Word, {}, 0.0f});
                        _wordOpen = true;
                    }
                    Append(words.back(), r, piece, c);
                }
            }
        }
        // Widths wait until all words are complete, because a closing mark can still lengthen an
        // earlier word.
        for (Word& word : words) {
            word.width = 0.0f;
            for (Chunk& chunk : word.chunks) {
                chunk.width = _measurer.Width(chunk.face, chunk.size, chunk.text);
                word.width += chunk.width;
            }
        }
        return words;
    }

    float RunSize(size_t run) const {
        const StyledRun& styled = _runs[run];
        // Absolute sizes are meant for the full font size and shrink along with the text: 30 in a
        // text of size 20 becomes 15 when the trial size is 10.
        if (styled.absoluteSize > 0.0f) {
            return styled.absoluteSize * _size / _options.fontSize;
        }
        return _size * styled.sizeFactor;
    }

    FontFace FaceFor(size_t run, char32_t c) const {
        FontFace face = _options.face;
        if (face != FontFace::Cjk && (_runs[run].bold || _options.bold)) {
            face = FontFace::Bold;
        }
        // ASCII skips the glyph lookup. Other characters move to the CJK face only if it really
        // has the glyph; otherwise they stay in the face chosen above.
        if (c > 0x7F && !_measurer.HasGlyph(face, c) && _measurer.HasGlyph(FontFace::Cjk, c)) {
            return FontFace::Cjk;
        }
        return face;
    }

  private:
    // Makes the last word the one a closing mark joins: the word itself, or the word before a
    // blank (which then no longer breaks). False when there is no word to join.
    static bool GlueToPrevious(std::vector<Word>& words) {
        if (words.empty()) {
            return false;
        }
        if (words.back().kind == WordKind::Word) {
            return true;
        }
        // "Bonjour", blank, "!" becomes the single word "Bonjour !". With two blanks before the
        // mark, the entry before the last blank is not a word, so nothing is joined and the mark
        // starts a new word.
        if (words.back().kind == WordKind::Space && words.size() >= 2 &&
            words[words.size() - 2].kind == WordKind::Word) {
            // The blank is moved out before the pop, so that the word before it becomes the last
            // entry and can take over its chunks.
            Word space = std::move(words.back());
            words.pop_back();
            for (Chunk& chunk : space.chunks) {
                Word& word = words.back();
                if (!word.chunks.empty() && word.chunks.back().run == chunk.run &&
                    word.chunks.back().face == chunk.face) {
                    word.chunks.back().text += chunk.text;
                } else {
                    word.chunks.push_back(std::move(chunk));
                }
            }
            return true;
        }
        return false;
    }

    void Append(Word& word, size_t run, std::string_view piece, char32_t c) {
        const FontFace face = FaceFor(run, c);
        // The size needs no check here, since it follows from the run.
        if (!word.chunks.empty() && word.chunks.back().run == run && word.chunks.back().face == face) {
            word.chunks.back().text.append(piece);
            return;
        }
        word.chunks.push_back({std::string(piece), run, face, RunSize(run), 0.0f});
    }

    const std::vector<StyledRun>& _runs;
    const TextLayoutOptions& _options;
    float _size;
    const TextMeasurer& _measurer;
    bool _wordOpen = false;
    bool _glueNext = false;
};

// Splits a word wider than the box between characters: as many characters as fit go on a line
// of their own (at least one, so the text always moves on).
std::vector<Word> SplitWord(const Word& word, float maxWidth, const TextMeasurer& measurer) {
    std::vector<Word> pieces;
    Word current{WordKind::Word, {}, 0.0f};
    for (const Chunk& chunk : word.chunks) {
        size_t offset = 0;
        while (offset < chunk.text.size()) {
            const size_t start = offset;
            NextCodePoint(chunk.text, offset);
            const std::string_view glyph(chunk.text.data() + start, offset - start);
            const float glyphWidth = measurer.Width(chunk.face, chunk.size, glyph);
            // The second condition lets a character wider than the box onto an empty piece;
            // without it, empty pieces would be pushed.
            if (current.width + glyphWidth > maxWidth + kSlack && !current.chunks.empty()) {
                pieces.push_back(std::move(current));
                current = {WordKind::Word, {}, 0.0f};
            }
            if (current.chunks.empty() || current.chunks.back().run != chunk.run ||
                current.chunks.back().face != chunk.face) {
                current.chunks.push_back({std::string(), chunk.run, chunk.face, chunk.size, 0.0f});
            }
            current.chunks.back().text.append(glyph);
            // Widths are summed character by character here, since the piece has to be measured as
            // it grows.
            current.chunks.back().width += glyphWidth;
            current.width += glyphWidth;
        }
    }
    if (!current.chunks.empty()) {
        pieces.push_back(std::move(current));
    }
    return pieces;
}

// Fills lines greedily: a word goes on the current line if it fits, else on a new one, and is
// split only if even an empty line is too narrow. `splitWord` tells the caller about such a split,
// which counts as not fitting.
std::vector<Line> BreakLines(std::vector<Word> words, float maxWidth, bool wrap, const TextMeasurer& measurer,
                             bool& splitWord) {
    splitWord = false;
    // There is at least one line from the start, so `lines.back()` is valid throughout and empty
    // text still gives one line.
    std::vector<Line> lines(1);
    const auto place = [&lines](const Word& word) {
        Line& line = lines.back();
        for (const Chunk& chunk : word.chunks) {
            // Neighbouring words of the same style merge into one chunk, so a line ends up with
            // few runs to draw.
            if (!line.chunks.empty() && line.chunks.back().run == chunk.run &&
                line.chunks.back().face == chunk.face && line.chunks.back().size == chunk.size) {
                line.chunks.back().text += chunk.text;
                line.chunks.back().width += chunk.width;
            } else {
                line.chunks.push_back(chunk);
            }
        }
        line.width += word.width;
    };
    // Spaces at the end of a line take no room: alignment sees the glyphs only.
    const auto trimTrailingSpace = [&measurer](Line& line) {
        // Blanks at the end can spread over several chunks when the style changes between them. A
        // chunk of blanks only is dropped whole and the one before it is looked at next.
        while (!line.chunks.empty()) {
            Chunk& last = line.chunks.back();
            const size_t end = last.text.find_last_not_of(' ');
            if (end == std::string::npos) {
                line.width -= last.width;
                line.chunks.pop_back();
                continue;
            }
            if (end + 1 < last.text.size()) {
                last.text.resize(end + 1);
                // The shortened text is measured again, and the line loses just the difference.
                const float trimmed = measurer.Width(last.face, last.size, last.text);
                line.width -= last.width - trimmed;
                last.width = trimmed;
            }
            return;
        }
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.kind == WordKind::Newline) {
            trimTrailingSpace(lines.back());
            // A newline at the very end therefore leaves an empty last line, which counts towards
            // the height.
            lines.emplace_back();
            continue;
        }
        if (word.kind == WordKind::Space) {
            // Spaces at the start of a wrapped line are dropped.
            if (wrap && lines.back().chunks.empty() && lines.size() > 1) {
                // This covers lines begun by a newline too; only the first line of the text keeps
                // its leading blanks.
                continue;
            }
            // A blank is placed even if it passes the edge, as it is trimmed should the line end
            // there.
            place(word);
            continue;
        }
        // In a box of 100, a line of 60 with a blank of 5 has no room for a word of 40, since that
        // makes 105. The word moves down and the line is trimmed back to 60.
        if (!wrap || lines.back().width + word.width <= maxWidth + kSlack) {
            place(word);
            continue;
        }
        // A line that is still empty is used as it is, so a long word leaves no blank line above
        // it.
        if (!lines.back().chunks.empty()) {
            trimTrailingSpace(lines.back());
            lines.emplace_back();
        }
        if (word.width <= maxWidth + kSlack) {
            place(word);
            continue;
        }
        splitWord = true;
        std::vector<Word> pieces = SplitWord(word, maxWidth, measurer);
        // The first piece takes the current, empty line and each further piece opens another. The
        // last piece's line stays open for the words that follow.
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0) {
                lines.emplace_back();
            }
            place(pieces[p]);
        }
    }
    trimTrailingSpace(lines.back());
    return lines;
}

// The outcome of laying out the text at one size, kept whole so that the best trial need not be
// laid out again.
struct Attempt {
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
    // A word had to be broken between two letters.
    bool splitWord = false;
};

Attempt Lay(const std::vector<StyledRun>& runs, float boxWidth, const TextLayoutOptions& options, float size,
            const TextMeasurer& measurer) {
    Builder builder(runs, options, size, measurer);
    Attempt attempt;
    attempt.lines = BreakLines(builder.Words(), boxWidth, options.wrap, measurer, attempt.splitWord);
    // The base face sets the least ascent and height of a line, so empty lines take up room and
    // small runs do not pull lines together.
    const FontMetrics base = measurer.Metrics(options.face, size);
    for (Line& line : attempt.lines) {
        line.ascent = base.ascent;
        line.height = base.lineHeight;
        for (const Chunk& chunk : line.chunks) {
            const FontMetrics metrics = measurer.Metrics(chunk.face, chunk.size);
            line.ascent = std::max(line.ascent, metrics.ascent);
            line.height = std::max(line.height, metrics.lineHeight);
        }
        // Spacing stretches the height but not the ascent, so extra space goes below the glyphs.
        line.height *= options.lineSpacing;
        attempt.width = std::max(attempt.width, line.width);
        attempt.height += line.height;
    }
    return attempt;
}

// A text fits when it stays in the box and every line breaks where the language allows it.
bool Fits(const Attempt& attempt, float boxWidth, float boxHeight) {
    // The width check matters without wrapping, where no word is split and a line can run past the
    // box.
    return !attempt.splitWord && attempt.width <= boxWidth + kSlack && attempt.height <= boxHeight + kSlack;
}

// The largest size in [low, high] at which the text fits, to a tenth of a unit; false when it
// does not fit even at low.
bool LargestFit(const std::vector<StyledRun>& runs, float boxWidth, float boxHeight,
                const TextLayoutOptions& options, float low, float high, const TextMeasurer& measurer,
                float& size, Attempt& best) {
    // The low end is tried first, so `best` holds a fitting layout before the search starts. On
    // failure `size` and `best` are left untouched.
    Attempt trial = Lay(runs, boxWidth, options, low, measurer);
    if (!Fits(trial, boxWidth, boxHeight)) {
        return false;
    }
    best = std::move(trial);
    // Halves the range while `low` fits and `high` is taken not to, with `best` always the layout
    // at `low`. From 10 to 20 this takes seven more layouts. It relies on smaller text fitting
    // wherever larger text does.
    while (high - low > 0.1f) {
        const float middle = (low + high) * 0.5f;
        Attempt attempt = Lay(runs, boxWidth, options, middle, measurer);
        if (Fits(attempt, boxWidth, boxHeight)) {
            low = middle;
            best = std::move(attempt);
        } else {
            high = middle;
        }
    }
    size = low;
    return true;
}

}  // namespace

TextLayout LayoutText(const std::vector<StyledRun>& runs, float boxWidth, float boxHeight,
                      const TextLayoutOptions& options, const TextMeasurer& measurer) {
    boxWidth = std::max(boxWidth, 0.0f);
    boxHeight = std::max(boxHeight, 0.0f);
    float size = std::max(options.fontSize, 1.0f);
    Attempt attempt = Lay(runs, boxWidth, options, size, measurer);
    bool fits = Fits(attempt, boxWidth, boxHeight);
    if (!fits && options.shrinkToFit) {
        // The largest size that fits, down to the smallest size; below it only when the text
        // would otherwise break a word between letters or fall out of the box ("sc|hnell").
        const float low = std::min(std::max(options.minFontSize, 1.0f), size);
        // `low` is capped at the full size, so a minimum above the font size cannot turn the
        // search range around.
        Attempt best;
        float found = low;
        // With a font size of 20 and a minimum of 12, this searches 12 to 20 and, only if 12
        // fails, 1 to 12. Each upper end has already failed by then, as `LargestFit` expects.
        fits = LargestFit(runs, boxWidth, boxHeight, options, low, size, measurer, found, best) ||
               LargestFit(runs, boxWidth, boxHeight, options, 1.0f, low, measurer, found, best);
        if (!fits) {
            // Not even size 1 fits, so the text goes back to `low`, the value `found` still has,
            // and is cut to the box below.
            best = Lay(runs, boxWidth, options, low, measurer);
        }
        size = found;
        attempt = std::move(best);
    }
    if (!fits) {
        // Lines below the box are left out whole; the first line always stays.
        float height = 0.0f;
        // In a box 50 high, three lines of 20 keep two, with a height of 40. The height is summed
        // again so that alignment sees only the lines that stay.
        size_t keep = 0;
        for (const Line& line : attempt.lines) {
            if (keep > 0 && height + line.height > boxHeight + kSlack) {
                break;
            }
            height += line.height;
            ++keep;
        }
        attempt.lines.resize(keep);
        attempt.height = height;
    }

    TextLayout layout;
    layout.fontSize = size;
    layout.width = attempt.width;
    layout.height = attempt.height;
    layout.lineCount = static_cast<int>(attempt.lines.size());
    // Stays false for text that was cut, so the caller can tell.
    layout.fits = fits;
    float top = 0.0f;
    switch (options.vertical) {
        case VerticalAlignment::Top:
            top = 0.0f;
            break;
        case VerticalAlignment::Middle:
            // If the one line that must stay is taller than the box, this is negative and the line
            // sticks out equally above and below.
            top = (boxHeight - attempt.height) * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            top = boxHeight - attempt.height;
            break;
    }
    for (const Line& line : attempt.lines) {
        float x = 0.0f;
        switch (options.horizontal) {
            case HorizontalAlignment::Left:
                x = 0.0f;
                break;
            case HorizontalAlignment::Center:
                // Each line is aligned by its own trimmed width. One wider than the box starts
                // left of it and overhangs both sides equally.
                x = (boxWidth - line.width) * 0.5f;
                break;
            case HorizontalAlignment::Right:
                x = boxWidth - line.width;
                break;
        }
        for (const Chunk& chunk : line.chunks) {
            const StyledRun& styled = runs[chunk.run];
            // All chunks of a line share the baseline at `top + line.ascent`, where the ascent is
            // the tallest in the line, so mixed sizes stand on the same level.
            if (!chunk.text.empty()) {
                layout.runs.push_back({chunk.text, chunk.face, chunk.size, x, top + line.ascent, chunk.width,
                                       styled.color.value_or(options.color), styled.italic, styled.incr});
            }
            x += chunk.width;
        }
        top += line.height;
    }
    return layout;
}

}  // namespace morvale::platform::ui
