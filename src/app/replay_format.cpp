/*
 * Turns a replay into text and back. Header and Record build the lines, while Parse walks the text
 * with one Cursor: ReadHeader takes everything up to the "records" line, then ReadRecord takes one
 * line at a time. The keys and operation letters are spelled out separately for writing and
 * reading, so a change to one side needs the same change on the other. A bad header fails the
 * whole parse, but a bad record only ends it, and the records before it are kept.
 */
#include "app/replay_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace morvale {
namespace {

using platform::InputEvent;

// Without a precision, to_chars writes the shortest form that from_chars reads back to the same
// value, and neither depends on the locale.
template <typename Number>
std::string Text(Number value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Accepts a number only if it fills the whole text: "12" passes, but "12x", " 12", "+12" and a
// value too large for Number fail. A failure may still change value ("12x" stores 12 before the
// end is checked), so callers drop what they were filling.
template <typename Number>
bool Read(std::string_view text, Number& value) {
    if (text.empty()) {
        return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // from_chars also reads "inf" and "nan"; an infinite step would otherwise pass the step >= 0.0
    // test in ReadRecord.
    if constexpr (std::is_floating_point_v<Number>) {
        return std::isfinite(value);
    }
    return true;
}

// The words of a line, split at single spaces; the last one may be the rest of the line.
std::vector<std::string_view> Words(std::string_view line, size_t most) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        size_t space = line.find(' ');
        // Once most - 1 words are split off, the remainder stays whole, spaces included. With most
        // 3, "file 12 my save" gives "file", "12" and "my save".
        if (words.size() + 1 == most || space == std::string_view::npos) {
            words.push_back(line);
            break;
        }
        words.push_back(line.substr(0, space));
        line.remove_prefix(space + 1);
    }
    return words;
}

// A name inside the data folder: relative, without a way out of it.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // The <= lets a trailing slash be seen: for "a/" start becomes 2, equal to the size, and the
    // empty part found there is refused, like the one in "a//b".
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

// Reads lines (without their "\n") and counted bytes from the front of a text.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : _text(text) {}

    // False at the end, or when the last line is cut (it has no "\n").
    bool Line(std::string_view& line) {
        size_t end = _text.find('\n');
        if (end == std::string_view::npos) {
            return false;
        }
        line = _text.substr(0, end);
        _text.remove_prefix(end + 1);
        ++_number;
        return true;
    }
    bool Bytes(size_t count, std::string_view& bytes) {
        if (_text.size() < count + 1 || _text[count] != '\n') {
            return false;
        }
        // The count ends the content, so it may hold "\n" itself; the one after it is dropped. All
        // of it adds just one to number().
        bytes = _text.substr(0, count);
        _text.remove_prefix(count + 1);
        ++_number;
        return true;
    }
    int64_t number() const { return _number; }

  private:
    std::string_view _text;
    int64_t _number = 0;
};

