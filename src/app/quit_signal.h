#pragma once

namespace morvale {

// Turns SIGINT and SIGTERM into the normal quit, so an interrupted run still saves. Installed
// first thing in main, so that a signal during start-up also takes the quit path (a quit before
// the save game was read writes nothing).
class QuitSignal {
  public:
    static void Install();
    static bool Received();
};

}  // namespace morvale
