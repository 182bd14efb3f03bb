#include "data/data_manager.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/scene_names.h"
#include "core/singleton.h"
#include "data/advertisement_status.h"
#include "data/analytics_seam.h"
#include "data/config.h"
#include "data/daily_reward_calendar.h"
#include "data/game_data_checker.h"
#include "data/game_data_digest.h"
#include "data/game_data_reader.h"
#include "data/level_snapshot_source.h"
#include "data/save_bounds.h"
#include "data/save_file.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/wallet_manager.h"
#include "data/wave_snapshots.h"
#include "platform/application.h"
#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/scene_manager.h"
#include "platform/wait.h"

namespace morvale {
namespace {

// A random (version 4) GUID in upper case, 8-4-4-4-12 hexadecimal digits. It draws from the
// system's entropy, not from the seeded game generator: a seed must not give two players one id.
std::string NewGuid() {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::random_device entropy;
    std::array<uint8_t, 16> bytes{};
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(entropy() & 0xFF);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string guid;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            guid.push_back('-');
        }
        guid.push_back(kHex[bytes[i] >> 4]);
        guid.push_back(kHex[bytes[i] & 0x0F]);
    }
    return guid;
}

struct LanguageEntry {
    platform::SystemLanguage language;
    std::string_view code;
};

using platform::SystemLanguage;
constexpr std::array kLanguageCodes{
    LanguageEntry{SystemLanguage::Chinese, "cn"},
    LanguageEntry{SystemLanguage::ChineseSimplified, "cn"},
    LanguageEntry{SystemLanguage::ChineseTraditional, "c1"},
    LanguageEntry{SystemLanguage::Finnish, "fi"},
    LanguageEntry{SystemLanguage::French, "fr"},
    LanguageEntry{SystemLanguage::German, "de"},
    LanguageEntry{SystemLanguage::Italian, "it"},
    LanguageEntry{SystemLanguage::Japanese, "jp"},
    LanguageEntry{SystemLanguage::Korean, "kr"},
    LanguageEntry{SystemLanguage::Norwegian, "no"},
    LanguageEntry{SystemLanguage::Polish, "pl"},
    LanguageEntry{SystemLanguage::Portuguese, "pt"},
    LanguageEntry{SystemLanguage::Russian, "ru"},
    LanguageEntry{SystemLanguage::Slovenian, "si"},
    LanguageEntry{SystemLanguage::Spanish, "es"},
    LanguageEntry{SystemLanguage::Swedish, "se"},
    LanguageEntry{SystemLanguage::Ukrainian, "ua"},
};

// What going back to a snapshot leaves as it is: who the player is, their settings, the time
// they played, and what follows the real clock (the daily calendar, the advertisements' timers),
// which a trip into the past must not pay out again.
void CarryOver(const SaveData& from, SaveData& to) {
    to.userId = from.userId;
    to.userInited = from.userInited;
    to.appStarts = from.appStarts;
    to.timeTotal = from.timeTotal;
    to.performance = from.performance;
    to.allowMusic = from.allowMusic;
    to.allowSound = from.allowSound;
    to.showRange = from.showRange;
    to.currentLanguage = from.currentLanguage;
    to.rateShowedAt = from.rateShowedAt;
    to.ratePositive = from.ratePositive;
    to.workerReward = from.workerReward;
    to.libraryReward = from.libraryReward;
    to.dailyRewardsClaimed = from.dailyRewardsClaimed;
    to.lastDailyRewardClaimed = from.lastDailyRewardClaimed;
    to.finishedTutorial = from.finishedTutorial;
}

}  // namespace

platform::Ref<DataManager> DataManager::Instance;

void DataManager::Awake() {
    if (SetupSingleton(this, Instance, true)) {
        SettingsSeam::Install(this);
    }
}

void DataManager::OnDestroy() {
    SettingsSeam::Uninstall(this);
}

