#pragma once

#include "platform/analytics_service.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvale::platform {

// Keeps the events on this machine: one JSON object per line, appended to "analytics.jsonl"
// in the folder it is given:
//   {"name":"claim_daily","parameter":"daily","value":3,"user_id":"…","time":"2026-01-02T03:04:05.678Z"}
// "parameter" and "value" are null for events without one, "user_id" is null until set,
// "time" is UTC in ISO 8601 with milliseconds. Writing never throws: analytics must not cost
// the player a game, so a full or missing disk only loses the line.
class LocalAnalyticsService : public AnalyticsService {
  public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    // The log is kept to this size: when an event would take it past it, the file becomes the
    // older half ("analytics.jsonl.1", replacing the one before by a rename, which is atomic)
    // and a new file begins. The two hold at most twice this.
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    static constexpr std::string_view OlderSuffix = ".1";

    explicit LocalAnalyticsService(const std::filesystem::path& folder, std::uintmax_t maxBytes = kMaxBytes);

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::string_view userId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;

    const std::filesystem::path& path() const { return _path; }

  private:
    void Append(std::string_view name, std::optional<std::string_view> parameter, double value);

    std::filesystem::path _path;
    std::uintmax_t _maxBytes = kMaxBytes;
    bool _enabled = false;
    std::optional<std::string> _userId;
};

}  // namespace morvale::platform
