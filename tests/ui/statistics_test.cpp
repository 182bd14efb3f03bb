#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/scene_names.h"
#include "data/statistics_file.h"
#include "data/wallet_manager.h"
#include "meta/statistics_manager.h"
#include "platform/application.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/file_io.h"
#include "platform/game_object.h"
#include "platform/navigation/path_mover.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_chart.h"
#include "ui/ui_popup_statistics.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Rect;

// The game scene, with the statistics kept in a folder of the test's own.
class Statistics : public BattlefieldTest {
  protected:
    Statistics() {
        folder = std::filesystem::temp_directory_path() /
                 ("morvale-stats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = platform::Application::persistentDataPath();
        platform::Application::SetPersistentDataPath(folder.string());
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        platform::ui::EventSystem::Reset();
    }
    ~Statistics() override {
        GameTranslations::SetTranslations({});
        platform::ui::EventSystem::Reset();
        platform::Application::SetPersistentDataPath(previous);
        std::filesystem::remove_all(folder);
    }
    void Start() {
        Load();
        engine.StepFrames(2);
    }
    StatisticsManager& Manager() { return *StatisticsManager::Instance; }

    // A finished tower on the spot with a worker inside.
    Tower* MannedTower(int32_t slot, TowerTypes type) {
        Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(slot));
        tower->SetSpecialization(type, false);
        engine.StepFrames(1);
        for (const auto& worker : WorkerManager::Instance->workers) {
            if (worker->building.Get() == tower) {
                worker->EnterBuilding();
            }
        }
        return tower;
    }
    // An enemy of the id standing still at the point.
    Enemy* SpawnAt(int32_t enemyId, platform::Vector3 position) {
        Enemy* enemy = EnemyManager::Instance->SpawnEnemy(enemyId, -1, 1, position.y);
        enemy->gameObject()->SetPosition(position);
        enemy->gameObject()->GetComponent<platform::BehaviorTree>()->SetEnabled(false);
        enemy->gameObject()->GetComponent<platform::PathMover>()->SetEnabled(false);
        return enemy;
    }

    std::filesystem::path folder;
    std::string previous;
};

// Two towers bring down three Meatballs and a Punk: the wave holds the kills by kind, the damage
// of each tower by its type and row (every point of the enemies' health, none twice), the damage
// the enemies' side did to a building, and the bolts the wallet really gained; what comes after
// the wave's end (bolts spent on the next) joins it and the totals.
TEST_F(Statistics, AScriptedFightIsCountedByKindAndByTower) {
    Start();
    Tower* basic = MannedTower(0, TowerTypes::Normal);
    Tower* sniper = MannedTower(1, TowerTypes::Sniper);
    ASSERT_FALSE(basic->workersInside().empty());
    ASSERT_FALSE(sniper->workersInside().empty());
    const platform::Vector3 a = basic->gameObject()->position();
    const platform::Vector3 b = sniper->gameObject()->position();
    const float boltsBefore = save().bolts;

    wave.Start();
    std::vector<platform::Ref<Enemy>> enemies;
    float health = 0;
    for (int32_t id : {0, 0, 1, 0}) {
        Enemy* enemy = SpawnAt(id, {(a.x + b.x) * 0.5f, a.y + 0.6f, 0});
        health += enemy->Health();
        enemies.emplace_back(enemy);
    }
    basic->Hit(12);
    for (int i = 0; i < 60 * 60 && Manager().RunWaves().back().Kills() < 4; ++i) {
        engine.StepFrames(1);
    }
    engine.StepFrames(60);
    wave.End();

    ASSERT_EQ(Manager().statistics().current.waves.size(), 1u);
    const GameStatistics::Wave& fought = Manager().statistics().current.waves[0];
    EXPECT_EQ(fought.wave, 1);
    EXPECT_EQ(fought.kills, (std::array<float, 5>{3, 1, 0, 0, 0}));
    ASSERT_EQ(fought.towers.size(), 2u);
    float dealt = 0;
    for (const GameStatistics::TowerDamage& tower : fought.towers) {
        const Tower* standing = tower.slot == 0 ? basic : sniper;
        EXPECT_EQ(tower.type, static_cast<int32_t>(standing->TowerType()));
        EXPECT_EQ(tower.row, BuildingManager::Instance->SpotBySlot(tower.slot)->segmentId + 1);
        EXPECT_GT(tower.damage, 0) << "slot " << tower.slot;
        dealt += tower.damage;
    }
    EXPECT_FLOAT_EQ(dealt, health);
    EXPECT_FLOAT_EQ(fought.damageTaken, 12);
    EXPECT_GT(fought.boltsEarned, 0);
    EXPECT_FLOAT_EQ(fought.boltsEarned, save().bolts - boltsBefore);
    EXPECT_GT(fought.seconds, 0);
    EXPECT_FALSE(fought.lost);

    WalletManager::Instance->SpendBolts(5);
    EXPECT_FLOAT_EQ(Manager().statistics().current.waves[0].boltsSpent, 5);
    EXPECT_FLOAT_EQ(Manager().statistics().current.totals.boltsSpent, 5);
    EXPECT_FLOAT_EQ(Manager().statistics().allTime.Kills(), 4);
    EXPECT_TRUE(std::filesystem::exists(StatisticsManager::FilePath())) << "written at the wave's end";
}

