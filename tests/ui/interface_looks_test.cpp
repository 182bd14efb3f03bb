// What the player sees of the interface: every view on the screen at every interface size, texts
// clear of the buttons beside them, numbers in the form of their unit, the popup stack's order,
// prices and refusals that say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "combat/special_ability_indicator.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "game/battlefield_looks.h"
#include "meta/tutorial_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/null_audio_output.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/markup.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/world_circle.h"
#include "ui/ads_controller.h"
#include "ui/interface_gallery.h"
#include "ui/popup_manager.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_ad.h"
#include "ui/ui_build_selection.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_refusal.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_wave.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Button;
using platform::ui::EventSystem;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::RectTransform;

constexpr float kTolerance = 1.0f;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.xMax() <= outer.xMax() + kTolerance && inner.yMax() <= outer.yMax() + kTolerance;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kTolerance < b.xMax() && b.x + kTolerance < a.xMax() && a.y + kTolerance < b.yMax() &&
           b.y + kTolerance < a.yMax();
}

std::string Describe(const Rect& r) {
    return fmt::format("({:.0f}, {:.0f}, {:.0f} x {:.0f})", r.x, r.y, r.width, r.height);
}

std::string PathOf(const GameObject* object) {
    std::string path;
    for (; object != nullptr; object = object->parent()) {
        path = object->name + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// Where a label's glyphs are drawn (not its box): the runs of its layout.
Rect DrawnText(const Label& label) {
    const Rect box = label.rectTransform()->rect();
    const platform::ui::TextLayout& layout = label.Layout();
    if (layout.runs.empty()) {
        return {box.x, box.y, 0, 0};
    }
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& run : layout.runs) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.width);
        top = std::min(top, run.baseline - run.size * 0.75f);
        bottom = std::max(bottom, run.baseline + run.size * 0.2f);
    }
    return {box.x + left, box.y + top, right - left, bottom - top};
}

// Inside a scrolling list an element may lie past the list's window: it is clipped there.
bool InScrollList(const GameObject* object) {
    for (const GameObject* up = object->parent(); up != nullptr; up = up->parent()) {
        if (up->GetComponent<platform::ui::ScrollList>() != nullptr) {
            return true;
        }
    }
    return false;
}

// The game scene with its whole interface on the reference 1080 x 1920 screen, one row of seven
// spots and the built-in game data, past the tutorial.
class InterfaceLooks : public BattlefieldTest {
  protected:
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        EventSystem::Reset();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        save().finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
        save().wallsRemaining = 2;
    }
    void TearDown() override {
        InterfaceGallery::SetSize(1.0f);
        GameTranslations::SetLanguage("en");
        GameTranslations::SetTranslations({});
        EventSystem::Reset();
    }
    void Start() {
        Load();
        engine.StepFrames(2);
        popups = PopupManager::Instance.Get();
        ASSERT_NE(popups, nullptr);
        canvas = engine.FindObjectOfType<platform::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
    }
    Tower* ManedTower(int slot = 0) {
        Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(slot));
        engine.StepFrames(1);
        // The worker the tower called walks in at once.
        for (const auto& worker : WorkerManager::Instance->workers) {
            if (worker && worker->building.Get() == tower) {
                worker->EnterBuilding();
                break;
            }
        }
        return tower;
    }
    Rect RectOf(const GameObject* object) {
        canvas->UpdateLayout();
        return object->GetComponent<RectTransform>()->rect();
    }
    Vector2 ScreenCentre(const GameObject* object) {
        const Rect rect = RectOf(object);
        const float scale = canvas->scaleFactor();
        return {(rect.x + rect.width * 0.5f) * scale, (rect.y + rect.height * 0.5f) * scale};
    }
    void Key(const char* key) {
        PopupManager::KeyPressed(key);
        engine.StepFrames(1);
    }
    // Every shown element of the interface, with its rectangle, in drawing order.
    template <class F>
    void ForEachShown(F f) {
        canvas->UpdateLayout();
        for (RectTransform* rect : canvas->gameObject()->GetComponentsInChildren<RectTransform>()) {
            GameObject* object = rect->gameObject();
            if (object->activeInHierarchy() && object != canvas->gameObject()) {
                f(*object, rect->rect());
            }
        }
    }

    PopupManager* popups = nullptr;
    platform::ui::Canvas* canvas = nullptr;
};

