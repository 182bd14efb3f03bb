#pragma once

#include <cstdint>
#include <random>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildingSpot;
class Tower;

// A player that plays by itself (--autoplay). It acts only through what a player has: the
// build menu of a spot, the tower popup (adding workers, specialising, buying and using special
// abilities), the upgrade purchases, the wave button and the game-over restart. It survives the
// scene reload of a restart.
//
// Normal plays like a sensible beginner: towers low on the map and in the middle first, a hut
// for the workers to hide in, every free worker put to use, walls in front of the towers, bolts
// spent on upgrades as they come, drops on specialisations and special abilities, abilities
// used as soon as they are ready, and the next wave started once the building is done.
// Passive only starts waves (and restarts after a game over).
class PlayerBot : public platform::Component {
  public:
    enum class Mode { Normal, Passive };

    // The bot's own choices are drawn from its own generator, seeded like the game's.
    static PlayerBot* Create(Mode mode, int32_t seed);

    Mode mode = Mode::Normal;
    // Seconds of game time between two decisions.
    float thinkInterval = 0.5f;

    void Update() override;

    int32_t wavesStarted() const { return _wavesStarted; }
    int32_t restarts() const { return _restarts; }

  private:
    void Think();
    void BetweenWaves();
    void DuringWave();
    bool ReadyForWave() const;
    void StartWave();
    bool PlaceBuildings();
    void PlaceWalls();
    void BuyUpgrades();
    void Specialise();
    void BuyAbilities();
    BuildingSpot* BestSpot(bool forWall) const;
    int32_t MaxWorkersPerTower() const;

    float _timer = 0;
    float _sinceWaveEnd = 0;
    float _sinceGameOver = 0;
    int32_t _wavesStarted = 0;
    int32_t _restarts = 0;
    int32_t _specialisations = 0;
    int32_t _decisions = 0;
    // Seconds a beginner looks at the field before pressing the wave button.
    float _pause = 5.0f;
    int32_t _firstSpecialisation = 0;
    std::mt19937 _random;
};

}  // namespace morvale
