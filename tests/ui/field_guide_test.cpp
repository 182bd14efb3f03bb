#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/tower.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/wave_manager.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/field_guide.h"
#include "ui/interface_view.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_wave.h"

namespace morvale::battlefield_testing {
namespace {

using platform::GameObject;
using platform::ui::Label;

// The game scene with its interface, one row of seven spots, the built-in game data, and a data
// folder of its own for the guide's file.
class FieldGuideTest : public BattlefieldTest {
  protected:
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        platform::ui::EventSystem::Reset();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        save().finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
        folder =
            std::filesystem::temp_directory_path() /
            ("morvale-guide-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previousFolder = platform::Application::persistentDataPath();
        platform::Application::SetPersistentDataPath(folder.string());
    }
    void TearDown() override {
        platform::Application::SetPersistentDataPath(previousFolder);
        std::filesystem::remove_all(folder);
        GameTranslations::SetTranslations({});
        platform::ui::EventSystem::Reset();
    }
    void Start() {
        Load();
        engine.StepFrames(2);
        guide = FieldGuide::Instance.Get();
        popup = PopupManager::Instance ? PopupManager::Instance->fieldGuidePopup.Get() : nullptr;
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(popup, nullptr);
    }
    std::filesystem::path File() const { return folder / FieldGuide::kFileName; }
    void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    std::set<std::string> NamesInFile() const {
        const auto text = platform::FileIo::ReadAllText(File());
        const nlohmann::json document =
            text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        return document.is_object() ? document.value("met", std::set<std::string>{})
                                    : std::set<std::string>{};
    }
    void MeetEverything() {
        for (const FieldGuideEntry& entry : FieldGuide::Entries(game())) {
            guide->Meet(entry);
        }
    }
    // The open page's lines as shown: caption to value.
    std::map<std::string, std::string> PageLines() const {
        std::map<std::string, std::string> lines;
        for (GameObject* row : popup->pageLines->children()) {
            const auto labels = row->GetComponentsInChildren<Label>(false);
            if (row->activeInHierarchy() && labels.size() >= 2) {
                lines[labels[0]->text()] = labels[1]->text();
            }
        }
        return lines;
    }
    const UIPopupFieldGuide::Card& CardOf(const FieldGuideEntry& entry) const {
        for (const auto& card : popup->cards) {
            if (card.entry == entry) {
                return card;
            }
        }
        throw std::logic_error("no card for " + entry.Id());
    }
    void SetLevel(const char* id, int32_t level) {
        UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(id);
        while (upgrade->GetLevel() < level) {
            upgrade->UpgradeLevel();
        }
    }
    // A tower on spot 0 that stands.
    Tower* StandingTower() {
        Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
        tower->AddBuildTime(tower->buildTime + 1);
        engine.StepFrames(1);
        return tower;
    }
    // Whether the preview marks each kind of the coming wave as new, by enemy id.
    std::map<int32_t, bool> NewMarks() {
        auto* wave = engine.FindObjectOfType<ButtonWave>(true);
        wave->ShowWaveButton();
        std::map<int32_t, bool> marks;
        const WavePreview preview = WavePreview::Of(WaveManager::Instance->WaveData(), save().wave);
        const auto& rows = wave->previewRows->children();
        for (size_t i = 0; i < preview.kinds.size(); ++i) {
            for (GameObject* child : rows[i]->children()) {
                if (child->name == "New") {
                    marks[preview.kinds[i].enemyId] = child->activeSelf();
                }
            }
        }
        return marks;
    }