// Every view of the gallery, at every size the setting offers and one between, in the longest
// language: every element is inside the screen, the bars' controls do not cover each other and
// no text runs under a close button.
TEST_F(InterfaceLooks, EveryViewStaysOnTheScreenAtEveryInterfaceSize) {
    Start();
    ManedTower();
    for (const char* language : {"en", "de", "ru"}) {
        InterfaceGallery::SetLanguage(language);
        for (const float size : {0.75f, 1.0f, 1.2f, 1.5f}) {
            InterfaceGallery::SetSize(size);
            engine.StepFrames(2);
            const Rect screen = canvas->rootRect();
            for (const InterfaceGallery::View& view : InterfaceGallery::Views()) {
                SCOPED_TRACE(fmt::format("{}-{} at {:.0f} %", language, view.name, size * 100));
                view.show();
                engine.StepFrames(30);
                // The pointers follow the rectangles of the last layout, as each frame drawn has it.
                canvas->UpdateLayout();
                engine.StepFrames(1);
                // A dialog's close button and the dialog it closes.
                std::vector<std::pair<const GameObject*, Rect>> closeButtons;
                ForEachShown([&](GameObject& object, const Rect& rect) {
                    if (object.name == "Close" && object.GetComponent<Button>() != nullptr) {
                        closeButtons.emplace_back(object.parent(), rect);
                    }
                });
                ForEachShown([&](GameObject& object, const Rect& rect) {
                    const bool drawn = object.GetComponent<platform::ui::Graphic>() != nullptr;
                    // The tutorial's finger stands where its control is, shown or not (the views
                    // picture the guide without the wave button).
                    const bool finger = object.name == "PointerUI" || object.parent()->name == "PointerUI";
                    if (drawn && !finger && !InScrollList(&object) && rect.width > 0 && rect.height > 0) {
                        EXPECT_TRUE(Inside(rect, screen)) << PathOf(&object) << " " << Describe(rect)
                                                          << " leaves the screen " << Describe(screen);
                    }
                    const Label* label = object.GetComponent<Label>();
                    const Button* own = object.GetComponentInParent<Button>();
                    if (label == nullptr || label->text().empty() ||
                        (own != nullptr && own->gameObject()->name == "Close")) {
                        return;
                    }
                    const Rect text = DrawnText(*label);
                    for (const auto& [dialog, close] : closeButtons) {
                        if (!object.IsChildOf(dialog)) {
                            continue;
                        }
                        EXPECT_FALSE(Overlap(text, close))
                            << PathOf(&object) << " \"" << label->text() << "\" " << Describe(text)
                            << " runs under a close button " << Describe(close);
                    }
                });
                // The controls of the top and bottom bars side by side, none over another.
                for (const char* bar : {"TopBar", "BottomBar"}) {
                    GameObject* holder = nullptr;
                    for (GameObject* child : canvas->gameObject()->children()) {
                        if (child->name == bar) {
                            holder = child;
                        }
                    }
                    if (holder == nullptr || !holder->activeInHierarchy()) {
                        continue;
                    }
                    std::vector<std::pair<std::string, Rect>> controls;
                    for (RectTransform* rect : holder->GetComponentsInChildren<RectTransform>()) {
                        GameObject* object = rect->gameObject();
                        if (object->parent() != nullptr && object->parent()->name == "Row" &&
                            object->activeInHierarchy()) {
                            controls.emplace_back(object->name, rect->rect());
                        }
                    }
                    for (size_t i = 0; i < controls.size(); ++i) {
                        for (size_t j = i + 1; j < controls.size(); ++j) {
                            EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
                                << bar << ": " << controls[i].first << " covers " << controls[j].first;
                        }
                    }
                }
                view.hide();
                engine.StepFrames(20);
            }
        }
    }
}

