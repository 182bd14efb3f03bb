#pragma once

#include <optional>

#include "core/game_translations.h"
#include "data/game_master_data.h"
#include "data/save_data.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Owns the game-data document and the player's save game for the whole run, and drives the
// start-up up to the first "Data.Loaded". Persists across scene loads; the first one wins.
class DataManager : public platform::Component {
  public:
    static platform::Ref<DataManager> Instance;

    // The save game; a fresh one until a file is loaded.
    SaveData data;
    // The loaded game-data document; none until loaded.
    std::optional<GameMasterData> gameData;

    bool IsDataLoaded() const { return _dataLoaded; }

    void Awake() override;

  private:
    bool _dataLoaded = false;
};

}  // namespace morvale
