#pragma once

#include "platform/analytics_service.h"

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

    explicit LocalAnalyticsService(const std::filesystem::path& folder);

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::string_view userId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;

    const std::filesystem::path& path() const { return _path; }

  private:
    void Append(std::string_view name, std::optional<std::string_view> parameter, double value);

    std::filesystem::path _path;
    bool _enabled = false;
    std::optional<std::string> _userId;
};

}  // namespace morvale::platform