// The wave lost ends the run: the game-over popup still shows it, and the game restarted from the
// lost wave's start begins the next run, the lost one kept among the runs.
TEST_F(Statistics, AGameOverEndsTheRunAndTheRestartBeginsTheNext) {
    Start();
    wave.Start();
    wave.End();
    wave.Start();
    EventBroker::ExecuteEvent(events::kGameOver);
    engine.StepFrames(1);
    const GameStatistics& lost = Manager().statistics();
    EXPECT_TRUE(lost.current.ended);
    ASSERT_EQ(lost.current.waves.size(), 2u);
    EXPECT_TRUE(lost.current.waves[1].lost);
    EXPECT_EQ(Manager().RunWaves().size(), 2u);

    engine.LoadSceneNow(kGameScene);
    engine.StepFrames(1);
    const GameStatistics& next = Manager().statistics();
    EXPECT_EQ(next.current.number, 2);
    EXPECT_FALSE(next.current.ended);
    EXPECT_TRUE(next.current.waves.empty());
    ASSERT_EQ(next.runs.size(), 1u);
    EXPECT_EQ(next.runs[0].totals.waves, 2);
    EXPECT_EQ(next.allTime.waves, 2);
}

// The statistics are written when there is something new in them: a first start with nothing
// played leaves no file, a wave writes it, and a quit with nothing new leaves the file alone.
TEST_F(Statistics, OnlyASaveWithSomethingNewWritesTheFile) {
    Start();
    const std::filesystem::path file = folder / StatisticsFile::kFileName;
    Manager().OnApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(file));

    wave.Start();
    wave.End();
    Manager().OnApplicationQuit();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, 0);
    Manager().OnApplicationPause(true);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    wave.Start();
    wave.End();
    Manager().OnApplicationQuit();
    GameStatistics written;
    ASSERT_TRUE(StatisticsFile::Decode(platform::FileIo::ReadAllText(file).value_or(""), written));
    EXPECT_EQ(written.current.waves.size(), 2u);
}

Rect RectOf(const GameObject* object) {
    object->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
    return object->GetComponent<platform::ui::RectTransform>()->rect();
}

// "S" opens the popup; number keys pick the measure, the arrows this run or all time; a tap on a
// bar tells its value.
TEST_F(Statistics, ThePopupOpensByItsKeyAndButtonAndATapTellsAValue) {
    Start();
    wave.Start();
    for (int32_t id : {0, 1, 1}) {
        SpawnAt(id, {0, 3, 0})->Hit(1000, false);
    }
    wave.End();
    PopupManager& popups = *PopupManager::Instance;
    UIPopupStatistics* popup = popups.statisticsPopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popups.KeyOf(popup->buttonOpen.Get()), "S");

    ASSERT_TRUE(PopupManager::KeyPressed("S"));
    engine.StepFrames(20);
    EXPECT_EQ(popups.TopPopup(), popup);
    EXPECT_EQ(popup->measure(), UIPopupStatistics::Measure::Kills);
    UIChart& bars = *popup->chartBars;
    ASSERT_EQ(bars.Points(), 5u) << "one bar per enemy kind";
    // The Punks' bar, tapped where it is drawn.
    const auto places = bars.plot->GetComponentsInChildren<platform::ui::Button>();
    ASSERT_EQ(places.size(), 5u);
    const Rect punks = RectOf(places[1]->gameObject());
    ASSERT_TRUE(
        platform::ui::EventSystem::Tap({punks.x + punks.width * 0.5f, punks.y + punks.height * 0.5f}));
    engine.StepFrames(1);
    EXPECT_EQ(bars.Selected(), 1u);
    EXPECT_EQ(bars.textValue->text(), "Punks: 2");

    const std::vector<std::pair<const char*, UIPopupStatistics::Measure>> keys = {
        {"2", UIPopupStatistics::Measure::DamageDealt},
        {"6", UIPopupStatistics::Measure::Time},
        {"5", UIPopupStatistics::Measure::Bolts},
        {"1", UIPopupStatistics::Measure::Kills}};
    for (const auto& [key, measure] : keys) {
        EXPECT_TRUE(PopupManager::KeyPressed(key)) << key;
        EXPECT_EQ(popup->measure(), measure) << key;
    }
    EXPECT_EQ(popup->chartLine->Points(), 1u);
    EXPECT_EQ(popup->textTotal->text(), "Total: 3");
    EXPECT_TRUE(PopupManager::KeyPressed("Right"));
    EXPECT_EQ(popup->scope(), UIPopupStatistics::Scope::AllTime);
    EXPECT_TRUE(PopupManager::KeyPressed("Left"));
    EXPECT_EQ(popup->scope(), UIPopupStatistics::Scope::Run);

    // Closed, the chart button opens it again.
    PopupManager::KeyPressed("Escape");
    engine.StepFrames(30);
    EXPECT_FALSE(popup->IsOpen());
    const Rect open = RectOf(popup->buttonOpen->gameObject());
    ASSERT_TRUE(platform::ui::EventSystem::Tap({open.x + open.width * 0.5f, open.y + open.height * 0.5f}));
    engine.StepFrames(1);
    EXPECT_TRUE(popup->IsOpen());
}

