/*
 * Builds an address by appending to one string, while a flag remembers whether a '?' is already
 * there and so which separator the next parameter gets. The base and raw text go in as given.
 */
#include "platform/url.h"

#include <utility>

namespace morvale::platform {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string Url::Encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // A plain char may be negative, and the shift below would then index outside kHex.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first: a space, 0x20, becomes %20.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// _text is declared before _hasQuery, so it is already filled when searched.
Url::Url(std::string base) : _text(std::move(base)), _hasQuery(_text.find('?') != std::string::npos) {}

Url& Url::Query(std::string_view name, std::string_view value) {
    _text.push_back(_hasQuery ? '&' : '?');
    _hasQuery = true;
    _text.append(name);
    _text.push_back('=');
    _text.append(Encode(value));
    return *this;
}

Url& Url::Query(std::string_view name, int64_t value) {
    return Query(name, std::to_string(value));
}

Url& Url::Raw(std::string_view text) {
    _text.append(text);
    if (text.find('?') != std::string_view::npos) {
        _hasQuery = true;
    }
    return *this;
}

}  // namespace morvale::platform
