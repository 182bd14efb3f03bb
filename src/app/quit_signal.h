#pragma once

namespace morvale {

// Turns SIGINT and SIGTERM into the normal quit, so an interrupted run still saves.
class QuitSignal {
  public:
    static void Install();
    static bool Received();
};

}  // namespace morvale
