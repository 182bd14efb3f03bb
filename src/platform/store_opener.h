#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvale::platform {

// Opens an external address (the game's store page). The desktop hands it to the system's
// opener; without one (headless, tests) the address is only recorded.
class StoreOpener {
  public:
    using Opener = std::function<bool(const std::string& address)>;

    static void Open(std::string_view address);
    static void SetOpener(Opener opener);
    // Every address asked for, oldest first.
    static const std::vector<std::string>& opened();
    static void Reset();
};

}  // namespace morvale::platform
