/*
 * Checks .NET type and assembly names by walking over the text once from the left, without
 * building a parsed form. A type name goes through a recursive parser whose methods each advance
 * one shared position and leave it on the first character they do not own. Assembly names inside
 * generic arguments are cut out and handed to the assembly check, directly or by way of the
 * caller's list of names that already passed. The assembly check splits at commas and tests each
 * Key=Value part.
 */
#include "nrbf/nrbf_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

namespace morvale {
namespace {

// Compared as unsigned: where char is signed, the bytes of non-ASCII UTF-8 text would be negative
// and count as below 0x20.
bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsVersion(std::string_view text) {
    int parts = 0;
    for (;;) {
        size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        // Five digits at most keep the number below 100000, so the sum cannot overflow; 70000 gets
        // past here and is refused by the range check.
        if (part.empty() || part.size() > 5) {
            return false;
        }
        int number = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
            number = 10 * number + (c - '0');
        }
        if (number > 65535) {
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
    return EqualIgnoringCase(text, "null") ||
           (text.size() == 16 &&
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }));
}

// Reads a type name from the front of text; stops at a ',' or ']' that belongs to the caller.
class TypeNameParser {
  public:
    // With a null list each assembly name is checked afresh.
    TypeNameParser(std::string_view text, std::vector<std::string_view>* knownAssemblies)
        : _text(text), _knownAssemblies(knownAssemblies) {}

    // Depth counts how far generic arguments are nested, so that a long run of opening brackets
    // cannot exhaust the stack. True means only that a type name stands at the front; the caller
    // decides whether what follows may be there.
    bool TypeName(int depth) {
        if (depth > kMaxDepth || !SimpleName()) {
            return false;
        }
        // Both generic arguments and array suffixes open with '[', so the parser looks ahead:
        // "A[[B, C]]" has arguments, "A[,]" goes straight to the suffix loop.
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

    // The '\0' at the end equals none of the characters that callers look for, so their loops stop
    // there without a bounds check of their own.
    char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }

    void SkipSpaces() {
        while (Peek() == ' ') {
            ++_pos;
        }
    }

    bool SimpleName() {
        // The characters that end a simple name, looked up rather than compared one by one.
        static constexpr auto ends = [] {
            // Built at compile time and indexed by the unsigned byte; bytes from 0x80 up stay
            // false and so may be part of a name.
            std::array<bool, 256> table{};
            for (int c = 0; c < 0x20; ++c) {
                table[c] = true;
            }
            table[0x7F] = table['['] = table[']'] = table[','] = true;
            return table;
        }();
        size_t start = _pos;
        while (_pos < _text.size() && !ends[static_cast<unsigned char>(_text[_pos])]) {
            ++_pos;
        }
        // Spaces inside or after the name are allowed, a leading one is not. The emptiness test
        // comes first because _text[start] may lie past the end when nothing was read.
        return !TrimNrbfSpaces(_text.substr(start, _pos - start)).empty() && _text[start] != ' ';
    }

    // Moves nothing, so either reading can still start at the bracket. It accepts the same form as
    // ArraySuffix: an optional '*', any number of commas, then ']'.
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