// A blank doubled by the money format, or a raw float, is a fault in any language: every text of
// every view.
TEST_F(InterfaceLooks, NoTextOfAnyViewHasADoubledBlankOrARawFloat) {
    Start();
    Tower* tower = ManedTower();
    // A range whose float has more digits than a player reads: 13 m raised by 15 %.
    UpgradeData* range = UpgradeManager::Instance->GetUpgrade("tower_range");
    ASSERT_NE(range, nullptr);
    auto* shooting = tower->gameObject()->GetComponent<TowerShooting>();
    for (int level = 0; level < 30 && fmt::format("{}", shooting->Range()).size() <= 5; ++level) {
        range->UpgradeLevel();
    }
    for (UIPopup* popup : popups->OpenPopups()) {
        popup->Hide();
    }
    ASSERT_GT(fmt::format("{}", shooting->Range()).size(), 5u) << "a range with a long float to show";
    for (const std::string& language : InterfaceGallery::Languages()) {
        InterfaceGallery::SetLanguage(language);
        for (const InterfaceGallery::View& view : InterfaceGallery::Views()) {
            SCOPED_TRACE(language + "-" + view.name);
            view.show();
            engine.StepFrames(30);
            ForEachShown([&](GameObject& object, const Rect&) {
                const Label* label = object.GetComponent<Label>();
                if (label == nullptr || object.parent() == popups->keyTooltip.Get()) {
                    return;
                }
                const std::string text = label->plainText();
                EXPECT_EQ(text.find("  "), std::string::npos) << PathOf(&object) << " \"" << text << "\"";
                EXPECT_EQ(text.find(" /"), std::string::npos) << PathOf(&object) << " \"" << text << "\"";
                // No number with more than two decimals.
                int decimals = -1;
                for (const char c : text) {
                    if (c == '.' && decimals < 0) {
                        decimals = 0;
                    } else if (std::isdigit(static_cast<unsigned char>(c)) && decimals >= 0) {
                        ++decimals;
                        EXPECT_LE(decimals, 2) << PathOf(&object) << " \"" << text << "\"";
                    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
                        decimals = -1;
                    }
                }
            });
            view.hide();
            engine.StepFrames(20);
        }
    }
    // The tower's statistics, each in its unit's precision.
    InterfaceGallery::SetLanguage("en");
    popups->towerPopup->Setup(tower);
    engine.StepFrames(1);
    EXPECT_EQ(popups->towerPopup->textRange->text(), Misc::ToNumber(shooting->Range(), 2) + " m");
    EXPECT_EQ(popups->towerPopup->textHp->text(), Misc::ToNumber(tower->Health(), 0) + " HP");
}

