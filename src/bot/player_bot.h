#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "bot/guidance_bot.h"
#include "platform/component.h"
#include "ui/interface_view.h"

namespace morvale {

// A player that plays by itself (--autoplay). It acts only through what a player has: taps and
// drags at screen positions and keys, through platform::Input and the window's key handler, so
// every press meets the interface's hit test as a finger's would. What it decides from it reads
// in the interface's InterfaceView: where the spots, buildings and buttons are, the wallet, the
// wave, the tutorial's step and the open popups. Where the interface refuses something the bot
// gives that plan up for the break and tries another. It survives the scene reload of a restart.
//
// Normal plays like a sensible beginner: towers low on the map and in the middle first, a hut
// for the workers to hide in, every free worker put to use, walls in front of the towers, bolts
// spent on upgrades as they come, drops on specialisations and special abilities, abilities
// used as soon as they are ready, and the next wave started once the building is done.
// Passive only starts waves (and restarts after a game over).
//
// One press at a time: after each the bot waits for the input to apply it and for the screen to
// answer before it looks again.
class PlayerBot : public platform::Component {
  public:
    enum class Mode { Normal, Passive };

    // The bot's own choices are drawn from its own generator, seeded like the game's. It needs
    // a platform::Input to press through (the window's, or one made for a headless run).
    static PlayerBot* Create(Mode mode, int32_t seed);

    Mode mode = Mode::Normal;
    // Real seconds the bot waits after a press before it looks again, and between two looks
    // when it had nothing to do.
    float pressInterval = 0.12f;
    float lookInterval = 0.25f;

    void Update() override;

    int32_t wavesStarted() const { return _wavesStarted; }
    int32_t restarts() const { return _restarts; }

  private:
    // A plan that takes several presses (open a menu, press in it, close it).
    struct Intent {
        enum class Kind { None, Build, Workers, Specialise, Abilities, Upgrade, Daily, Tasks };
        Kind kind = Kind::None;
        int32_t slot = -1;
        // The building's type for Build, the specialisation, or the upgrade's id.
        std::string what;
        int32_t presses = 0;
        // What marks it as given up for this break.
        std::string Key() const;
    };

    BotAction Decide(const InterfaceView& view);
    BotAction DuringWave(const InterfaceView& view);
    BotAction BetweenWaves(const InterfaceView& view);
    BotAction Continue(const InterfaceView& view);
    bool ChooseIntent(const InterfaceView& view);
    bool ChooseUpgrade(const InterfaceView& view);
    bool ChooseBuilding(const InterfaceView& view);
    bool ReadyForWave(const InterfaceView& view) const;
    void Perform(const BotAction& action);
    void Begin(Intent::Kind kind, int32_t slot, std::string what);
    void GiveUp();
    void Done();

    BotAction ToSpot(const InterfaceView& view, int32_t slot, const std::string& choice);
    BotAction InTowerPopup(const InterfaceView& view);
    BotAction InUpgradeList(const InterfaceView& view);
    // A drag of the battlefield that brings a point of the screen towards the middle.
    BotAction BringIntoView(const InterfaceView& view, platform::Vector2 point) const;
    const InterfaceView::Spot* BestSpot(const InterfaceView& view, bool forWall) const;

    float _wait = 0;
    float _sinceWaveEnd = 0;
    float _sinceGameOver = 0;
    bool _waveWasActive = false;
    int32_t _wavesStarted = 0;
    int32_t _restarts = 0;
    int32_t _specialisations = 0;
    int32_t _decisions = 0;
    // Seconds a beginner looks at the field before pressing the wave button.
    float _pause = 5.0f;
    int32_t _firstSpecialisation = 0;
    Intent _intent;
    // Plans given up or done in this break between waves.
    std::set<std::string> _settled;
    // The bottom bar's menus seen open to presses (they unlock with the waves).
    std::set<std::string> _menus;
    std::mt19937 _random;
};

}  // namespace morvale
