#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvale::platform {

// Builds request addresses for the data server. Query values come from the save file and
// the build (user id, version, counters), so each one is percent-encoded: a value can never
// add a parameter of its own or change the path. A normal upper-case GUID and plain decimal
// numbers pass through unchanged.
class Url {
  public:
    // RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) stay; every other byte becomes
    // %XX with upper-case hex digits.
    static std::string Encode(std::string_view value);

    explicit Url(std::string base);

    // Appends "?name=value" for the first parameter, "&name=value" after it; the value is
    // encoded, the name is the caller's own constant and stays as it is.
    Url& Query(std::string_view name, std::string_view value);
    Url& Query(std::string_view name, int64_t value);
    // Appends text that the game wrote itself (such as "&type=quit"), unchanged.
    Url& Raw(std::string_view text);

    const std::string& str() const { return _text; }

  private:
    std::string _text;
    bool _hasQuery = false;
};

}  // namespace morvale::platform