// One stack of popups: the one opened last is drawn over the others (and over the offer card
// of the head-up display) and takes the taps there.
TEST_F(InterfaceLooks, ThePopupOpenedLastIsDrawnOnTopAndTakesTheTaps) {
    Start();
    Tower* tower = ManedTower();
    UIAd* teaser = engine.FindObjectOfType<UIAd>(true);
    ASSERT_NE(teaser, nullptr);
    struct Case {
        const char* name;
        std::function<GameObject*()> under;
        std::function<UIPopup*()> over;
    };
    const std::vector<Case> cases = {
        {"offer card, quit dialog",
         [&] {
             RewardData reward;
             reward.bolts = 1500;
             teaser->Preview(reward, 10.0f);
             return teaser->gameObject();
         },
         [&] {
             Key("Escape");
             return static_cast<UIPopup*>(popups->quitPopup.Get());
         }},
        {"offer card, troops list",
         [&] {
             RewardData reward;
             reward.workers = 1;
             teaser->Preview(reward, 10.0f);
             return teaser->gameObject();
         },
         [&] {
             popups->troopsPopup->Show();
             return static_cast<UIPopup*>(popups->troopsPopup.Get());
         }},
        {"daily rewards, rating prompt",
         [&] {
             popups->dailyRewardPopup->Show();
             return popups->dailyRewardPopup->gameObject();
         },
         [&] {
             popups->ratePopup->Show();
             return static_cast<UIPopup*>(popups->ratePopup.Get());
         }},
        {"library, settings",
         [&] {
             popups->settingsPopup->Show();
             popups->settingsPopup->Hide();
             popups->upgradeCentralPopup->Show();
             return popups->upgradeCentralPopup->gameObject();
         },
         [&] {
             popups->settingsPopup->Show();
             return static_cast<UIPopup*>(popups->settingsPopup.Get());
         }},
        {"tower, delete",
         [&] {
             popups->towerPopup->Setup(tower);
             return popups->towerPopup->gameObject();
         },
         [&] {
             popups->deleteBuildingPopup->Setup(tower);
             return static_cast<UIPopup*>(popups->deleteBuildingPopup.Get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* under = c.under();
        engine.StepFrames(20);
        UIPopup* over = c.over();
        engine.StepFrames(20);
        ASSERT_TRUE(over->IsOpen());
        EXPECT_EQ(popups->TopPopup(), over);
        // Drawn later: after the other among the canvas's children.
        const GameObject* underRoot = under;
        while (underRoot->parent() != canvas->gameObject()) {
            underRoot = underRoot->parent();
        }
        EXPECT_GT(over->gameObject()->GetSiblingIndex(), underRoot->GetSiblingIndex());
        // A finger where the lower one is lands in the upper one.
        const platform::ui::Selectable* hit = EventSystem::InteractableAt(ScreenCentre(under));
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->gameObject()->IsChildOf(over->gameObject()) ||
                    hit->gameObject() == over->gameObject())
            << PathOf(hit->gameObject());
        for (UIPopup* popup : popups->OpenPopups()) {
            popup->Hide();
        }
        teaser->gameObject()->SetActive(false);
        engine.StepFrames(2);
    }
}

// Return presses the highlighted button: in the quit dialog that is "Keep playing".
TEST_F(InterfaceLooks, ReturnInTheQuitDialogKeepsPlaying) {
    Start();
    Key("Escape");
    ASSERT_TRUE(popups->quitPopup->IsOpen());
    engine.StepFrames(20);
    Key("Return");
    engine.StepFrames(20);
    EXPECT_FALSE(popups->quitPopup->IsOpen());
    EXPECT_FALSE(platform::Application::isQuitRequested());
    // The quit button still quits.
    Key("Escape");
    engine.StepFrames(20);
    Button* quit = nullptr;
    for (Button* button : popups->quitPopup->gameObject()->GetComponentsInChildren<Button>()) {
        if (button->gameObject()->name == "Quit") {
            quit = button;
        }
    }
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(EventSystem::Tap(ScreenCentre(quit->gameObject())));
    EXPECT_TRUE(platform::Application::isQuitRequested());
}

// Each special ability's times and prices stand side by side in every language, none under
// another nor under the buy button.
TEST_F(InterfaceLooks, AnAbilitysTimesAndPricesDoNotCoverEachOther) {
    Start();
    for (const TowerTypes type : {TowerTypes::Sniper, TowerTypes::Gunner, TowerTypes::Bomber}) {
        Tower* tower = ManedTower(static_cast<int>(type));
        tower->SetSpecialization(type, false);
        for (const std::string& language : InterfaceGallery::Languages()) {
            SCOPED_TRACE(language + " " + UIPopupTower::TypeName(static_cast<int32_t>(type)));
            InterfaceGallery::SetLanguage(language);
            popups->towerPopup->Setup(tower);
            engine.StepFrames(30);
            canvas->UpdateLayout();
            const auto cells = popups->towerPopup->gameObject()->GetComponentsInChildren<UISpecialAbility>();
            ASSERT_FALSE(cells.empty());
            for (const UISpecialAbility* cell : cells) {
                std::vector<std::pair<std::string, Rect>> parts;
                parts.emplace_back("duration " + cell->textDuration->text(), DrawnText(*cell->textDuration));
                parts.emplace_back("cooldown " + cell->textCooldown->text(), DrawnText(*cell->textCooldown));
                for (const auto& price : {cell->costBolts, cell->costDrops, cell->costBadges}) {
                    if (price->activeSelf()) {
                        parts.emplace_back("price " + price->GetComponentInChildren<Label>()->text(),
                                           price->GetComponent<RectTransform>()->rect());
                    }
                }
                parts.emplace_back("buy",
                                   cell->buttonBuy->gameObject()->GetComponent<RectTransform>()->rect());
                EXPECT_FALSE(cell->stateActive->activeSelf()) << "not bought yet";
                for (size_t i = 0; i < parts.size(); ++i) {
                    for (size_t j = i + 1; j < parts.size(); ++j) {
                        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                            << parts[i].first << " " << Describe(parts[i].second) << " covers "
                            << parts[j].first << " " << Describe(parts[j].second);
                    }
                }
            }
            popups->towerPopup->Hide();
            engine.StepFrames(2);
        }
    }
    // A bought ability's mark breathes in the popup: it is ready for the next wave.
    Tower* tower = BuildingManager::Instance->towers().front().Get();
    popups->towerPopup->Setup(tower);
    engine.StepFrames(20);
    UISpecialAbility* cell = popups->towerPopup->gameObject()->GetComponentInChildren<UISpecialAbility>();
    ASSERT_NE(cell, nullptr);
    save().drops = 1000;
    save().bolts = 1000;
    cell->Buy();
    for (UIPopup* popup : popups->OpenPopups()) {
        if (popup != popups->towerPopup.Get()) {
            popup->Hide();
        }
    }
    ASSERT_TRUE(cell->stateActive->activeSelf());
    std::vector<float> scales;
    for (int i = 0; i < 30; ++i) {
        engine.StepFrames(1);
        scales.push_back(cell->stateActive->localScale().x);
    }
    EXPECT_GT(
        *std::max_element(scales.begin(), scales.end()) - *std::min_element(scales.begin(), scales.end()),
        0.03f);
}

// While a step points into a popup, the guide keeps to the other half of the screen from the
// control it points at.
TEST_F(InterfaceLooks, TheTutorialsGuideKeepsToTheOtherHalfFromThePopupControlItExplains) {
    Start();
    Tower* tower = ManedTower();
    auto* guide = static_cast<TutorialController*>(TutorialManager::Instance->tutorialController.Get());
    ASSERT_NE(guide, nullptr);
    popups->towerPopup->Setup(tower);
    engine.StepFrames(30);
    for (const char* target : {"towerPlus", "towerSniper"}) {
        for (const TutorialPosition position : {TutorialPosition::Top, TutorialPosition::Bottom}) {
            SCOPED_TRACE(std::string(target) +
                         (position == TutorialPosition::Top ? " from the top" : " from the bottom"));
            guide->Setup(TutorialStep(3, true, 0, position, TutorialCharacterFace::Normal, true,
                                      {{target, PointerType::UI}}));
            canvas->UpdateLayout();
            engine.StepFrames(2);
            const Rect frame = RectOf(guide->tutorialContainer.Get());
            const Rect control =
                RectOf((std::string(target) == "towerPlus" ? guide->towerWorkerPlus : guide->towerSniper)
                           ->gameObject());
            EXPECT_FALSE(Overlap(frame, control)) << Describe(frame) << " over " << Describe(control);
            const float middle = canvas->rootRect().height / 2;
            EXPECT_NE(frame.y + frame.height / 2 < middle, control.y + control.height / 2 < middle);
        }
    }
    popups->towerPopup->Hide();
    // A finger on the battlefield: the frame never covers the spot or tower it points at, at
    // any interface size, and keeps the step's own place where that covers nothing.
    for (const float size : {1.0f, 1.2f, 1.5f}) {
        InterfaceGallery::SetSize(size);
        for (const char* target : {"freeBuildingSpot", "tower"}) {
            for (const TutorialPosition position : {TutorialPosition::Top, TutorialPosition::Bottom}) {
                SCOPED_TRACE(fmt::format("{} {} at {:.0f} %", target,
                                         position == TutorialPosition::Top ? "top" : "bottom", size * 100));
                guide->Setup(TutorialStep(1, true, 0, position, TutorialCharacterFace::Normal, true,
                                          {{target, PointerType::Game}}));
                canvas->UpdateLayout();
                engine.StepFrames(2);
                ASSERT_TRUE(guide->pointerGame->activeSelf());
                const platform::Vector3 screen =
                    platform::Camera::main()->WorldToScreenPoint(guide->pointerGame->position());
                const Vector2 point = canvas->ScreenToCanvas({screen.x, screen.y});
                const Rect frame = RectOf(guide->tutorialContainer.Get());
                EXPECT_FALSE(point.y > frame.y && point.y < frame.yMax())
                    << "the finger at " << point.y << " under the frame " << Describe(frame);
            }
        }
    }
    InterfaceGallery::SetSize(1.0f);
    // Back on the battlefield the step's own place returns.
    guide->Setup(TutorialStep(1, true, 0, TutorialPosition::Top, TutorialCharacterFace::Normal, true,
                              {{"tower", PointerType::Game}}));
    canvas->UpdateLayout();
    EXPECT_LT(RectOf(guide->tutorialContainer.Get()).y, canvas->rootRect().height / 2);
    guide->HideTutorial();
}

// Each choice of the build menu shows its price, and in the danger colour what the player cannot
// pay; the buttons keep their rules.
TEST_F(InterfaceLooks, TheBuildMenuShowsEachChoicesPriceAndWhatCannotBePaid) {
    Start();
    UIBuildSelection* view = engine.FindObjectOfType<UIBuildSelection>();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        int busyWorkers;
        int walls;
        std::array<bool, 3> payable;
    };
    const int workers = static_cast<int>(WorkerManager::Instance->workers.size());
    const Case cases[] = {
        {"workers and walls", 0, 2, {true, true, true}},
        {"no wall", 0, 0, {true, true, false}},
        {"no free worker", workers, 3, {false, false, true}},
        {"nothing", workers, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save().wallsRemaining = c.walls;
        // Busy workers: sent to towers of their own.
        int slot = 6;
        for (int i = 0; i < c.busyWorkers && slot >= 1; ++i, --slot) {
            if (BuildingManager::Instance->SpotBySlot(slot)->CanBuild()) {
                BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(slot));
            }
        }
        engine.StepFrames(1);
        BuildingManager::Instance->SpotBySlot(0)->ShowBuildingSelection();
        engine.StepFrames(2);
        ASSERT_NE(view->shownMenu(), nullptr);
        Button* buttons[3] = {view->buttonTower.Get(), view->buttonHut.Get(), view->buttonWall.Get()};
        for (size_t i = 0; i < 3; ++i) {
            const Label* price = view->textPrices[i].Get();
            ASSERT_NE(price, nullptr);
            EXPECT_TRUE(price->gameObject()->activeInHierarchy()) << i;
            EXPECT_EQ(price->text(), "1") << i;
            EXPECT_EQ(view->affordable()[i], c.payable[i]) << i;
            constexpr platform::ui::Color kDanger{240, 90, 40, 255};
            EXPECT_EQ(view->pricePanels[i]->color == kDanger, !c.payable[i]) << i;
            EXPECT_EQ(buttons[i]->interactable, c.payable[i]) << i;
        }
        EventBroker::ExecuteEvent<BuildingSpot*>("BuildingSpot.Open", nullptr);
        engine.StepFrames(1);
    }
}

// The offer card follows the language while it shows.
TEST_F(InterfaceLooks, TheOfferCardFollowsTheLanguage) {
    Start();
    UIAd* teaser = engine.FindObjectOfType<UIAd>(true);
    RewardData reward;
    reward.workers = 1;
    teaser->Preview(reward, 10.0f);
    InterfaceGallery::SetLanguage("de");
    EXPECT_EQ(teaser->textReward->text(), GameTranslations::t("Get Worker"));
    EXPECT_NE(teaser->textReward->text(), "Get Worker");
}

// What the refusal line says now, and whether the refuse sound came with it (cleared for the
// next look).
struct Refusal {
    bool shown = false;
    std::string text;
    bool sounded = false;
};

Refusal TakeRefusal() {
    Refusal seen;
    if (UIRefusal* refusal = UIRefusal::Instance.Get()) {
        seen.shown = refusal->IsShown();
        seen.text = seen.shown ? refusal->text() : std::string();
        refusal->gameObject()->SetActive(false);
    }
    if (SoundManager::Instance && SoundManager::Instance->soundSource) {
        if (auto* output =
                dynamic_cast<platform::NullAudioOutput*>(SoundManager::Instance->soundSource.get())) {
            for (const auto& played : output->played()) {
                seen.sounded = seen.sounded || played.clip == "ui-refuse";
            }
            output->ClearRecord();
        }
    }
    return seen;
}

// During a wave a tap that the game refuses says why, with the refuse sound; a tap it takes
// says nothing. A ready ability pulses over its tower; a used one shows its time as a ring.
TEST_F(InterfaceLooks, ATapDuringAWaveIsAnsweredAndAnAbilityShowsItsCycle) {
    Start();
    Tower* basic = ManedTower(0);
    Tower* sniper = ManedTower(1);
    sniper->SetSpecialization(TowerTypes::Sniper, false);
    auto* shooting = sniper->gameObject()->GetComponent<TowerShooting>();
    const auto abilities = UpgradeManager::Instance->GetSpecialAbilities("sniper");
    ASSERT_FALSE(abilities.empty());
    SpecialAbilityData ability = abilities.front()->Clone();
    ability._building = sniper->Slot();
    shooting->AddSpecialAbility(ability);
    Hut* hut = BuildingManager::Instance->BuildHut(BuildingManager::Instance->SpotBySlot(2));
    ASSERT_NE(hut, nullptr);
    save().timerSpeed = 0;
    engine.StepFrames(2);
    TakeRefusal();

    wave.active = true;
    WaveManager::Instance->StartWave();
    engine.StepFrames(2);
    ASSERT_TRUE(WaveManager::Instance->IsWaveActive());
    // Ready: the marker shows over the tower and breathes.
    GameObject* marker = shooting->special.Get();
    ASSERT_TRUE(marker->activeInHierarchy());
    std::vector<float> scales;
    for (int i = 0; i < 30; ++i) {
        engine.StepFrames(1);
        scales.push_back(marker->localScale().x);
    }
    EXPECT_GT(
        *std::max_element(scales.begin(), scales.end()) - *std::min_element(scales.begin(), scales.end()),
        0.05f);

    const auto tapTower = [&](Tower* tower) {
        const platform::Vector3 foot = tower->gameObject()->position();
        platform::Physics2D::Tap({foot.x, foot.y});
        engine.StepFrames(1);
        return TakeRefusal();
    };
    struct Case {
        const char* name;
        std::function<Refusal()> tap;
        std::string said;  // empty: taken, nothing said
    };
    const std::vector<Case> cases = {
        {"basic tower", [&] { return tapTower(basic); }, GameTranslations::t("Towers open between waves")},
        {"ready ability", [&] { return tapTower(sniper); }, ""},
        {"running ability", [&] { return tapTower(sniper); }, GameTranslations::t("Ability running")},
        {"hut",
         [&] {
             const platform::Vector3 at = hut->gameObject()->position();
             platform::Physics2D::Tap({at.x, at.y});
             engine.StepFrames(1);
             return TakeRefusal();
         },
         GameTranslations::t("Not during a wave")},
        {"boost with none left",
         [&] {
             engine.FindObjectOfType<UISidebarTimeSpeed>()->button->OnClick();
             engine.StepFrames(1);
             return TakeRefusal();
         },
         GameTranslations::t("No boost time left")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal seen = c.tap();
        EXPECT_EQ(seen.shown, !c.said.empty());
        EXPECT_EQ(seen.text, c.said);
        EXPECT_EQ(seen.sounded, !c.said.empty());
    }
    // The running ability drains its ring, then fills it while cooling down, and then says when
    // it will be ready.
    GameObject* ring = shooting->containerSpecialAbilities->GetChild(0);
    auto* circle = ring->GetComponent<platform::WorldCircle>();
    engine.StepFrames(1);
    ASSERT_TRUE(ring->activeInHierarchy());
    EXPECT_EQ(circle->rimColor, SpecialAbilityLook::kRunningColor);
    const float early = circle->fillAmount;
    StepSeconds(ability.duration * 0.5f);
    EXPECT_LT(circle->fillAmount, early);
    StepSeconds(ability.duration * 0.5f + 0.5f);
    EXPECT_EQ(circle->rimColor, SpecialAbilityLook::kCoolingColor);
    const float cooling = circle->fillAmount;
    StepSeconds(1.0f);
    EXPECT_GT(circle->fillAmount, cooling);
    const Refusal waiting = tapTower(sniper);
    EXPECT_TRUE(waiting.shown);
    EXPECT_NE(waiting.text.find(
                  std::to_string(static_cast<int>(std::ceil(shooting->specialAbilities().front()->timer())))),
              std::string::npos)
        << waiting.text;
    EXPECT_FALSE(marker->activeSelf());
}

// A finger on a free spot during a wave (the spots are hidden) hears why no menu opens.
TEST_F(InterfaceLooks, AFingerOnAFreeSpotDuringAWaveHearsWhyNoMenuOpens) {
    platform::Input input{engine};
    Start();
    engine.StepFrames(2);
    BuildingSpot* spot = BuildingManager::Instance->SpotBySlot(3);
    const platform::Vector3 at = spot->gameObject()->position();
    wave.active = true;
    WaveManager::Instance->StartWave();
    engine.StepFrames(30);
    TakeRefusal();
    const platform::Vector3 screen = platform::Camera::main()->WorldToScreenPoint(at);
    input.Tap({screen.x, screen.y});
    engine.StepFrames(2);
    const Refusal seen = TakeRefusal();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, GameTranslations::t("Build between waves"));
    EXPECT_TRUE(seen.sounded);
    EXPECT_FALSE(spot->IsShowingBuildingSelection());
    // Between waves the same finger opens the menu, and nothing is refused.
    wave.active = false;
    WaveManager::Instance->FinishWave();
    engine.StepFrames(30);
    TakeRefusal();
    input.Tap({screen.x, screen.y});
    engine.StepFrames(2);
    EXPECT_FALSE(TakeRefusal().shown);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());
}

