#include "platform/local_analytics_service.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace morvale::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Utf8Lead {
    size_t length = 0;          // 0: not the lead byte of any character
    unsigned char low = 0x80;   // range of the second byte; tighter after some leads to
    unsigned char high = 0xBF;  // shut out overlong forms, surrogates and code points past U+10FFFF
};

Utf8Lead ReadLead(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

// How many bytes at the start of text (which starts with a byte >= 0x80) belong to one
// character, and whether they form a whole, well-formed one. A broken character spans its
// lead and the continuation bytes that still fit it, so it turns into one replacement
// character and the byte after it is read afresh.
std::pair<size_t, bool> ReadUtf8(std::string_view text) {
    auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    Utf8Lead lead = ReadLead(byte(0));
    if (lead.length == 0) {
        return {1, false};
    }
    size_t length = 1;
    if (text.size() > 1 && byte(1) >= lead.low && byte(1) <= lead.high) {
        length = 2;
        while (length < lead.length && length < text.size() && byte(length) >= 0x80 && byte(length) <= 0xBF) {
            ++length;
        }
    }
    return {length, length == lead.length};
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            auto [length, wellFormed] = ReadUtf8(text.substr(i));
            if (wellFormed) {
                out.append(text.substr(i, length));
            } else {
                out.append(kReplacement);
            }
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0x0F]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no infinities or NaN.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[80];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(const std::filesystem::path& folder, std::uintmax_t maxBytes)
    : _path(folder / FileName), _maxBytes(maxBytes) {}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    _enabled = enabled;
}

void LocalAnalyticsService::SetUserId(std::string_view userId) {
    _userId = std::string(userId);
}

void LocalAnalyticsService::LogEvent(std::string_view name) {
    Append(name, std::nullopt, 0.0);
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, double value) {
    Append(name, parameter, value);
}

void LocalAnalyticsService::Append(std::string_view name, std::optional<std::string_view> parameter,
                                   double value) {
    if (!_enabled) {
        return;
    }
    std::string line = "{\"name\":";
    AppendJsonString(line, name);
    line.append(",\"parameter\":");
    if (parameter) {
        AppendJsonString(line, *parameter);
        line.append(",\"value\":");
        AppendJsonNumber(line, value);
    } else {
        line.append("null,\"value\":null");
    }
    line.append(",\"user_id\":");
    if (_userId) {
        AppendJsonString(line, *_userId);
    } else {
        line.append("null");
    }
    line.append(",\"time\":");
    AppendJsonString(line, UtcNow());
    line.append("}\n");

    // A very long game does not fill the disk: the full log becomes the older half.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    if (!error && size + line.size() > _maxBytes) {
        std::filesystem::path older = _path;
        older += OlderSuffix;
        std::filesystem::rename(_path, older, error);
    }

    // Opened for each event rather than held open: nothing to lose at a crash, and a disk
    // that was full or missing works again as soon as it is back.
    std::FILE* file = std::fopen(_path.c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

}  // namespace morvale::platform