void DataManager::Start() {
    platform::Application::SetScreenNeverSleeps(true);
    std::filesystem::path folder = platform::Application::persistentDataPath();
    _saveGameFile = (folder / Config::savedata_file).string();
    _jsonFile = (folder / Config::json_file).string();
    // A run killed in the middle of a write leaves its temporary file; nothing else removes it.
    SaveFile::RemoveStaleTemporaries(_saveGameFile);
    platform::FileIo::RemoveStaleTemporaries(_jsonFile);
    if (!Load()) {
        return;
    }
    snapshotFolder = folder / WaveSnapshots::kFolderName;
    WaveSnapshots(snapshotFolder).Tidy();
    StartCoroutine(LoadGameData());
    StartCoroutine(AddTime());
}

void DataManager::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &DataManager::OnLanguageChanged);
}

void DataManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &DataManager::OnLanguageChanged);
}

bool DataManager::Load() {
    SaveFile::ReadResult read = SaveFile::Read(_saveGameFile);
    switch (read.status) {
        case SaveFile::Status::Missing:
            break;
        case SaveFile::Status::Loaded:
            data = std::move(read.data);
            break;
        case SaveFile::Status::Unreadable: {
            // The new save game goes in place of the unreadable file only once that is safe
            // beside it: what the player earned may still be rescued from the copy.
            std::error_code error;
            std::optional<std::filesystem::path> rescued = SaveFile::KeepCorrupt(_saveGameFile, &error);
            if (!rescued) {
                std::fprintf(stderr,
                             "morvale: the save game %s cannot be read, and it cannot be moved aside (%s).\n"
                             "morvale: it is left as it is; move it away yourself to start a new game.\n",
                             _saveGameFile.c_str(), error.message().c_str());
                RefuseToPlay();
                return false;
            }
            std::fprintf(
                stderr, "morvale: the save game could not be read; it is kept as %s and a new game begins.\n",
                rescued->c_str());
            Reset();
            break;
        }
        case SaveFile::Status::Inaccessible:
            // Perhaps a good save that this run may not read: a new game would overwrite it.
            std::fprintf(stderr,
                         "morvale: cannot read the save game %s (%s).\n"
                         "morvale: it is left untouched; make it readable and start the game again.\n",
                         _saveGameFile.c_str(), read.error.message().c_str());
            RefuseToPlay();
            return false;
    }
    FixDataAfterLoad();
    data.appStarts += 1;
    AnalyticsSeam::UserId(data.userId.value_or(""));
    return true;
}

void DataManager::RefuseToPlay() {
    _saveLocked = true;
    platform::Application::QuitWithFailure(kSaveUnusableStatus);
}

void DataManager::FixDataAfterLoad() {
    if (!data.userId || data.userId->empty()) {
        data.userId = NewGuid();
    }
    // A save written while a broken game-data document paid out may hold balances that are no
    // numbers; the wallet shows and spends only what it can reach.
    for (float* balance : {&data.bolts, &data.drops, &data.badges}) {
        *balance = std::isnan(*balance) ? 0.0f : std::clamp(*balance, 0.0f, WalletManager::kMaxBalance);
    }
    SaveBounds::ToPlayable(data);
    if (data.appStarts == 0) {
        data.allowMusic = true;
        data.allowSound = true;
    }
    SetFrameRate();
}

platform::Routine DataManager::LoadGameData() {
    std::optional<Document> document;
    if (http != nullptr && !Config::backend_url().empty()) {
        std::shared_ptr<const platform::HttpRequest> request =
            http->Get(Config::GetSettingsURL(data.userId.value_or("")), kSettingsTimeout,
                      {.awaited = true, .maxResponseBytes = kMaxGameDataBytes});
        while (!request->isDone()) {
            co_await platform::NextFrame();
        }
        if (request->succeeded()) {
            document = ReadDocument(request->text(), "the data server's");
        }
    }
    // The cached copy in use is in the cache already.
    bool fromCache = false;
    if (!document) {
        document = LoadLocalConfig();
        fromCache = document.has_value();
    }
    if (!document) {
        document = LoadHardcodedJSON();
    }
    assert(document && "the built-in game data must read cleanly");
    if (document) {
        if (!fromCache) {
            // A copy to be had again (from the server or the game): not worth a flush to the disk.
            platform::FileIo::WriteAllText(_jsonFile, document->Text(), platform::FileIo::Durability::Cache);
        }
        gameData = std::move(document->data);
        _gameDataDigest.clear();
        _gameDataText = Document{.data = {}, .text = std::move(document->text), .builtIn = document->builtIn};
    } else {
        gameData.emplace();
    }

    if (!data.userInited) {
        data.userInited = true;
        data.bolts = gameData->gameData.settings.startBolts;
        data.drops = gameData->gameData.settings.startDrops;
        data.currentLanguage = GetDefaultLanguage();
    }
    // The numbers that depend on the game data are held to it before anything plays with them.
    SaveBounds::ToGameData(data, gameData->gameData);
    // The translator keeps the texts from here on: the document's own table is left empty.
    GameTranslations::SetTranslations(std::move(gameData->gameData.translations));
    GameTranslations::SetLanguage(data.currentLanguage.value_or(""));
    _dataLoaded = true;
    if (platform::SceneManager::GetActiveSceneName() != kGameScene) {
        StartCoroutine(LoadGameScene());
    }
    EventBroker::ExecuteEvent(events::kDataLoaded);
}