// The coming wave's preview keeps its height whatever the wave, so from the first boss wave on it
// covers no more of the strip than before; the boss line stands clear of the kinds' row.
TEST_F(InterfaceLooks, TheWavePreviewKeepsItsHeightWhenTheBossComes) {
    Start();
    ButtonWave* button = engine.FindObjectOfType<ButtonWave>();
    ASSERT_NE(button, nullptr);
    GameObject* panel = button->previewRows->parent();
    float top = -1.0f;
    int bossWaves = 0;
    for (int32_t wave = 0; wave < 16; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        save().wave = wave;
        WaveManager::Instance->PrepareWave();
        button->ShowWaveButton();
        engine.StepFrames(1);
        const Rect shown = RectOf(panel);
        if (top < 0.0f) {
            top = shown.y;
        }
        EXPECT_NEAR(shown.y, top, kTolerance);
        if (!button->textBoss->gameObject()->activeSelf()) {
            continue;
        }
        ++bossWaves;
        const Rect boss = DrawnText(*button->textBoss);
        EXPECT_TRUE(Inside(boss, shown));
        for (GameObject* kind : button->previewRows->children()) {
            if (kind->activeSelf()) {
                EXPECT_FALSE(Overlap(RectOf(kind), boss)) << Describe(RectOf(kind)) << " " << Describe(boss);
            }
        }
    }
    EXPECT_GT(bossWaves, 0);
}

}  // namespace
}  // namespace morvale::battlefield_testing
