#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Reports named events to the analytics service and short usage statistics to the data
// server. Persists across scene loads; the first one wins.
class AnalyticsManager : public platform::Component {
  public:
    static platform::Ref<AnalyticsManager> Instance;

    void Awake() override;

    void SetUserId(const std::string& userId);
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view parameter, double value);
    void SendStats(std::string_view extra);
};

}  // namespace morvale
