// Going back to a kept wave through the saves popup, as a player does it: F9, a tap on the save,
// the question, "Go back". Then back again to the game left behind, which must be the same game.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "data/data_manager.h"
#include "data/nrbf_save_format.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wave_snapshots.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_battlefield_miniature.h"
#include "ui/ui_popup_saves.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_refusal.h"

namespace morvale::battlefield_testing {
namespace {

using platform::ui::Button;
using platform::ui::EventSystem;
using Kind = WaveSnapshot::Kind;

// "slot:type:towerType" for every building of the scene.
std::vector<std::string> Level() {
    std::vector<std::string> level;
    for (const BuildingSaveData& b : BuildingManager::Instance->Buildings()) {
        level.push_back(std::to_string(b.buildingSlot) + ":" +
                        std::to_string(static_cast<int>(b.buildingType)) + ":" +
                        std::to_string(static_cast<int>(b.towerType)));
    }
    return level;
}

// A folder of the test's own for the snapshots, gone with the test.
struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() / ("morvale-saves-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::filesystem::path path;
};

// A copy of its own: a save game's copy shares its records.
SaveData Copy(const SaveData& save) {
    return *NrbfSaveFormat::Decode(NrbfSaveFormat::Encode(save));
}

// What a failure shows of a save game: its play state and its records.
std::string Describe(const SaveData& s) {
    std::string text = "wave " + std::to_string(s.wave) + ", bolts " + std::to_string(s.bolts) + ", drops " +
                       std::to_string(s.drops) + ", exp " + std::to_string(s.exp) + ", segments " +
                       std::to_string(s.segmentSpawned) + "/" + std::to_string(s.segmentUnlocked) +
                       ", walls " + std::to_string(s.wallsRemaining) + ", time " +
                       std::to_string(s.timeTotal) + "\n";
    for (const auto& b : s.buildingSaveData) {
        text += " building " + std::to_string(b->buildingSlot) + ":" +
                std::to_string(static_cast<int>(b->buildingType)) + ":" +
                std::to_string(static_cast<int>(b->buildingState)) + ":" + std::to_string(b->workers) + "\n";
    }
    for (const auto& w : s.workerSaveData) {
        text += " worker " + std::to_string(w->hut) + " " + std::to_string(w->position_x) + "," +
                std::to_string(w->position_y) + "\n";
    }
    for (const auto& u : s.upgradeSaveData) {
        text +=
            " upgrade " + u->id + ":" + std::to_string(u->level) + ":" + std::to_string(u->building) + "\n";
    }
    for (const auto& q : s.questCounterSaveData) {
        text += " counter " + q->id + ":" + std::to_string(q->current) + "\n";
    }
    for (const auto& q : s.questSaveData) {
        text += " quest " + q->id + "\n";
    }
    return text;
}

class Saves : public BattlefieldTest {
  protected:
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        EventSystem::Reset();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        save().finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
        DataManager::Instance->snapshotFolder = folder / "snapshots";
        Load();
        engine.StepFrames(2);
    }
    void TearDown() override {
        GameTranslations::SetTranslations({});
        EventSystem::Reset();
    }
    UIPopupSaves& Popup() { return *PopupManager::Instance->savesPopup; }
    void Key(const char* key) {
        PopupManager::KeyPressed(key);
        engine.StepFrames(1);
    }
    // A finger's tap where the button is drawn.
    void TapOn(const Button* button) {
        ASSERT_NE(button, nullptr);
        button->gameObject()->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
        const platform::ui::Rect rect =
            button->gameObject()->GetComponent<platform::ui::RectTransform>()->rect();
        EXPECT_TRUE(EventSystem::Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}));
        engine.StepFrames(1);
    }
    // The newest save chosen and gone back to; the scene loads again on it.
    void GoBackToNewest() {
        Key("F9");
        ASSERT_TRUE(Popup().IsOpen());
        engine.StepFrames(12);
        TapOn(Popup().RowButton(0));
        ASSERT_TRUE(Popup().IsAsking());
        Key("Return");
        engine.StepFrames(1);
        // As the wave manager of a loaded game does when the data is there.
        EventBroker::ExecuteEvent("Data.Loaded");
        engine.StepFrames(2);
    }
    int32_t DamageLevel() { return UpgradeManager::Instance->GetUpgrade("tower_damage")->GetLevel(); }

    Folder folder;
};