// A line is the frame, an operation and its values, such as "7 s 800 600". An unknown operation, a
// bad value or a wrong number of values leaves ok false, so no half-filled record gets out.
std::optional<ReplayRecord> ReadRecord(std::string_view line) {
    std::vector<std::string_view> words = Words(line, 3);
    ReplayRecord record;
    // ReplayPlayer::Load uses the frame as an index, so a negative one must stop here.
    if (words.size() < 2 || !Read(words[0], record.frame) || record.frame < 0) {
        return std::nullopt;
    }
    const std::string_view op = words[1];
    // A key stays whole, so one that is itself a space survives. The other operations take at most
    // two values; the limit of 8 keeps surplus ones apart, so "5 d 1 2 3" gives three values and
    // is refused.
    std::vector<std::string_view> values =
        words.size() == 3 ? Words(words[2], op == "k" ? 1 : 8) : std::vector<std::string_view>{};
    // The input operations set only input.kind; record.kind keeps its default, Input.
    auto point = [&](InputEvent::Kind kind) {
        record.input.kind = kind;
        return values.size() == 2 && Read(values[0], record.input.position.x) &&
               Read(values[1], record.input.position.y);
    };
    bool ok = false;
    if (op == "d") {
        ok = point(InputEvent::Kind::Down);
    } else if (op == "m") {
        ok = point(InputEvent::Kind::Move);
    } else if (op == "u") {
        ok = point(InputEvent::Kind::Up);
    } else if (op == "w") {
        record.input.kind = InputEvent::Kind::Wheel;
        ok = values.size() == 1 && Read(values[0], record.input.steps);
    } else if (op == "k") {
        record.input.kind = InputEvent::Kind::Key;
        ok = values.size() == 1 && !values[0].empty();
        record.input.key = ok ? std::string(values[0]) : std::string();
    } else if (op == "t") {
        record.kind = ReplayRecord::Kind::Step;
        ok = values.size() == 1 && Read(values[0], record.step) && record.step >= 0.0;
    } else if (op == "s") {
        record.kind = ReplayRecord::Kind::Size;
        ok = values.size() == 2 && Read(values[0], record.width) && Read(values[1], record.height) &&
             record.width > 0 && record.height > 0;
    } else if (op == "p") {
        record.kind = ReplayRecord::Kind::Pause;
        ok = values.size() == 1 && (values[0] == "0" || values[0] == "1");
        record.paused = ok && values[0] == "1";
    } else if (op == "g") {
        record.kind = ReplayRecord::Kind::GameData;
        ok = values.size() == 1 && !values[0].empty();
        record.digest = ok ? std::string(values[0]) : std::string();
    } else if (op == "end") {
        record.kind = ReplayRecord::Kind::End;
        ok = values.empty();
    }
    if (!ok) {
        return std::nullopt;
    }
    return record;
}

// Reads the header up to its "records" line; the error when it cannot.
std::string ReadHeader(Cursor& cursor, ReplayHeader& header) {
    std::string_view line;
    if (!cursor.Line(line) || !line.starts_with(ReplayFormat::kMagic)) {
        return "it is not a replay of this game";
    }
    int32_t version = 0;
    std::string_view versionText = line.substr(ReplayFormat::kMagic.size());
    // The space is required: "morvale replay 1" is version 1, while "morvale replay1" has no
    // readable version.
    if (!versionText.starts_with(' ') || !Read(versionText.substr(1), version) || version < 1) {
        return "its version cannot be read";
    }
    if (version > ReplayFormat::kVersion) {
        return "it was made by a newer game (replay version " + std::to_string(version) + ")";
    }
    // Only these two must be present; other settings keep their ReplayHeader defaults when their
    // lines are missing. The order is free, and a repeated setting takes the later value.
    bool seed = false;
    bool start = false;
    int32_t language = 0;
    for (;;) {
        if (!cursor.Line(line)) {
            return "its header is cut short";
        }
        if (line == "records") {
            break;
        }
        std::vector<std::string_view> words = Words(line, 3);
        const std::string_view key = words.front();
        const auto at = "line " + std::to_string(cursor.number()) + " of its header is damaged";
        if (key == "seed" && words.size() == 2 && Read(words[1], header.seed)) {
            seed = true;
        } else if (key == "start" && words.size() == 3 && Read(words[1], header.localStartTicks) &&
                   Read(words[2], header.utcStartTicks)) {
            start = true;
        } else if (key == "clock" && words.size() == 2 && (words[1] == "headless" || words[1] == "window")) {
            header.windowClock = words[1] == "window";
        } else if (key == "ads" && words.size() == 2 &&
                   (words[1] == "ok" || words[1] == "no-fill" || words[1] == "fail-show")) {
            header.ads = std::string(words[1]);
        } else if (key == "skip-tutorial" && words.size() == 2 && (words[1] == "0" || words[1] == "1")) {
            header.skipTutorial = words[1] == "1";
        } else if (key == "autoplay" && words.size() == 2 &&
                   (words[1] == "none" || words[1] == "normal" || words[1] == "passive")) {
            header.autoplay = std::string(words[1]);
        } else if (key == "language" && words.size() == 2 && Read(words[1], language) && language >= 0) {
            header.language = language;
        } else if (key == "file" && words.size() == 3) {
            // The content follows as raw bytes: "file 5 a.txt" is followed by five bytes and a
            // "\n", an empty file by the "\n" alone.
            size_t size = 0;
            std::string_view bytes;
            if (!Read(words[1], size) || !SafeName(words[2])) {
                return at;
            }
            if (!cursor.Bytes(size, bytes)) {
                return "its header is cut short (in the file " + std::string(words[2]) + ")";
            }
            // Copied out of the text, so the header stays valid once the text is gone.
            header.files.push_back({std::string(words[2]), std::string(bytes)});
        } else {
            return at;
        }
    }
    if (!seed || !start) {
        return "its header lacks the seed or the start date";
    }
    return {};
}

}  // namespace

