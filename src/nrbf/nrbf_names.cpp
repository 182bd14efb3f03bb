#include "nrbf/nrbf_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace morvale {
namespace {

bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsVersion(std::string_view text) {
    int parts = 0;
    for (;;) {
        size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        if (part.empty() || part.size() > 5 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(std::string(part)) > 65535) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    return parts >= 2 && parts <= 4;
}

bool IsPublicKeyToken(std::string_view text) {
    return Lower(text) == "null" ||
           (text.size() == 16 &&
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }));
}

// Reads a type name from the front of text; stops at a ',' or ']' that belongs to the caller.
class TypeNameParser {
  public:
    explicit TypeNameParser(std::string_view text) : _text(text) {}

    bool TypeName(int depth) {
        if (depth > kMaxDepth || !SimpleName()) {
            return false;
        }
        if (Peek() == '[' && !IsArraySuffixAhead()) {
            if (!GenericArguments(depth)) {
                return false;
            }
        }
        while (Peek() == '[') {
            if (!ArraySuffix()) {
                return false;
            }
        }
        return true;
    }

    bool AtEnd() const { return _pos == _text.size(); }

  private:
    static constexpr int kMaxDepth = 16;

    char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }

    void SkipSpaces() {
        while (Peek() == ' ') {
            ++_pos;
        }
    }

    bool SimpleName() {
        size_t start = _pos;
        while (_pos < _text.size()) {
            char c = _text[_pos];
            if (c == '[' || c == ']' || c == ',' || IsControl(c)) {
                break;
            }
            ++_pos;
        }
        return !TrimNrbfSpaces(_text.substr(start, _pos - start)).empty() && _text[start] != ' ';
    }

    bool IsArraySuffixAhead() const {
        size_t at = _pos + 1;
        if (at < _text.size() && _text[at] == '*') {
            ++at;
        }
        while (at < _text.size() && _text[at] == ',') {
            ++at;
        }
        return at < _text.size() && _text[at] == ']';
    }

    bool ArraySuffix() {
        ++_pos;
        if (Peek() == '*') {
            ++_pos;
        }
        while (Peek() == ',') {
            ++_pos;
        }
        if (Peek() != ']') {
            return false;
        }
        ++_pos;
        return true;
    }

    bool GenericArguments(int depth) {
        ++_pos;
        for (;;) {
            SkipSpaces();
            if (Peek() == '[') {
                // An assembly-qualified argument: [Type, Assembly].
                ++_pos;
                SkipSpaces();
                if (!TypeName(depth + 1) || Peek() != ',') {
                    return false;
                }
                ++_pos;
                size_t close = _text.find(']', _pos);
                if (close == std::string_view::npos ||
                    !IsNrbfAssemblyName(_text.substr(_pos, close - _pos))) {
                    return false;
                }
                _pos = close + 1;
            } else if (!TypeName(depth + 1)) {
                return false;
            }
            SkipSpaces();
            if (Peek() == ',') {
                ++_pos;
                continue;
            }
            if (Peek() != ']') {
                return false;
            }
            ++_pos;
            return true;
        }
    }

    std::string_view _text;
    size_t _pos = 0;
};

}  // namespace

std::string_view TrimNrbfSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool IsNrbfAssemblyName(std::string_view name) {
    if (std::any_of(name.begin(), name.end(), IsControl)) {
        return false;
    }
    size_t comma = name.find(',');
    std::string_view simple = TrimNrbfSpaces(name.substr(0, comma));
    if (simple.empty() || simple.find_first_of("=[]") != std::string_view::npos) {
        return false;
    }
    std::vector<std::string> keys;
    while (comma != std::string_view::npos) {
        name.remove_prefix(comma + 1);
        comma = name.find(',');
        std::string_view part = TrimNrbfSpaces(name.substr(0, comma));
        size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        std::string key = Lower(TrimNrbfSpaces(part.substr(0, equals)));
        std::string_view value = TrimNrbfSpaces(part.substr(equals + 1));
        if (key.empty() || value.empty() || key.find(' ') != std::string::npos ||
            std::find(keys.begin(), keys.end(), key) != keys.end()) {
            return false;
        }
        if ((key == "version" && !IsVersion(value)) ||
            (key == "publickeytoken" && !IsPublicKeyToken(value))) {
            return false;
        }
        keys.push_back(std::move(key));
    }
    return true;
}

bool IsNrbfTypeName(std::string_view name) {
    TypeNameParser parser(name);
    return parser.TypeName(0) && parser.AtEnd();
}

}  // namespace morvale