const std::string& DataManager::gameDataDigest() const {
    if (_gameDataDigest.empty() && _gameDataText) {
        _gameDataDigest = GameDataDigest::Of(_gameDataText->Text());
    }
    return _gameDataDigest;
}

std::optional<DataManager::Document> DataManager::LoadLocalConfig() const {
    std::optional<std::string> text = platform::FileIo::ReadAllText(_jsonFile, kMaxGameDataBytes);
    if (!text) {
        return std::nullopt;
    }
    return ReadDocument(std::move(*text), "the cached");
}

std::optional<DataManager::Document> DataManager::LoadHardcodedJSON() const {
    // Our own copy, checked by the tests: the last resort is taken as it reads.
    GameDataReadResult read = ReadGameData(BuiltInGameData(), {.builtIn = true});
    if (!read.data) {
        return std::nullopt;
    }
    return Document{.data = std::move(*read.data), .text = {}, .builtIn = true};
}

// Not JSON, not fitting the game-data classes, too old, or with values the game cannot play
// with (what `morvale --check-data` reports): the caller moves on down the chain, and the
// player's save never meets such a document.
std::optional<DataManager::Document> DataManager::ReadDocument(std::string text, std::string_view copy) {
    GameDataReadResult read = ReadGameData(text, {.recordKeys = true});
    std::vector<std::string> problems =
        read.data ? CheckGameData(*read.data, read.presentKeys, GameDataCheck::Playable)
                  : std::move(read.errors);
    if (read.data && read.data->version < Config::version_required && problems.empty()) {
        problems.push_back("version " + std::to_string(read.data->version) + " is too old");
    }
    if (!problems.empty()) {
        std::string more =
            problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "";
        std::fprintf(stderr, "morvale: %.*s game data is refused: %s%s\n", static_cast<int>(copy.size()),
                     copy.data(), problems.front().c_str(), more.c_str());
        return std::nullopt;
    }
    return Document{std::move(*read.data), std::move(text)};
}

platform::Routine DataManager::LoadGameScene() {
    std::shared_ptr<platform::AsyncOperation> operation = platform::SceneManager::LoadSceneAsync(kGameScene);
    while (!operation->isDone()) {
        co_await platform::NextFrame();
    }
    EventBroker::ExecuteEvent(events::kDataLoaded);
}

platform::Routine DataManager::AddTime() {
    for (;;) {
        co_await platform::WaitForSecondsRealtime(1.0f);
        data.timeTotal += 1;
    }
}

bool DataManager::Save() {
    if (_saveGameFile.empty() || _saveLocked) {
        return false;
    }
    std::error_code error;
    if (SaveFile::Write(_saveGameFile, data, &error)) {
        _saveFailureReported = false;
        return true;
    }
    // Said once until a save succeeds again, not at every save point of a long game.
    if (!_saveFailureReported) {
        _saveFailureReported = true;
        std::fprintf(stderr,
                     "morvale: cannot write the save game %s (%s); the last save is kept, and the "
                     "game tries again at the next save.\n",
                     _saveGameFile.c_str(), error.message().c_str());
    }
    return false;
}