// Values land where they should at the edges of the plot: nothing, a single point, all zero,
// beyond the scale, not a number.
TEST(Chart, ValuesMapToThePlotAtItsEdges) {
    const Vector2 size{800, 400};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(UIChart::AxisMax({}), 1);
    EXPECT_FLOAT_EQ(UIChart::AxisMax({{{0, 0, 0}, {}}}), 1) << "all zero";
    EXPECT_FLOAT_EQ(UIChart::AxisMax({{{nan, -3}, {}}}), 1);
    struct Scale {
        float largest;
        float top;
    };
    for (const Scale scale : {Scale{0.4f, 0.5f}, Scale{1, 1}, Scale{3, 5}, Scale{20, 20}, Scale{21, 25},
                              Scale{300, 500}, Scale{1000, 1000}, Scale{7400, 10000}}) {
        EXPECT_FLOAT_EQ(UIChart::AxisMax({{{0, scale.largest}, {}}, {{scale.largest / 2}, {}}}), scale.top)
            << scale.largest;
    }

    // One point stands in the middle; two span the plot from edge to edge.
    EXPECT_FLOAT_EQ(UIChart::PointAt(0, 1, 5, 10, size).x, 400);
    EXPECT_FLOAT_EQ(UIChart::PointAt(0, 1, 5, 10, size).y, 200);
    EXPECT_FLOAT_EQ(UIChart::PointAt(0, 2, 0, 10, size).x, 0);
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, 0, 10, size).x, 800);
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, 0, 1, size).y, 400) << "zero on the bottom edge";
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, 10, 10, size).y, 0) << "the top of the scale on the top edge";
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, 99, 10, size).y, 0) << "kept on the scale";
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, -4, 10, size).y, 400);
    EXPECT_FLOAT_EQ(UIChart::PointAt(1, 2, nan, 10, size).y, 400);

    EXPECT_EQ(UIChart::BarAt(0, 0, 5, 10, size), Rect{}) << "no bars, no place";
    const Rect zero = UIChart::BarAt(1, 4, 0, 1, size);
    EXPECT_FLOAT_EQ(zero.height, 0);
    EXPECT_FLOAT_EQ(zero.y, 400);
    const Rect full = UIChart::BarAt(3, 4, 10, 10, size);
    EXPECT_FLOAT_EQ(full.y, 0);
    EXPECT_FLOAT_EQ(full.yMax(), 400);
    EXPECT_FLOAT_EQ(full.x + full.width * 0.5f, 700) << "in the middle of its place";
    EXPECT_LE(full.xMax(), 800);

    // How the scale and the value line read them.
    const std::vector<std::pair<float, std::string>> numbers = {
        {0.5f, "0.5"},     {3, "3"},          {212, "212"}, {9999, "9999"},
        {12500, "12.5 K"}, {2.4e6f, "2.4 M"}, {-1, "0"},    {nan, "0"}};
    for (const auto& [value, text] : numbers) {
        EXPECT_EQ(UIChart::Number(value), text) << value;
    }
}

// An empty chart says so and offers nothing to tap; a chart of one point offers that one.
TEST_F(Statistics, AnEmptyChartSaysSoAndOnePointCanBeTapped) {
    Start();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<platform::ui::RectTransform>();
    canvas->AddComponent<platform::ui::Canvas>();
    UIChart* chart = UIChart::Create(*canvas, "Chart", {0.5f, 0.5f}, {0, 0}, {900, 500});
    engine.StepFrames(1);
    chart->Show(UIChart::Kind::Line, {}, {{{}, {255, 0, 0, 255}}}, "Kills", "Wave", "Nothing yet");
    engine.StepFrames(1);
    EXPECT_TRUE(chart->textEmpty->gameObject()->activeInHierarchy());
    EXPECT_EQ(chart->textEmpty->text(), "Nothing yet");
    EXPECT_TRUE(chart->plot->GetComponentsInChildren<platform::ui::Button>().empty());

    chart->Show(UIChart::Kind::Line, {"7"}, {{{0}, {255, 0, 0, 255}}}, "Kills", "Wave", "Nothing yet");
    engine.StepFrames(1);
    EXPECT_FALSE(chart->textEmpty->gameObject()->activeInHierarchy());
    const auto points = chart->plot->GetComponentsInChildren<platform::ui::Button>();
    ASSERT_EQ(points.size(), 1u);
    const Rect plot = RectOf(chart->plot.Get());
    const Rect point = RectOf(points[0]->gameObject());
    EXPECT_NEAR(point.x + point.width * 0.5f, plot.x + plot.width * 0.5f, 0.5f);
    points[0]->OnClick();
    EXPECT_EQ(chart->textValue->text(), "7: 0");
}

}  // namespace
}  // namespace morvale::battlefield_testing
