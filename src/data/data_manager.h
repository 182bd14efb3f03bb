#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings_seam.h"
#include "data/game_master_data.h"
#include "data/save_data.h"
#include "data/wave_snapshots.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/system_language.h"

namespace morvale {

namespace platform {
class HttpClient;
}

class AdvertisementStatus;
class LevelSnapshotSource;

// The built-in copy of the game-data document (assets/data.json, embedded at build time).
std::string_view BuiltInGameData();

// Owns the game-data document and the player's save game for the whole run, and drives the
// start-up up to the first "Data.Loaded". Persists across scene loads; the first one wins.
//
// The translation table is GameTranslations' own (a static lookup); the data manager fills it
// at load and keeps its language in step with the save game's.
class DataManager : public platform::Component, public SettingsSeam {
  public:
    static platform::Ref<DataManager> Instance;

    // The save game and the loaded game data of the live data manager; none when there is no
    // data manager (an early frame, a test) or no game data yet. Callers check.
    static SaveData* CurrentSave() { return Instance ? &Instance->data : nullptr; }
    static GameData* CurrentGameData() {
        return Instance && Instance->gameData ? &Instance->gameData->gameData : nullptr;
    }

    // The exit status of a run that will not start because the save game can be neither read
    // nor moved aside (it is left as it is, and the reason is on stderr).
    static constexpr int kSaveUnusableStatus = 3;

    // The game-data request waits this long for the data server.
    static constexpr double kSettingsTimeout = 5.0;

    // The client that asks the data server for the game data; set by whoever builds the
    // manager, before it wakes. Without one (or without a server URL) no request is sent.
    platform::HttpClient* http = nullptr;

    // The folder of the wave snapshots, beside the save; set at start once the save is read.
    // Empty: no snapshot is kept (a test, a run that may not write).
    std::filesystem::path snapshotFolder;

    // The save game; a fresh one until a file is loaded.
    SaveData data;
    // The loaded game-data document; none until loaded.
    std::optional<GameMasterData> gameData;

    bool IsDataLoaded() const { return _dataLoaded; }
    // The fingerprint of the game-data document in play (GameDataDigest); empty until loaded.
    const std::string& gameDataDigest() const;

    // The settings sound and translations read, from the save game.
    bool AllowSound() const override { return data.allowSound; }
    bool AllowMusic() const override { return data.allowMusic; }
    std::optional<std::string>& CurrentLanguage() override { return data.currentLanguage; }
    float TimeReward() const { return _timeReward; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Writes `data` over the save file. The write is atomic: when it fails (a full disk, a
    // folder that cannot be written) the previous file stays as it was, false comes back, and
    // the first failure after a success is reported on stderr; the next save tries again.
    // Nothing is written before the save file has been read at start, so an early quit can not
    // put a fresh save game in place of the player's, and nothing at all in a run that could
    // not read the file or move an unreadable one aside.
    bool Save();
    // Takes a snapshot of the buildings and idle workers into `data`, then saves. Without
    // buildings (or without a level) the previous snapshot stays.
    bool SaveLevel();
    // Keeps the save game as it is now among the snapshots (the start of a wave). False when no
    // snapshot could be written; the save is not touched either way.
    bool KeepSnapshot(WaveSnapshot::Kind kind);
    // Goes back to a snapshot: the game in play is kept as a snapshot first (nothing is lost by
    // going back; without that snapshot there is no going back), the snapshot's game takes its
    // place with the player's own settings, clock and calendar carried over, it is saved, and the
    // game scene loads again on it, as the restart after a game over does. Refused (false) during
    // a wave.
    bool RewindTo(const WaveSnapshot& snapshot);
    // A new save game with the load fix-ups, saved.
    void Reset();
    void SetFrameRate();
    // The one answer to "may the next daily reward be claimed at `now`", for the popup and the
    // bottom bar's badge alike: a day after the last claim. The player's clock may have been
    // turned back: a last claim that lies after `now` is brought back to `now` first, so the next
    // claim is at most a day away and nothing is paid twice.
    bool CanClaimDaily(platform::DateTime now = platform::DateTime::Now());
    std::string GetDefaultLanguage() const;
    static std::string_view LanguageCode(platform::SystemLanguage language);

    // The game scene's view of the level, and the advertisement manager's state; each
    // registers on activation and unregisters on deactivation. Unregistering one that is not
    // the registered one does nothing, so an old scene going cannot drop a newer scene's.
    void RegisterLevelSource(LevelSnapshotSource* source);
    void UnregisterLevelSource(LevelSnapshotSource* source);
    LevelSnapshotSource* levelSource() const { return _levelSource; }
    void RegisterAdvertisementStatus(AdvertisementStatus* status);
    void UnregisterAdvertisementStatus(AdvertisementStatus* status);

    const std::string& saveGameFile() const { return _saveGameFile; }
    const std::string& jsonFile() const { return _jsonFile; }

  private:
    struct Document {
        GameMasterData data;
        // As read; the game's own copy is not copied out of the program (builtIn).
        std::string text;
        bool builtIn = false;

        std::string_view Text() const { return builtIn ? BuiltInGameData() : std::string_view(text); }
    };

    // False when the run must not go on: the save game could not be read for a reason other
    // than its contents, or an unreadable one could not be moved aside.
    bool Load();
    void RefuseToPlay();
    void FixDataAfterLoad();
    platform::Routine LoadGameData();
    platform::Routine LoadGameScene();
    platform::Routine AddTime();
    std::optional<Document> LoadLocalConfig() const;
    std::optional<Document> LoadHardcodedJSON() const;
    // `copy` names the copy in the message about a refused one ("the cached").
    static std::optional<Document> ReadDocument(std::string text, std::string_view copy);
    void SaveBeforeLeaving();
    // The buildings and idle workers into `data`; without buildings the previous ones stay.
    void TakeLevelSnapshot();
    void OnLanguageChanged();

    std::string _saveGameFile;
    std::string _jsonFile;
    bool _dataLoaded = false;
    // The text of the document in play (its data is in gameData), fingerprinted when a
    // recording or a replay first asks.
    std::optional<Document> _gameDataText;
    mutable std::string _gameDataDigest;
    // The file on disk must not be written in this run.
    bool _saveLocked = false;
    bool _saveFailureReported = false;
    float _timeReward = 86400;
    LevelSnapshotSource* _levelSource = nullptr;
    AdvertisementStatus* _advertisementStatus = nullptr;
};

}  // namespace morvale
