#pragma once

#include <cstdint>

namespace morvale {

// What the battlefield asks of the wave in play: whether one runs, the wave counter, the end of
// the game, and the count of walls that enemies destroyed in this wave. The wave manager
// installs itself while it is active; without one no wave runs, the counter is the save game's
// and nothing ends the game.
class WaveSeam {
  public:
    virtual ~WaveSeam() = default;

    virtual bool IsWaveActive() const = 0;
    // The number of the last finished wave (the next one is Wave() + 1).
    virtual int32_t Wave() const = 0;
    virtual void GameOver() = 0;
    // A wall fell to enemies during the wave; it comes back to the stock at the wave's end.
    virtual void WallDestroyedInWave() = 0;

    static void Install(WaveSeam* wave);
    // Only the installed one uninstalls.
    static void Uninstall(WaveSeam* wave);
    static WaveSeam* Current();

    // The questions with the fallbacks above, for the callers.
    static bool WaveActive();
    static int32_t WaveNumber();
};

}  // namespace morvale