TEST_F(Saves, GoingBackAndBackAgainGivesTheExactGamesAndTheSceneOnThem) {
    BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
    engine.StepFrames(2);
    save().bolts = 500;
    // The start of a wave, as the wave manager keeps it.
    DataManager::Instance->SaveLevel();
    ASSERT_TRUE(DataManager::Instance->KeepSnapshot(Kind::WaveStart));
    const SaveData waveStart = Copy(save());
    const std::vector<std::string> waveStartLevel = Level();

    // Later: a wave won, a hut built, bolts earned, an upgrade bought.
    wave.Start();
    wave.End();
    BuildingManager::Instance->BuildHut(BuildingManager::Instance->SpotBySlot(3));
    engine.StepFrames(2);
    save().bolts = 840;
    UpgradeManager::Instance->GetUpgrade("tower_damage")->UpgradeLevel();
    engine.StepFrames(1);
    PopupManager::Instance->CloseTop();
    engine.StepFrames(20);
    ASSERT_EQ(DamageLevel(), 1);
    DataManager::Instance->SaveLevel();
    SaveData later = Copy(save());
    const std::vector<std::string> laterLevel = Level();
    ASSERT_NE(laterLevel, waveStartLevel);

    GoBackToNewest();
    EXPECT_EQ(Describe(save()), Describe(waveStart));
    EXPECT_EQ(save(), waveStart);
    EXPECT_EQ(Level(), waveStartLevel);
    EXPECT_EQ(DamageLevel(), 0);

    // The game left behind is the newest save now, and going back to it gives it exactly.
    const std::vector<WaveSnapshot> listed = WaveSnapshots(folder / "snapshots").List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].kind, Kind::BeforeRewind);
    // Kept as it was when the player went back: the idle workers had walked on a little.
    ASSERT_EQ(listed[0].data.workerSaveData.size(), later.workerSaveData.size());
    later.workerSaveData = listed[0].data.workerSaveData;
    EXPECT_EQ(Describe(listed[0].data), Describe(later));
    EXPECT_EQ(listed[0].data, later);
    GoBackToNewest();
    EXPECT_EQ(Describe(save()), Describe(later));
    EXPECT_EQ(save(), later);
    EXPECT_EQ(Level(), laterLevel);
    EXPECT_EQ(DamageLevel(), 1);
    EXPECT_EQ(WaveSnapshots(folder / "snapshots").List().size(), 3u);
}

// During a wave the saves can be looked at, not gone back to: a short line says why; the question
// answered "Cancel" (or Escape) goes back to the list and changes nothing.
TEST_F(Saves, DuringAWaveTheChoiceIsRefusedAndCancellingChangesNothing) {
    DataManager::Instance->SaveLevel();
    ASSERT_TRUE(DataManager::Instance->KeepSnapshot(Kind::WaveStart));
    save().bolts = 321;
    const SaveData now = save();

    Key("F9");
    engine.StepFrames(12);
    ASSERT_EQ(Popup().snapshots().size(), 1u);
    wave.active = true;
    TapOn(Popup().RowButton(0));
    EXPECT_FALSE(Popup().IsAsking());
    ASSERT_TRUE(UIRefusal::Instance && UIRefusal::Instance->IsShown());
    EXPECT_EQ(UIRefusal::Instance->text(), "Not during a wave");
    wave.active = false;

    TapOn(Popup().RowButton(0));
    ASSERT_TRUE(Popup().IsAsking());
    Key("Escape");
    EXPECT_FALSE(Popup().IsAsking());
    EXPECT_TRUE(Popup().IsOpen());
    Key("Escape");
    engine.StepFrames(20);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(save(), now);
    EXPECT_EQ(WaveSnapshots(folder / "snapshots").List().size(), 1u);
}

// The way there by the mouse: the settings' "Saves" row, which shows F9 as its key.
TEST_F(Saves, TheSettingsRowOpensTheSavesAndNamesItsKey) {
    Key("O");
    UIPopupSettings* settings = PopupManager::Instance->settingsPopup.Get();
    ASSERT_TRUE(settings->IsOpen());
    engine.StepFrames(12);
    Button* row = nullptr;
    for (Button* button : settings->gameObject()->GetComponentsInChildren<Button>(true)) {
        if (button->gameObject()->name == "Saves") {
            row = button;
        }
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(PopupManager::Instance->KeyOf(row), "F9");
    TapOn(row);
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_EQ(PopupManager::Instance->TopPopup(), &Popup());
    EXPECT_TRUE(Popup().snapshots().empty());
}

}  // namespace
}  // namespace morvale::battlefield_testing

namespace morvale {
namespace {

// The miniature numbers the spots along the segments as the map does, shows what stands on each
// (a wall, a deserted tower, a destroyed spot), and keeps locked and unbuilt segments apart.
TEST(BattlefieldMiniature, ColumnsFollowTheMapsSpotNumbersAndWhatStandsThere) {
    using Cell = UIBattlefieldMiniature::Cell;
    const std::vector<SegmentData> segments = {
        battlefield_testing::Row({1, 3}, 0), battlefield_testing::Row({0, 6}), battlefield_testing::Row({2})};
    SaveData save;
    save.segmentSpawned = 1;
    save.segmentUnlocked = 0;
    save.destroyedSpots = {1};
    save.buildingSaveData = {std::make_shared<BuildingSaveData>(BuildingSaveData{
                                 0, BuildingState::Active, BuildingType::Wall, TowerTypes::Normal, 0}),
                             std::make_shared<BuildingSaveData>(BuildingSaveData{
                                 3, BuildingState::Deserted, BuildingType::Tower, TowerTypes::Gunner, 0})};
    const auto columns = UIBattlefieldMiniature::Columns(save, segments);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].cells, (std::vector<Cell>{Cell::Sand, Cell::Wall, Cell::Sand, Cell::Destroyed,
                                                   Cell::Sand, Cell::Sand, Cell::Sand}));
    EXPECT_EQ(columns[1].cells, (std::vector<Cell>{Cell::Spot, Cell::Sand, Cell::Sand, Cell::Sand, Cell::Sand,
                                                   Cell::Sand, Cell::Deserted}));
    EXPECT_EQ(columns[2].cells, std::vector<Cell>(7, Cell::Sand));
    EXPECT_TRUE(columns[0].unlocked);
    EXPECT_TRUE(columns[1].built && !columns[1].unlocked);
    EXPECT_FALSE(columns[2].built);
}

}  // namespace
}  // namespace morvale