bool DataManager::SaveLevel() {
    TakeLevelSnapshot();
    return Save();
}

void DataManager::TakeLevelSnapshot() {
    if (_levelSource != nullptr && _levelSource->HasBuildings()) {
        data.buildingSaveData.clear();
        for (const BuildingSaveData& building : _levelSource->Buildings()) {
            data.buildingSaveData.push_back(std::make_shared<BuildingSaveData>(building));
        }
        data.workerSaveData.clear();
        for (const WorkerSaveData& worker : _levelSource->IdleWorkers()) {
            data.workerSaveData.push_back(std::make_shared<WorkerSaveData>(worker));
        }
    }
}

bool DataManager::KeepSnapshot(WaveSnapshot::Kind kind) {
    if (_saveLocked || snapshotFolder.empty()) {
        return false;
    }
    return WaveSnapshots(snapshotFolder).Keep(kind, data, platform::DateTime::Now());
}

bool DataManager::RewindTo(const WaveSnapshot& snapshot) {
    if (_levelSource != nullptr && _levelSource->IsWaveActive()) {
        return false;
    }
    TakeLevelSnapshot();
    if (!KeepSnapshot(WaveSnapshot::Kind::BeforeRewind)) {
        return false;
    }
    SaveData restored = snapshot.data;
    CarryOver(data, restored);
    data = std::move(restored);
    // The definitions bound to the records of the game left behind bind again to the new ones.
    if (gameData) {
        for (UpgradeData& upgrade : gameData->gameData.upgrades) {
            upgrade._upgrade.reset();
        }
        for (SpecialAbilityData& ability : gameData->gameData.specialAbilities) {
            ability._upgrade.reset();
        }
    }
    SaveBounds::ToPlayable(data);
    if (gameData) {
        SaveBounds::ToGameData(data, gameData->gameData);
    }
    Save();
    platform::SceneManager::LoadScene(kGameScene);
    return true;
}

void DataManager::Reset() {
    data = SaveData();
    FixDataAfterLoad();
    Save();
}

void DataManager::SetFrameRate() {
    platform::Application::SetTargetFrameRate(data.performance == 60 ? 60 : -1);
}

bool DataManager::CanClaimDaily(platform::DateTime now) {
    DailyRewardCalendar::ReconcileClock(data, now);
    return DailyRewardCalendar::CanClaim(data, now, _timeReward);
}

std::string DataManager::GetDefaultLanguage() const {
    return std::string(LanguageCode(platform::Application::systemLanguage()));
}

std::string_view DataManager::LanguageCode(platform::SystemLanguage language) {
    for (const LanguageEntry& entry : kLanguageCodes) {
        if (entry.language == language) {
            return entry.code;
        }
    }
    return "en";
}

void DataManager::RegisterLevelSource(LevelSnapshotSource* source) {
    _levelSource = source;
}

void DataManager::UnregisterLevelSource(LevelSnapshotSource* source) {
    if (_levelSource == source) {
        _levelSource = nullptr;
    }
}

void DataManager::RegisterAdvertisementStatus(AdvertisementStatus* status) {
    _advertisementStatus = status;
}

void DataManager::UnregisterAdvertisementStatus(AdvertisementStatus* status) {
    if (_advertisementStatus == status) {
        _advertisementStatus = nullptr;
    }
}

// During a wave the snapshot of its start stays: a restart after game over goes back there.
void DataManager::SaveBeforeLeaving() {
    if (_levelSource == nullptr || !_levelSource->HasWaveManager() || _levelSource->IsWaveActive()) {
        Save();
    } else {
        SaveLevel();
    }
}

void DataManager::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    SaveBeforeLeaving();
    if (_advertisementStatus != nullptr && !_advertisementStatus->IsShowingAd()) {
        AnalyticsSeam::Stats("&type=quit");
    }
}

void DataManager::OnApplicationQuit() {
    if (_saveLocked) {
        // No game was played.
        return;
    }
    SaveBeforeLeaving();
    AnalyticsSeam::Stats("&type=quit");
}

void DataManager::OnLanguageChanged() {
    GameTranslations::SetLanguage(data.currentLanguage.value_or(""));
}

}  // namespace morvale