    std::filesystem::path folder;
    std::string previousFolder;
    FieldGuide* guide = nullptr;
    UIPopupFieldGuide* popup = nullptr;
};

// An enemy spawned in a wave has the health the guide shows for that wave; a tower of each type
// shows in its popup what the guide shows, with the library's upgrades bought.
TEST_F(FieldGuideTest, APageShowsTheNumbersTheGameItselfPlaysWith) {
    Start();
    MeetEverything();
    popup->Show();
    for (const int32_t wave : {0, 6, 31}) {
        save().wave = wave;
        for (int32_t id = 0; id < static_cast<int32_t>(game().enemies.size()); ++id) {
            SCOPED_TRACE("wave " + std::to_string(wave) + ", enemy " + std::to_string(id));
            Enemy* enemy = EnemyManager::Instance->SpawnEnemy(id, -1, 1, 5.0f);
            ASSERT_NE(enemy, nullptr);
            ASSERT_TRUE(popup->OpenPage(FieldGuideEntry::Enemy(id)));
            const auto lines = PageLines();
            EXPECT_EQ(lines.at("Health"),
                      GameTranslations::t("{0} HP", Misc::ToNumber(enemy->MaxHealth(), 0)));
            EXPECT_EQ(popup->pageWave->text(), "At wave " + std::to_string(wave + 1));
            // The first wave whose preview lists the kind.
            int32_t first = 0;
            for (size_t w = 0; w < game().waves.size() && first == 0; ++w) {
                for (const auto& kind : WavePreview::Of(game().waves[w], static_cast<int32_t>(w)).kinds) {
                    first = kind.enemyId == id ? static_cast<int32_t>(w) + 1 : first;
                }
            }
            EXPECT_EQ(lines.at("First wave"), "Wave " + std::to_string(first));
            EXPECT_EQ(lines.at("Moves"), id == 2 ? "Flies" : "Walks");
            enemy->gameObject()->SetActive(false);
        }
    }
    SetLevel("tower_damage", 3);
    SetLevel("upgrade_rate_of_fire", 4);
    SetLevel("tower_range", 2);
    SetLevel("upgrade_critical_hit", 2);
    Tower* tower = StandingTower();
    UIPopupTower& towerPopup = *PopupManager::Instance->towerPopup;
    for (const TowerTypes type :
         {TowerTypes::Normal, TowerTypes::Sniper, TowerTypes::Gunner, TowerTypes::Bomber}) {
        SCOPED_TRACE(std::string(ToString(type)));
        tower->SetSpecialization(type, false);
        towerPopup.Setup(tower);
        ASSERT_TRUE(popup->OpenPage(FieldGuideEntry::Tower(type)));
        const auto lines = PageLines();
        EXPECT_EQ(lines.at("Damage"), towerPopup.textDamage->text());
        EXPECT_EQ(lines.at("Rate of Fire"), towerPopup.textRof->text());
        EXPECT_EQ(lines.at("Range"), towerPopup.textRange->text());
        EXPECT_EQ(lines.at("Critical Hit"), towerPopup.textCritical->text());
        EXPECT_EQ(lines.at("Targets"), type == TowerTypes::Bomber ? "Ground only" : "Ground and air");
        towerPopup.Hide();
    }
}

// A new player has met nothing; the wave's kinds, a standing tower and a chosen specialisation
// unlock their pages one by one, and the file holds them for the next start.
TEST_F(FieldGuideTest, AnEntryUnlocksWhenFirstMetAndTheFileKeepsIt) {
    Start();
    popup->Show();
    for (const FieldGuideEntry& entry : FieldGuide::Entries(game())) {
        EXPECT_FALSE(guide->IsMet(entry)) << entry.Id();
    }
    EXPECT_FALSE(popup->OpenPage(FieldGuideEntry::Enemy(0)));
    EXPECT_FALSE(CardOf(FieldGuideEntry::Enemy(0)).button->interactable);
    EXPECT_EQ(CardOf(FieldGuideEntry::Enemy(0)).hint->text(), "Meet it in a wave");
    EXPECT_EQ(CardOf(FieldGuideEntry::Tower(TowerTypes::Gunner)).hint->text(),
              "Specialise a tower as Gunner");
    EXPECT_FALSE(platform::FileIo::Exists(File())) << "nothing met, nothing written";

    wave.Start();
    EXPECT_TRUE(guide->IsMet(FieldGuideEntry::Enemy(0)));
    EXPECT_FALSE(guide->IsMet(FieldGuideEntry::Enemy(1))) << "the first wave brings meatballs only";
    wave.End();
    EXPECT_FALSE(guide->IsMet(FieldGuideEntry::Tower(TowerTypes::Normal)));
    Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
    engine.StepFrames(1);
    EXPECT_FALSE(guide->IsMet(FieldGuideEntry::Tower(TowerTypes::Normal))) << "still being built";
    tower->AddBuildTime(tower->buildTime + 1);
    EXPECT_TRUE(guide->IsMet(FieldGuideEntry::Tower(TowerTypes::Normal)));
    tower->SetSpecialization(TowerTypes::Sniper, false);
    EXPECT_TRUE(guide->IsMet(FieldGuideEntry::Tower(TowerTypes::Sniper)));
    EXPECT_FALSE(guide->IsMet(FieldGuideEntry::Tower(TowerTypes::Gunner)));

    const std::set<std::string> met = {"enemy/0", "tower/Normal", "tower/Sniper"};
    EXPECT_EQ(NamesInFile(), met);
    EXPECT_EQ(FieldGuide::ReadFile(File()), met);
    popup->ShowList();
    EXPECT_TRUE(CardOf(FieldGuideEntry::Enemy(0)).button->interactable);
    EXPECT_EQ(CardOf(FieldGuideEntry::Enemy(0)).name->text(), "Meatball");
    EXPECT_EQ(CardOf(FieldGuideEntry::Enemy(1)).name->text(), "???");
    // Browsing passes over the pages not met, both ways round.
    ASSERT_TRUE(popup->OpenPage(FieldGuideEntry::Enemy(0)));
    popup->Browse(1);
    EXPECT_EQ(*popup->OpenEntry(), FieldGuideEntry::Tower(TowerTypes::Normal));
    popup->Browse(-1);
    popup->Browse(-1);
    EXPECT_EQ(*popup->OpenEntry(), FieldGuideEntry::Tower(TowerTypes::Sniper));
}

// An existing player's first start: what the save shows is met (the kinds of the waves passed,
// the towers and their specialisations), added to what the file holds, and written back.
TEST_F(FieldGuideTest, AnExistingPlayersSaveUnlocksWhatItShowsBesideTheFile) {
    WriteFile(R"({"version": 1, "met": ["enemy/3"]})");
    save().wave = 4;
    auto gunner = std::make_shared<BuildingSaveData>();
    gunner->buildingSlot = 2;
    gunner->buildingState = BuildingState::Active;
    gunner->buildingType = BuildingType::Tower;
    gunner->towerType = TowerTypes::Gunner;
    save().buildingSaveData.push_back(gunner);
    Start();
    // The first four waves bring meatballs and punks.
    const std::set<std::string> met = {"enemy/0", "enemy/1", "enemy/3", "tower/Normal", "tower/Gunner"};
    std::set<std::string> shown;
    for (const FieldGuideEntry& entry : FieldGuide::Entries(game())) {
        if (guide->IsMet(entry)) {
            shown.insert(entry.Id());
        }
    }
    EXPECT_EQ(shown, met);
    EXPECT_EQ(NamesInFile(), met);
}

// A damaged file is put aside and the guide starts again from the save; names it has no page
// for are passed over.
TEST_F(FieldGuideTest, ADamagedFileIsSetAsideAndTheSaveStillCounts) {
    const struct {
        const char* name;
        std::string bytes;
        bool setAside;
    } cases[] = {
        {"not json", "{\"met\": [\"enemy/0\"", true},
        {"not an object", "[\"enemy/2\"]", true},
        {"no list", R"({"met": "enemy/2"})", true},
        {"binary", std::string("\x00\xff\x13\x37", 4), true},
        {"far too large", "{\"met\": [\"" + std::string(FieldGuide::kMaxFileSize, 'x') + "\"]}", true},
        {"strangers", R"({"met": ["enemy/99", 7, null, "tower/Laser", "tower/Bomber"]})", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFile(test.bytes);
        std::filesystem::remove(File().string() + ".damaged");
        const std::set<std::string> read = FieldGuide::ReadFile(File());
        EXPECT_EQ(read.contains("tower/Bomber"), !test.setAside);
        EXPECT_EQ(platform::FileIo::Exists(File().string() + ".damaged"), test.setAside);
        EXPECT_EQ(platform::FileIo::Exists(File()), !test.setAside);
    }
    // In the game: the save's passed wave counts, the damaged bytes stay aside, and the new file
    // is whole again.
    WriteFile("garbage");
    save().wave = 1;
    Start();
    EXPECT_TRUE(guide->IsMet(FieldGuideEntry::Enemy(0)));
    EXPECT_EQ(platform::FileIo::ReadAllText(File().string() + ".damaged"), "garbage");
    EXPECT_EQ(NamesInFile(), (std::set<std::string>{"enemy/0"}));
    popup->Show();
    engine.StepFrames(2);
    EXPECT_TRUE(popup->IsOpen());
}

// The coming wave's preview marks exactly the kinds never met: at the fourth wave the punk is
// new beside meatballs met before; once its wave has started it is new no more.
TEST_F(FieldGuideTest, ThePreviewMarksExactlyTheKindsNeverMet) {
    save().wave = 3;
    Start();
    EXPECT_EQ(NewMarks(), (std::map<int32_t, bool>{{0, false}, {1, true}}));
    wave.Start();
    wave.End();
    WaveManager::Instance->PrepareWave();
    EXPECT_EQ(NewMarks(), (std::map<int32_t, bool>{{1, false}, {0, false}}));
    // Met in the guide's own way too: the mark follows what the guide says.
    guide->Pretend({});
    EXPECT_EQ(NewMarks(), (std::map<int32_t, bool>{{1, true}, {0, true}}));
    guide->EndPretence();
    // The first wave the boss bomber ends: its line says it is new until that wave starts.
    auto* button = engine.FindObjectOfType<ButtonWave>(true);
    save().wave = FieldGuide::FirstWave(game(), FieldGuideEntry::Boss()) - 1;
    ASSERT_GE(save().wave, 0);
    WaveManager::Instance->PrepareWave();
    button->ShowWaveButton();
    EXPECT_EQ(button->textBoss->text(), "NEW  Boss bomber");
    wave.Start();
    button->UpdatePreview();
    EXPECT_EQ(button->textBoss->text(), "Boss bomber");
}

// The round button and the key I open the guide; on a page the arrows browse and Backspace
// goes back to the list.
TEST_F(FieldGuideTest, TheBookButtonAndTheKeyOpenTheGuide) {
    Start();
    MeetEverything();
    GameObject* holder = guide->gameObject();
    auto* button = holder->GetComponentInChildren<platform::ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(PopupManager::Instance->KeyOf(button), "I");
    EXPECT_NE(InterfaceView::Capture().Find("FieldGuideButton/Button"), nullptr);
    PopupManager::KeyPressed("I");
    engine.StepFrames(20);
    EXPECT_TRUE(popup->IsOpen());
    // The bot and the play tests find the cards by their pages.
    EXPECT_NE(InterfaceView::Capture().Find("FieldGuidePopup/Guide:enemy/0"), nullptr);
    EXPECT_TRUE(popup->OpenPage(FieldGuideEntry::Enemy(4)));
    PopupManager::KeyPressed("Right");
    engine.StepFrames(1);
    EXPECT_EQ(*popup->OpenEntry(), FieldGuideEntry::Boss());
    EXPECT_EQ(PageLines().at("Attacks"), "The lowest building spot");
    PopupManager::KeyPressed("Backspace");
    engine.StepFrames(1);
    EXPECT_EQ(popup->OpenEntry(), nullptr);
    EXPECT_TRUE(popup->list->activeInHierarchy());
    PopupManager::KeyPressed("Escape");
    engine.StepFrames(20);
    EXPECT_FALSE(popup->IsOpen());
    // A finger's tap where the button is drawn.
    holder->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
    const platform::ui::Rect rect = button->gameObject()->GetComponent<platform::ui::RectTransform>()->rect();
    EXPECT_TRUE(platform::ui::EventSystem::Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}));
    engine.StepFrames(20);
    EXPECT_TRUE(popup->IsOpen());
}

}  // namespace
}  // namespace morvale::battlefield_testing