// ads and autoplay are written as they are, so they must hold one of the words ReadHeader lists,
// or the file is refused. A new key also needs a higher kVersion: a reader that does not know the
// key reports damage, unless the version has first told it that the file is newer.
std::string ReplayFormat::Header(const ReplayHeader& header) {
    std::string text = std::string(kMagic) + " " + Text(kVersion) + "\n";
    text += "seed " + Text(header.seed) + "\n";
    text += "start " + Text(header.localStartTicks) + " " + Text(header.utcStartTicks) + "\n";
    text += std::string("clock ") + (header.windowClock ? "window" : "headless") + "\n";
    text += "ads " + header.ads + "\n";
    text += std::string("skip-tutorial ") + (header.skipTutorial ? "1" : "0") + "\n";
    text += "autoplay " + header.autoplay + "\n";
    if (header.language) {
        text += "language " + Text(*header.language) + "\n";
    }
    for (const ReplayDataFile& file : header.files) {
        text += "file " + Text(file.bytes.size()) + " " + file.name + "\n";
        text += file.bytes + "\n";
    }
    text += "records\n";
    return text;
}

std::string ReplayFormat::Record(const ReplayRecord& record) {
    std::string text = Text(record.frame) + " ";
    switch (record.kind) {
        case ReplayRecord::Kind::Input: {
            const InputEvent& input = record.input;
            const std::string point = Text(input.position.x) + " " + Text(input.position.y);
            switch (input.kind) {
                case InputEvent::Kind::Down:
                    return text + "d " + point + "\n";
                case InputEvent::Kind::Move:
                    return text + "m " + point + "\n";
                case InputEvent::Kind::Up:
                    return text + "u " + point + "\n";
                case InputEvent::Kind::Wheel:
                    return text + "w " + Text(input.steps) + "\n";
                case InputEvent::Kind::Key:
                    return text + "k " + input.key + "\n";
            }
            break;
        }
        case ReplayRecord::Kind::Step:
            return text + "t " + Text(record.step) + "\n";
        case ReplayRecord::Kind::Size:
            return text + "s " + Text(record.width) + " " + Text(record.height) + "\n";
        case ReplayRecord::Kind::Pause:
            return text + "p " + (record.paused ? "1" : "0") + "\n";
        case ReplayRecord::Kind::GameData:
            return text + "g " + record.digest + "\n";
        case ReplayRecord::Kind::End:
            return text + "end\n";
    }
    return text + "end\n";
}

ReplayFormat::Parsed ReplayFormat::Parse(std::string_view text) {
    Parsed parsed;
    Cursor cursor(text);
    ReplayHeader header;
    parsed.error = ReadHeader(cursor, header);
    if (!parsed.error.empty()) {
        return parsed;
    }
    parsed.header = std::move(header);
    std::string_view line;
    int64_t lastFrame = 0;
    // A last line without its "\n" is not read: a cut "12 t 0.5" may be the start of "12 t 0.52"
    // and would look whole. damage stays empty then, and the missing End record is the only sign.
    while (cursor.Line(line)) {
        std::optional<ReplayRecord> record = ReadRecord(line);
        // Several records may share a frame and keep their order in the file, but frame 10 after
        // frame 12 counts as damage.
        if (!record || record->frame < lastFrame) {
            parsed.damage = "line " + std::to_string(cursor.number()) + " is damaged";
            break;
        }
        lastFrame = record->frame;
        const bool end = record->kind == ReplayRecord::Kind::End;
        parsed.records.push_back(std::move(*record));
        if (end) {
            break;
        }
    }
    return parsed;
}

}  // namespace morvale