    // Expects the position on '[', which it steps over unchecked; GenericArguments does the same.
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
                // The nested call stops at the comma before the assembly. A bracketed argument
                // without that comma is refused.
                if (!TypeName(depth + 1) || Peek() != ',') {
                    return false;
                }
                ++_pos;
                // The assembly name runs to the next ']', its own commas included. In "[[T, A],
                // [U, B]]" the first round cuts out " A", steps past its bracket and finds the
                // comma that starts the second round.
                size_t close = _text.find(']', _pos);
                if (close == std::string_view::npos || !AssemblyName(_text.substr(_pos, close - _pos))) {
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

    bool AssemblyName(std::string_view name) {
        if (_knownAssemblies == nullptr) {
            return IsNrbfAssemblyName(name);
        }
        // Compared exactly as written, spaces included, so another spelling of the same assembly
        // is checked and stored separately.
        if (std::find(_knownAssemblies->begin(), _knownAssemblies->end(), name) != _knownAssemblies->end()) {
            return true;
        }
        if (!IsNrbfAssemblyName(name)) {
            return false;
        }
        // A few dozen are kept, for a file that names ever new ones.
        if (_knownAssemblies->size() < 64) {
            _knownAssemblies->push_back(name);
        }
        return true;
    }

    std::string_view _text;
    std::vector<std::string_view>* _knownAssemblies;
    size_t _pos = 0;
};

}  // namespace

// Strips only the space character; tabs and other whitespace stay.
std::string_view TrimNrbfSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

namespace {

// The parts of an assembly name after its simple name, "Key=Value" each, in order.
class AssemblyParts {
  public:
    // Finds the comma that ends the simple name, so the first Next starts with the part after it.
    explicit AssemblyParts(std::string_view name) : _rest(name) { _comma = _rest.find(','); }

    // The next part, trimmed; false after the last.
    bool Next(std::string_view& part) {
        if (_comma == std::string_view::npos) {
            return false;
        }
        // A trailing comma still yields one last, empty part, which makes "Name," fail for want of
        // an '='.
        _rest.remove_prefix(_comma + 1);
        _comma = _rest.find(',');
        part = TrimNrbfSpaces(_rest.substr(0, _comma));
        return true;
    }

  private:
    std::string_view _rest;
    size_t _comma;
};

// A part without '=' is returned whole, since find then gives npos.
std::string_view KeyOf(std::string_view part) {
    return TrimNrbfSpaces(part.substr(0, part.find('=')));
}

}  // namespace

bool IsNrbfAssemblyName(std::string_view name) {
    // Covers the whole name at once, so the checks of the single parts need not look for control
    // characters.
    if (std::any_of(name.begin(), name.end(), IsControl)) {
        return false;
    }
    std::string_view simple = TrimNrbfSpaces(name.substr(0, name.find(',')));
    if (simple.empty() || simple.find_first_of("=[]") != std::string_view::npos) {
        return false;
    }
    AssemblyParts parts(name);
    std::string_view part;
    // The index is the number of parts before the current one, which keeps the duplicate check
    // from comparing a part with itself.
    for (size_t index = 0; parts.Next(part); ++index) {
        size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        std::string_view key = KeyOf(part);
        std::string_view value = TrimNrbfSpaces(part.substr(equals + 1));
        if (key.empty() || value.empty() || key.find(' ') != std::string_view::npos) {
            return false;
        }
        // No key twice, in any case: the parts before this one are gone through again, which
        // costs nothing for the three or four parts that names have.
        AssemblyParts earlier(name);
        std::string_view before;
        for (size_t i = 0; i < index && earlier.Next(before); ++i) {
            if (EqualIgnoringCase(KeyOf(before), key)) {
                return false;
            }
        }
        // Keys are matched in any case. Only these two have their values checked further; other
        // keys, Culture among them, may have any value that is not empty.
        if ((EqualIgnoringCase(key, "version") && !IsVersion(value)) ||
            (EqualIgnoringCase(key, "publickeytoken") && !IsPublicKeyToken(value))) {
            return false;
        }
    }
    return true;
}

// The parser stops quietly at a ',' or ']' it does not own, so AtEnd is what refuses "A]" or "A,
// B" as a whole name.
bool IsNrbfTypeName(std::string_view name) {
    TypeNameParser parser(name, nullptr);
    return parser.TypeName(0) && parser.AtEnd();
}

bool IsNrbfTypeName(std::string_view name, std::vector<std::string_view>& knownAssemblies) {
    TypeNameParser parser(name, &knownAssemblies);
    return parser.TypeName(0) && parser.AtEnd();
}

}  // namespace morvale
