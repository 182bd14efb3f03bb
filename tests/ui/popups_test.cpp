/*
 * Loads the game scene and works its interface as a player would, with taps at screen positions
 * and named keys, then compares popups, labels, buttons, wallet and time scale with the game state
 * behind them. A test based on the fixture first edits the game data and the save, then calls
 * Start, which loads the scene and finds the popup manager. From there TapOn and Key each act and
 * step one frame, while StepSeconds lets animations and delays run out. The language, event
 * system, store opener and time scale are static state shared by the whole process, so they are
 * reset around the tests. Two plain tests check the wave preview and the rating rule without a
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/game_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store_opener.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/interface_gallery.h"
#include "ui/interface_presser.h"
#include "ui/popup_manager.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_statistics.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_wave.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale::battlefield_testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Button;
using platform::ui::EventSystem;
using platform::ui::Rect;

// The game scene with its whole interface on the reference 1080 x 1920 screen, one row of
// seven spots and the built-in game data.
class Interface : public BattlefieldTest {
  protected:
    // Prepares the static state and the data but does not load the scene, so a test can still
    // change game() and save() before it calls Start.
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        EventSystem::Reset();
        platform::StoreOpener::Reset();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        // A player past the tutorial, which holds the controls back while it runs.
        save().finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
    }
    // Puts back static state that would outlive the fixture. The time scale matters most: the test
    // of the chosen game speed, for one, ends at 4, and the next test's seconds would otherwise
    // run four times as fast.
    void TearDown() override {
        GameTranslations::SetTranslations({});
        EventSystem::Reset();
        platform::Time::SetTimeScale(1.0f);
    }
    // Call this after the data and the save are set up, because the scene is built from them here.
    // The popups pointer is null until then.
    void Start() {
        Load();
        engine.StepFrames(2);
        popups = PopupManager::Instance.Get();
        ASSERT_NE(popups, nullptr);
    }

    // The layout is brought up to date before the rectangle is read, so objects that were just
    // shown or moved give their present place. The object needs a canvas above it and a
    // RectTransform of its own; neither is checked.
    static Rect RectOf(const GameObject* object) {
        object->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
        return object->GetComponent<platform::ui::RectTransform>()->rect();
    }
    // The middle of the rectangle, in the same coordinates: x 100 with width 50 gives 125.
    static Vector2 Centre(const Rect& rect) {
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }
    // A finger's tap where the button is drawn.
    bool TapOn(const Button* button) {
        // The tap is sent to a screen position, not to the button itself, so anything drawn over
        // the button can take it, as with a real finger. The button must not be null. The answer
        // is whether the tap was taken, and it is kept before the frame step lets its effects play
        // out.
        const bool took = EventSystem::Tap(Centre(RectOf(button->gameObject())));
        engine.StepFrames(1);
        return took;
    }
    // The first button of that name under an object.
    static Button* ButtonNamed(GameObject* root, const std::string& name) {
        // The true asks for inactive buttons as well. The game-over test depends on that, since it
        // looks up a close button that is not drawn. Null means that no button has the name.
        for (Button* button : root->GetComponentsInChildren<Button>(true)) {
            if (button->gameObject()->name == name) {
                return button;
            }
        }
        return nullptr;
    }
    // A finished tower on spot 0 with one worker inside.
    Tower* ManedTower() {
        // The order matters. EnterBuilding is not told which building to enter, so worker 0 must
        // already belong to this tower when it is called, which is what building it and stepping a
        // frame bring about. Tests rely on a worker count of exactly 1 afterwards.
        Tower* tower = BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
        engine.StepFrames(1);
        Worker* worker = WorkerManager::Instance->workers[0].Get();
        worker->EnterBuilding();
        return tower;
    }
    // Hands the key's name straight to the popup manager's static handler, without a platform
    // input event, then steps a frame so the result can be checked.
    void Key(const char* key) {
        PopupManager::KeyPressed(key);
        engine.StepFrames(1);
    }

    // Belongs to the scene that Start loaded. After a restart that scene is gone, so the game-over
    // test goes through PopupManager::Instance from then on.
    PopupManager* popups = nullptr;
};

// One way to open a popup: the function opens it and returns it, so the same checks can run on
// every kind. The tower is passed to all of them, though only some need it.
struct PopupCase {
    const char* name;
    std::function<UIPopup*(PopupManager&, Tower*)> open;
    // False for a popup that appears at once. Its frame rate is then expected to stay at -1 after
    // opening, while closing is still animated and expects 60.
    bool animated = true;
};

// The target frame rate serves as the sign of movement: 60 while a popup opens or closes, -1 when
// nothing moves. A popup that left it at 60, or that still covered the battlefield after closing,
// would fail here.
TEST_F(Interface, EveryPopupOpensClosesByItsButtonAndByEscapeAndTakesEveryTapWhileOpen) {
    Start();
    Tower* tower = ManedTower();
    const Vector2 battlefield{540, 760};
    // Proves that nothing of the interface covers this point beforehand. Without it, the later
    // check that a popup blocks the point could pass because of some other element.
    ASSERT_FALSE(EventSystem::IsPointerOverUI(battlefield));
    const std::vector<PopupCase> cases = {
        {"tower",
         [](PopupManager& m, Tower* t) {
             m.towerPopup->Setup(t);
             return m.towerPopup.Get();
         }},
        {"delete",
         [](PopupManager& m, Tower* t) {
             m.deleteBuildingPopup->Setup(t);
             return m.deleteBuildingPopup.Get();
         },
         false},
        {"library",
         [](PopupManager& m, Tower*) {
             m.upgradeCentralPopup->Show();
             return m.upgradeCentralPopup.Get();
         }},
        {"troops",
         [](PopupManager& m, Tower*) {
             m.troopsPopup->Show();
             return m.troopsPopup.Get();
         }},
        {"towers",
         [](PopupManager& m, Tower*) {
             m.towersPopup->Show();
             return m.towersPopup.Get();
         }},
        {"hut",
         [](PopupManager& m, Tower*) {
             m.hutPopup->Setup(nullptr);
             return m.hutPopup.Get();
         }},
        {"upgrade",
         [](PopupManager& m, Tower*) {
             m.upgradePopup->Setup(*UpgradeManager::Instance->GetUpgrade("tower_damage"));
             return m.upgradePopup.Get();
         }},
        {"settings",
         [](PopupManager& m, Tower*) {
             m.settingsPopup->Show();
             return m.settingsPopup.Get();
         }},
        {"time speed",
         [](PopupManager& m, Tower*) {
             m.timeSpeedPopup->Show();
             return m.timeSpeedPopup.Get();
         }},
        {"rate",
         [](PopupManager& m, Tower*) {
             m.ratePopup->Show();
             return m.ratePopup.Get();
         }},
        {"field guide",
         [](PopupManager& m, Tower*) {
             m.fieldGuidePopup->Show();
             return m.fieldGuidePopup.Get();
         }},
        {"quit",
         [](PopupManager& m, Tower*) {
             PopupManager::KeyPressed("Escape");
             return m.quitPopup.Get();
         }},
        {"statistics",
         [](PopupManager& m, Tower*) {
             PopupManager::KeyPressed("S");
             return m.statisticsPopup.Get();
         }},
    };
    for (const PopupCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each popup is opened twice, closed first by Escape and then by its button. The second
        // round therefore also shows that a popup can be opened again after it was closed.
        for (const bool byButton : {false, true}) {
            UIPopup* popup = test.open(*popups, tower);
            engine.StepFrames(1);
            ASSERT_TRUE(popup->IsOpen());
            EXPECT_EQ(popups->TopPopup(), popup);
            EXPECT_EQ(platform::Application::targetFrameRate(), test.animated ? 60 : -1);
            // The finger cannot reach the battlefield (or the bar) through it.
            EXPECT_TRUE(EventSystem::IsPointerOverUI(battlefield));
            // Longer than the opening lasts, so the frame rate has to be back at -1 before the
            // closing begins.
            StepSeconds(0.3f);
            EXPECT_EQ(platform::Application::targetFrameRate(), -1) << "the opening has ended";
            if (byButton) {
                EXPECT_TRUE(TapOn(ButtonNamed(popup->gameObject(), "Close")));
            } else {
                Key("Escape");
            }
            // TapOn and Key have stepped only one frame, so the popup is caught in the middle of
            // closing. It counts as closed only after the 0.3 seconds below.
            EXPECT_TRUE(popup->IsClosing());
            EXPECT_EQ(platform::Application::targetFrameRate(), 60);
            StepSeconds(0.3f);
            EXPECT_FALSE(popup->IsOpen());
            EXPECT_EQ(platform::Application::targetFrameRate(), -1);
            EXPECT_FALSE(EventSystem::IsPointerOverUI(battlefield));
        }
    }
    // With no popup open Escape asks before quitting; the tap on the shade closes a popup too.
    Key("Escape");
    EXPECT_TRUE(popups->quitPopup->IsOpen());
    StepSeconds(0.3f);
    // A point close to the left edge of the 1080 wide screen, beside the dialog and not on it.
    EventSystem::Tap({30, 1000});
    StepSeconds(0.3f);
    EXPECT_FALSE(popups->quitPopup->IsOpen());
}

// A lost wave leaves only the restart: the game-over popup stays up whatever else the player
// presses, and its button starts the lost wave's game again.
TEST_F(Interface, TheGameOverPopupCannotBeDismissedAndItsButtonRestarts) {
    Start();
    // The event alone brings the popup up; no wave has to be played and lost.
    EventBroker::ExecuteEvent("Game.Over");
    StepSeconds(0.3f);
    // Kept as a Ref because the restart destroys the scene. The reference then tests false, which
    // is checked at the end, where a plain pointer would be left dangling.
    platform::Ref<UIPopup> over = popups->gameOverPopup.Get();
    GameObject* popup = over->gameObject();
    Button* cross = ButtonNamed(popup, "Close");
    ASSERT_NE(cross, nullptr);
    // The popup's first child is taken as the dialog, and its rectangle is used to find a point
    // that is certainly outside it.
    const Rect dialog = RectOf(popup->GetChild(0));
    // Each entry is tried in turn on the same open popup, so an attempt that closed it would also
    // fail the entries after it. The tap beside the dialog lands halfway between the screen's left
    // edge and the dialog: a dialog starting at x 90 is missed at x 45.
    const std::vector<std::pair<const char*, std::function<void()>>> dismissals = {
        {"the cross", [&] { TapOn(cross); }},
        {"a tap beside it",
         [&] {
             EventSystem::Tap({dialog.x * 0.5f, dialog.y + dialog.height + 100.0f});
         }},
        {"Escape", [&] { Key("Escape"); }},
    };
    for (const auto& [name, dismiss] : dismissals) {
        SCOPED_TRACE(name);
        dismiss();
        StepSeconds(0.3f);
        EXPECT_TRUE(over->IsOpen());
        EXPECT_FALSE(over->IsClosing());
        EXPECT_EQ(popups->TopPopup(), over.Get());
        // Escape normally opens the quit popup when it has nothing to close. Here it must do
        // neither.
        EXPECT_FALSE(popups->quitPopup->IsOpen());
    }
    EXPECT_FALSE(cross->gameObject()->activeInHierarchy()) << "no close button is drawn";
    // Held by reference: the new scene's manager may well take the old one's memory.
    const platform::Ref<PopupManager> before = PopupManager::Instance;
    EXPECT_TRUE(TapOn(ButtonNamed(popup, "Restart")));
    engine.StepFrames(2);
    EXPECT_FALSE(over) << "the game scene was loaded again";
    ASSERT_TRUE(PopupManager::Instance);
    EXPECT_FALSE(before) << "with a popup manager of its own";
    EXPECT_FALSE(PopupManager::Instance->gameOverPopup->IsOpen());
}

// Where a label stands in the interface: its objects' names and places among their siblings,
// the same for the cells a list builds anew each time it opens.
std::string PlaceOf(const GameObject* object) {
    // Walks from the object up to the root and puts each step in front, so the path reads from the
    // root down. A second child "Text" under a root "Row" gives "Row#0/Text#1/". The index keeps
    // cells of the same name apart.
    std::string place;
    for (; object != nullptr; object = object->parent()) {
        // Stays 0 for a root, which has no parent to be counted in.
        int index = 0;
        if (const GameObject* parent = object->parent()) {
            const auto& siblings = parent->children();
            index = static_cast<int>(std::find(siblings.begin(), siblings.end(), object) - siblings.begin());
        }
        place = object->name + "#" + std::to_string(index) + "/" + place;
    }
    return place;
}

// What a view of the interface shows, label by label, in the current language.
std::map<std::string, std::string> ShownTexts(platform::Engine& engine, const InterfaceGallery::View& view) {
    // Shows the view, gives it 30 frames to settle, reads the labels and takes it down again, so
    // the next view starts without this one. The texts are keyed by place, which lets the same
    // label be looked up in another language. Should two labels share a place, the later one
    // replaces the earlier.
    view.show();
    engine.StepFrames(30);
    std::map<std::string, std::string> texts;
    for (auto* canvas : engine.FindObjectsOfType<platform::ui::Canvas>()) {
        for (const auto* label : canvas->gameObject()->GetComponentsInChildren<platform::ui::Label>()) {
            texts[PlaceOf(label->gameObject())] = label->text();
        }
    }
    view.hide();
    engine.StepFrames(20);
    return texts;
}

// A word of two letters or more outside the markup: a text without one ("200", "x1", "0.1.0",
// "<incr>1</incr>") needs no translation.
bool HasWord(const std::string& text) {
    // Counts letters in a row and stops at the second. "Lvl 3" succeeds at "v"; in "x1" the digit
    // sets the count back to 0. A tag breaks a run too, so single letters on either side of one do
    // not add up to a word.
    bool inTag = false;
    int letters = 0;
    for (const char c : text) {
        // True from a "<" up to the character before the next ">". The ">" itself ends the tag
        // and, not being a letter, counts for nothing.
        inTag = c == '<' || (inTag && c != '>');
        // The cast is needed because isalpha is undefined for negative values, which bytes of
        // accented letters have where char is signed.
        letters = !inTag && std::isalpha(static_cast<unsigned char>(c)) ? letters + 1 : 0;
        if (letters == 2) {
            return true;
        }
    }
    return false;
}

// English is read first as the baseline. Every other language is then shown view by view, and a
// label fails if the same place still holds the same English words.
TEST_F(Interface, EveryViewOfTheInterfaceReadsInEveryLanguageOfTheGameData) {
    Start();
    ManedTower();
    const auto& table = game().translations;
    InterfaceGallery::SetLanguage("en");
    std::vector<std::map<std::string, std::string>> english;
    for (const InterfaceGallery::View& view : InterfaceGallery::Views()) {
        // Stored by position, so Views() has to return the same views in the same order on each
        // call; the comparison below pairs them by index.
        english.push_back(ShownTexts(engine, view));
    }
    for (const std::string& language : InterfaceGallery::Languages()) {
        if (language == "en") {
            continue;
        }
        // The language's own words, where they happen to be the English ones ("Boost", "Normal").
        std::set<std::string> ownWords;
        // at() throws for a language without a table, so each language listed by the gallery,
        // English aside, must have one in the game data.
        for (const auto& [key, text] : table.at(language)) {
            ownWords.insert(text);
        }
        InterfaceGallery::SetLanguage(language);
        const std::vector<InterfaceGallery::View> views = InterfaceGallery::Views();
        for (size_t i = 0; i < views.size(); ++i) {
            for (const auto& [place, text] : ShownTexts(engine, views[i])) {
                const auto before = english[i].find(place);
                // All four conditions must hold for a failure: the place exists in English, the
                // text is the same, it contains a word, and the language does not use that text
                // itself. "200" drops out for want of a word, "Boost" if the language's own table
                // has it.
                if (before != english[i].end() && before->second == text && HasWord(text) &&
                    !ownWords.contains(text)) {
                    ADD_FAILURE() << language << "-" << views[i].name << " shows the English \"" << text
                                  << "\"";
                }
            }
        }
    }
    InterfaceGallery::SetLanguage("en");
}

// On a new player's save too (the tutorial holds the wave button and the choices back), and
// after every other view has been shown and taken down in the languages before.
TEST_F(Interface, TheGallerysViewsShowWhatTheirNamesSayInEveryLanguage) {
    // Undoes the finished tutorial from SetUp. It has to come before Start, so the scene loads as
    // it would for a new player.
    save().finishedTutorial.clear();
    Start();
    for (const std::string& language : InterfaceGallery::Languages()) {
        InterfaceGallery::SetLanguage(language);
        for (const InterfaceGallery::View& view : InterfaceGallery::Views()) {
            view.show();
            engine.StepFrames(30);
            // Two views get a check of their own. The others are still shown and hidden, because
            // what they leave behind could disturb these two in the next language.
            if (view.name == "hud") {
                // The search includes inactive objects, so a wave button that is merely hidden is
                // found and then reported by the check on its visibility, together with the
                // language.
                auto* wave = engine.FindObjectOfType<ButtonWave>(true);
                ASSERT_NE(wave, nullptr);
                EXPECT_TRUE(wave->button && wave->button->gameObject()->activeInHierarchy()) << language;
            } else if (view.name == "tower-confirm") {
                EXPECT_TRUE(popups->towerPopup->IsOpen()) << language;
                EXPECT_TRUE(popups->towerPopup->confirmPopup &&
                            popups->towerPopup->confirmPopup->activeInHierarchy())
                    << language;
            }
            view.hide();
            engine.StepFrames(20);
        }
    }
    InterfaceGallery::SetLanguage("en");
}

TEST_F(Interface, ATapOnATowerOpensItsPopupOnlyBetweenWavesAndNotThroughAnotherPopup) {
    Start();
    Tower* tower = ManedTower();
    // The callback is static and must have been set by the time the scene is running; it is called
    // directly further down.
    ASSERT_TRUE(Tower::towerPopup);
    // A finger on the tower's foot, where the spot lies under it too.
    const platform::Vector3 foot = tower->gameObject()->position();
    engine.StepFrames(1);
    // This tap is given in world coordinates and goes to the physics, past the screen and the
    // interface. The result is not null when something was hit.
    EXPECT_NE(platform::Physics2D::Tap({foot.x, foot.y}), nullptr);
    EXPECT_TRUE(popups->towerPopup->IsOpen());
    // Hide works at once, so the checks below need no frame in between. Closing by a button or by
    // Escape, by contrast, is animated.
    popups->towerPopup->Hide();
    popups->settingsPopup->Show();
    // A direct call skips the interface, which would have stopped the tap earlier. What is tested
    // is that the callback itself refuses while another popup is open.
    Tower::towerPopup(*tower);
    EXPECT_FALSE(popups->towerPopup->IsOpen());
    popups->settingsPopup->Hide();
    Tower::towerPopup(*tower);
    EXPECT_TRUE(popups->towerPopup->IsOpen());
    EXPECT_EQ(popups->towerPopup->_tower.Get(), tower);
}

// Takes the whole route from a screen position through the input to the tower, where the test
// before it starts at the physics.
TEST_F(Interface, AFingerOnATowerOpensItsPopupThroughTheInput) {
    platform::Input input{engine};
    Start();
    Tower* tower = ManedTower();
    engine.StepFrames(2);
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    // On its foot, and high on its body, above the spot it stands on: a player presses both.
    for (const float up : {0.0f, 0.6f}) {
        platform::Vector3 at = tower->gameObject()->position();
        at.y += up;
        // The input expects screen coordinates, so the point in the world is projected through the
        // main camera first.
        const platform::Vector3 screen = camera->WorldToScreenPoint(at);
        input.Tap({screen.x, screen.y});
        engine.StepFrames(2);
        EXPECT_TRUE(popups->towerPopup->IsOpen()) << "pressed " << up << " above the foot";
        popups->towerPopup->Hide();
        StepSeconds(0.5f);
    }
    // One for each of the two heights, so both presses reached the world and neither was counted
    // twice.
    EXPECT_EQ(input.worldTaps(), 2);
}

// Follows one tower through its popup from start to end. The steps build on each other: the worker
// count, the chosen type and the open popup carry over from one part to the next.
TEST_F(Interface, TheTowerPopupAddsAndRemovesWorkersSpecialisesAndDeletesAfterConfirmation) {
    Start();
    Tower* tower = ManedTower();
    UIPopupTower& popup = *popups->towerPopup;
    popup.Setup(tower);
    StepSeconds(0.3f);
    ASSERT_EQ(tower->GetWorkerCount(), 1);
    EXPECT_EQ(popup.textWorkers->text(), "1");
    EXPECT_EQ(popup.textTowerTitle->text(), GameTranslations::t("Basic"));
    ASSERT_TRUE(popup.buttonPlus->interactable);
    EXPECT_TRUE(TapOn(popup.buttonPlus.Get()));
    EXPECT_EQ(tower->GetWorkerCount(), 2);
    EXPECT_EQ(popup.textWorkers->text(), "2");
    // Full at the "tower_max_workers" value of 2: the hint offers more capacity.
    EXPECT_FALSE(popup.buttonPlus->interactable);
    EXPECT_EQ(popup._toolTipType, "moreCapacity");
    EXPECT_EQ(popup.textToolTip->text(), GameTranslations::t("Upgrade Capacity"));
    EXPECT_TRUE(TapOn(popup.buttonMinus.Get()));
    EXPECT_EQ(tower->GetWorkerCount(), 1);

    // A specialisation: chosen, confirmed, paid in drops.
    const float price = UIPopupTower::GetSpecializationPrice("Sniper");
    // Four more than the price, so that exactly 4 drops are left after buying: with a price of
    // 100, 104 becomes 4. This shows that the price was taken once and in full.
    save().drops = static_cast<int32_t>(price) + 4;
    // Writing to the save tells nobody. The event makes the popup work out again what the player
    // can afford.
    EventBroker::ExecuteEvent("Wallet.Update");
    EXPECT_TRUE(TapOn(popup.towerSpecs[0].button.Get()));
    EXPECT_EQ(popup._towerCofirmation, "Sniper");
    ASSERT_TRUE(popup.confirmPopup->activeSelf());
    ASSERT_TRUE(popup.buttonBuy->interactable);
    EXPECT_TRUE(TapOn(popup.buttonBuy.Get()));
    EXPECT_EQ(tower->TowerType(), TowerTypes::Sniper);
    EXPECT_EQ(save().drops, 4);
    EXPECT_FALSE(popup.confirmPopup->activeSelf());
    EXPECT_EQ(popup.textTowerTitle->text(), GameTranslations::t("Sniper"));
    EXPECT_EQ(popup.containerSpecialAbilitie->childCount(),
              static_cast<int32_t>(UpgradeManager::Instance->GetSpecialAbilities("sniper").size()));
    // No second specialisation.
    popup.AskForConfirmation("Gunner");
    // The tower already has its type, so the request is ignored and the earlier choice stays in
    // place.
    EXPECT_EQ(popup._towerCofirmation, "Sniper");

    // Deleting asks first; cancelling keeps the tower, confirming removes it and closes both.
    EXPECT_TRUE(TapOn(ButtonNamed(popup.gameObject(), "Delete")));
    UIPopupDeleteBuilding& remove = *popups->deleteBuildingPopup;
    ASSERT_TRUE(remove.IsOpen());
    EXPECT_TRUE(TapOn(ButtonNamed(remove.gameObject(), "Cancel")));
    StepSeconds(0.3f);
    EXPECT_FALSE(remove.IsOpen());
    EXPECT_EQ(tower->State(), BuildingState::Active);
    EXPECT_TRUE(TapOn(ButtonNamed(popup.gameObject(), "Delete")));
    EXPECT_TRUE(TapOn(ButtonNamed(remove.gameObject(), "Confirm")));
    // The tower stops being active as soon as the deletion is confirmed, while both popups are
    // still closing.
    EXPECT_NE(tower->State(), BuildingState::Active);
    StepSeconds(0.3f);
    EXPECT_FALSE(remove.IsOpen());
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(Interface, ButtonsCanBePressedOnlyWhenTheWalletWorkersAndWaveAllowIt) {
    Start();
    Tower* tower = ManedTower();
    UIPopupTower& popup = *popups->towerPopup;
    UpgradeData* damage = UpgradeManager::Instance->GetUpgrade("tower_damage");
    const Cost cost = damage->GetNextLevelCost();
    // The wallet and the idle workers are what goes in; the last four flags say which buttons must
    // be pressable as a result.
    struct Case {
        const char* name;
        float bolts, drops, badges;
        bool idleWorkers;
        bool plus, minus, specialisation, upgrade;
    };
    const float sniper = UIPopupTower::GetSpecializationPrice("Sniper");
    // Minus is true throughout because the tower keeps its one worker. Drops pay for both the
    // upgrade and the specialisation, so "just enough" takes the larger of the two prices. A
    // missing bolt blocks only the upgrade, and not even that if it costs no bolts.
    const Case cases[] = {
        {"nothing", 0, 0, 0, false, false, true, false, false},
        {"rich with idle workers", 1e6f, 1e6f, 1e6f, true, true, true, true, true},
        {"just enough", cost.bolts, std::max(cost.drops, sniper), cost.badges, true, true, true, true, true},
        {"one bolt short", cost.bolts - 1, 1e6f, 1e6f, true, true, true, true, cost.bolts <= 0},
    };
    popup.Setup(tower);
    popups->upgradeCentralPopup->Show();
    StepSeconds(0.3f);
    UIUpgradeCell* cell = nullptr;
    for (UIUpgradeCell* candidate :
         popups->upgradeCentralPopup->gameObject()->GetComponentsInChildren<UIUpgradeCell>()) {
        if (candidate->_upgrade == damage) {
            cell = candidate;
        }
    }
    ASSERT_NE(cell, nullptr);
    // Done before the loop because the buy button is judged by the price of the specialisation
    // being confirmed.
    popup.AskForConfirmation("Sniper");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        save().bolts = test.bolts;
        save().drops = test.drops;
        save().badges = test.badges;
        // Idle workers: everyone but the tower's worker stands free; none when they are all sent.
        for (const auto& worker : WorkerManager::Instance->workers) {
            if (worker->building.Get() != tower) {
                // An inactive worker does not count as free. The tower's own worker is left alone,
                // or the minus button would lose its reason to be enabled.
                worker->gameObject()->SetActive(test.idleWorkers);
            }
        }
        // The wallet and the workers were changed directly, so the event and UpdateData are what
        // bring the buttons up to date before they are checked.
        EventBroker::ExecuteEvent("Wallet.Update");
        popup.UpdateData();
        EXPECT_EQ(popup.buttonPlus->interactable, test.plus);
        EXPECT_EQ(popup.buttonMinus->interactable, test.minus);
        EXPECT_EQ(popup.buttonBuy->interactable, test.specialisation);
        EXPECT_EQ(cell->buttonBuy->interactable, test.upgrade);
    }
}

TEST_F(Interface, AnUpgradeCellShowsItsLevelValueIncreaseUnitAndPriceAsTheListsRoundThem) {
    Start();
    struct Case {
        float start, step;
        int levels;
        const char* currency;
        const char* level;
        const char* value;
        const char* increase;
    };
    // The level shown is one more than the upgrades made, and the value is start plus step times
    // upgrades: 1 + 2 x 0.25 = 1.5 at level 3, and 10 - 0.5 = 9.5 at level 2. An increase carries
    // its sign, even for 0. The blank after a unit is dropped.
    const Case cases[] = {
        {1.0f, 0.25f, 2, "", "3", "1.5 <size=75%></size>", "+0.25 <size=75%></size>"},
        {10.0f, -0.5f, 1, "s", "2", "9.5 <size=75%>s</size>", "-0.5 <size=75%>s</size>"},
        // Two decimals, halves to the even neighbour; a leading blank keeps one blank.
        {0.125f, 0.0f, 0, " m ", "1", "0.12 <size=75%> m</size>", "+0 <size=75%> m</size>"},
    };
    GameObject* holder = GameObject::Create("Cells");
    int n = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.value);
        UpgradeData upgrade;
        // A separate id for each case, so that no two test upgrades are taken for the same one.
        upgrade.id = "test_upgrade_" + std::to_string(n++);
        upgrade.start = test.start;
        upgrade.step = test.step;
        upgrade.max = 100.0f;
        upgrade.currency = test.currency;
        upgrade.boltStart = 1;
        for (int i = 0; i < test.levels; ++i) {
            upgrade.UpgradeLevel();
        }
        GameObject* object = platform::Instantiate("UpgradeCell", holder);
        auto* cell = object->GetComponent<UIUpgradeCell>();
        cell->Setup(&upgrade);
        EXPECT_EQ(cell->textLevel->text(), GameTranslations::t("Lvl {0}", std::string(test.level)));
        EXPECT_EQ(cell->textCurValue->text(), test.value);
        EXPECT_EQ(cell->textIncValue->text(), test.increase);
        EXPECT_EQ(cell->costBolts->activeSelf(), upgrade.GetNextLevelCost().bolts > 0);
        // The upgrade lives only until the end of this pass, but the cell stays under its holder.
        // Clearing the pointer keeps the cell from reaching for an upgrade that no longer exists.
        cell->_upgrade = nullptr;
    }
}

// With wave 2 in the save, the menu set to wave 0 is open and the one set to wave 3 is locked.
// Both settings are made before Start, since the bar reads them with the scene.
TEST_F(Interface, TheMenusUnlockAtTheirWavesAndTheWalletFollowsItsEvents) {
    game().settings.menuTroopsEnabledAtWave = 0;
    game().settings.menuTasksEnabledAtWave = 3;
    save().wave = 2;
    Start();
    UIBottomBar& bar = *engine.FindObjectOfType<UIBottomBar>();
    EXPECT_TRUE(bar.menus[0].button->interactable);
    EXPECT_FALSE(bar.menus[0].disabled->activeSelf());
    EXPECT_FALSE(bar.menus[2].button->interactable);
    EXPECT_TRUE(bar.menus[2].disabled->activeSelf());
    EXPECT_EQ(bar.menus[2].textUnlock->text(), GameTranslations::t("Complete WAVE {0}", 3));
    EventBroker::ExecuteEvent("Quest.Claimable", true);
    // A claimable quest is not announced while its menu is still locked.
    EXPECT_FALSE(bar.questsNofication->activeSelf());
    wave.Start();
    EXPECT_FALSE(bar.visible());
    wave.End();
    EXPECT_TRUE(bar.visible());
    // Ending the wave brings the save from wave 2 to 3, which is the wave this menu waits for.
    EXPECT_TRUE(bar.menus[2].button->interactable);
    EXPECT_FALSE(bar.menus[2].disabled->activeSelf());
    // The library badge stays out while the library is open.
    popups->upgradeCentralPopup->Show();
    EventBroker::ExecuteEvent("Library.Upgrade", true);
    EXPECT_FALSE(bar.libraryNotification->activeSelf());

    UIWallet& wallet = *engine.FindObjectOfType<UIWallet>();
    save().bolts = 12345;
    save().drops = 7;
    EventBroker::ExecuteEvent("Wallet.Update");
    EXPECT_EQ(wallet.textBolts->text(), Misc::ToMoney(12345, false));
    EXPECT_EQ(wallet.textDrops->text(), Misc::ToMoney(7, false));

    // The speed button: x2, x4, x8 and back to x1.
    UITopBar& top = *engine.FindObjectOfType<UITopBar>();
    // Four presses go once round the speeds. The last one returns to x1, which is why the time
    // scale is 1 afterwards.
    for (const char* shown : {"x2", "x4", "x8", "x1"}) {
        top.ToggleGameSpeed();
        EXPECT_EQ(top.textSpeed->text(), shown);
    }
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(Interface, TheBoostRunsTheWaveAt1Point6AndCountsItsStockInRealSeconds) {
    game().settings.timeSpeedDuration = 600;
    game().settings.timeSpeedPrice = 5;
    save().drops = 6;
    Start();
    UIPopupTimeSpeed& popup = *popups->timeSpeedPopup;
    UISidebarTimeSpeed& side = *engine.FindObjectOfType<UISidebarTimeSpeed>();
    popup.Show();
    engine.StepFrames(1);
    EXPECT_TRUE(popup.goButtonClaim->activeSelf());
    EXPECT_FALSE(popup.goButtonBuy->activeSelf());
    popup.Claim();
    // The second claim must change nothing: the stock stays at 600 seconds, shown as 10:00, and
    // does not grow to 1200.
    popup.Claim();
    EXPECT_TRUE(save().claimedFreeBoost);
    EXPECT_EQ(save().timerSpeed, 600);
    EXPECT_EQ(popup.timer->text(), "10:00");
    EXPECT_TRUE(popup.goButtonBuy->activeSelf());
    popup.Buy();
    // Six drops pay for one boost at 5 and leave 1, so the second purchase is refused. The stock
    // grows once, from 600 to 1200.
    popup.Buy();
    EXPECT_EQ(save().timerSpeed, 1200);
    EXPECT_FLOAT_EQ(save().drops, 1);
    popup.Close();
    StepSeconds(0.3f);

    // A short stock of 3 seconds, with the boost already switched on, lets the test run it down to
    // nothing within one wave.
    save().timerSpeed = 3;
    save().speedBoost = 2;
    wave.Start();
    EXPECT_EQ(side.state, SpeedTimerState::Speed2);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), UISidebarTimeSpeed::kBoostSpeed);
    // Two real seconds are 3.2 s of game time, yet only two seconds of the stock.
    engine.Step(1.0);
    // Together with the step before, 2.02 seconds pass. The little extra makes sure that the
    // second whole second is counted, which leaves 3 - 2 = 1.
    engine.Step(1.02);
    EXPECT_EQ(save().timerSpeed, 1);
    // Switched off it keeps the rest; on again it counts on.
    side.OpenTimePopup();
    EXPECT_EQ(side.state, SpeedTimerState::Speed1);
    EXPECT_EQ(save().speedBoost, 1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    // With the boost off, time passes without touching the stock.
    engine.Step(2.0);
    EXPECT_EQ(save().timerSpeed, 1);
    side.OpenTimePopup();
    engine.Step(1.02);
    EXPECT_EQ(save().timerSpeed, 0);
    // The stock ran out during the wave, so the speed falls back to normal at once. The state
    // becomes Idle only when the wave ends.
    EXPECT_EQ(side.state, SpeedTimerState::None);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    wave.End();
    EXPECT_EQ(side.state, SpeedTimerState::Idle);
}

// The time scale is the product of the chosen speed and the boost, each kept on its own. With a
// boost of 1.6, x2 gives 3.2 and x4 gives 6.4.
TEST_F(Interface, TheChosenGameSpeedHoldsThroughTheWavesAndTheBoostRunsOnTopOfIt) {
    Start();
    UITopBar& top = *engine.FindObjectOfType<UITopBar>();
    Key("F");
    ASSERT_EQ(top.textSpeed->text(), "x2");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    // The wave's start and end leave the speed the button shows.
    wave.Start();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    wave.End();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f);
    // A boosted wave: the boost times the chosen speed, also when the speed changes meanwhile.
    save().timerSpeed = 60;
    save().speedBoost = 2;
    wave.Start();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2.0f * UISidebarTimeSpeed::kBoostSpeed);
    Key("F");
    EXPECT_EQ(top.textSpeed->text(), "x4");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 4.0f * UISidebarTimeSpeed::kBoostSpeed);
    // The end of the wave takes away only the boost; the x4 chosen during the wave remains.
    wave.End();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 4.0f);
}

TEST(WavePreviewTest, CountsEachEnemyKindOfTheWaveInItsOrder) {
    struct Case {
        std::vector<std::vector<float>> groups;
        std::vector<std::pair<int, int>> kinds;
    };
    // A group starts with the enemy's id and then its number; what follows is not counted. Groups
    // of the same enemy are added up at the place where it first appeared: {1, 3, ...} and {1, 2}
    // make 5 of enemy 1, listed before enemy 0. A group with a number of 0 adds no entry.
    const Case cases[] = {
        {{}, {}},
        {{{0, 2}}, {{0, 2}}},
        {{{1, 3, 2, 0.5f, 4}, {0, 1}, {1, 2}}, {{1, 5}, {0, 1}}},
        // Broken groups (too short or empty) bring nobody.
        {{{3}, {4, 0}, {2, 6, 1}}, {{2, 6}}},
    };
    for (const Case& test : cases) {
        const WavePreview preview = WavePreview::Of(test.groups, 0);
        std::vector<std::pair<int, int>> kinds;
        for (const auto& kind : preview.kinds) {
            kinds.emplace_back(kind.enemyId, kind.count);
        }
        EXPECT_EQ(kinds, test.kinds);
    }
}

TEST_F(Interface, TheWaveButtonShowsTheComingWaveAndAsksOnceAboutIdleWorkers) {
    // In the first wave enemy 0 comes twice, 2 + 1 = 3, and enemy 1 comes with 3. Two preview rows
    // therefore read x3 and the third stays hidden.
    game().waves = {{{0, 2}, {1, 3}, {0, 1}}, {{4, 1}}};
    game().waveDestroySpots = {0, 1};
    Start();
    ButtonWave& button = *engine.FindObjectOfType<ButtonWave>();
    EXPECT_EQ(button.textWave->text(), GameTranslations::t("Wave {0}", 1));
    GameObject* rows = button.previewRows.Get();
    ASSERT_TRUE(rows->GetChild(0)->activeSelf());
    EXPECT_EQ(rows->GetChild(0)->GetComponentInChildren<platform::ui::Label>()->text(),
              GameTranslations::t("x{0}", 3));
    EXPECT_EQ(rows->GetChild(1)->GetComponentInChildren<platform::ui::Label>()->text(),
              GameTranslations::t("x{0}", 3));
    EXPECT_FALSE(rows->GetChild(2)->activeSelf());
    EXPECT_FALSE(button.textBoss->gameObject()->activeSelf());

    // Idle workers: the first press (Space) only asks; the second starts the wave.
    ASSERT_TRUE(WorkerManager::Instance->IsFreeWorker());
    Key("Space");
    EXPECT_TRUE(button.toolTip->activeSelf());
    EXPECT_FALSE(WaveManager::Instance->IsWaveActive());
    Key("Space");
    EXPECT_TRUE(WaveManager::Instance->IsWaveActive());
    EXPECT_FALSE(button.gameObject()->activeSelf());

    // Hidden for the wave, it comes back when the wave ends, for the next one; and again after that.
    for (int next = 2; next <= 3; ++next) {
        // The data holds only two waves, so the pass for wave 3 goes beyond its end. The button
        // must come back and start a wave there too.
        SCOPED_TRACE(next);
        WaveManager::Instance->FinishWave();
        engine.StepFrames(1);
        ASSERT_TRUE(button.gameObject()->activeInHierarchy());
        EXPECT_EQ(button.textWave->text(), GameTranslations::t("Wave {0}", next));
        Key("Space");
        // The second press covers the case that the button asks about idle workers again.
        Key("Space");
        EXPECT_TRUE(WaveManager::Instance->IsWaveActive());
        EXPECT_FALSE(button.gameObject()->activeSelf());
    }
}

TEST(RatingPromptTest, AsksAtTheWaveTheDataNamesThenEveryFewWaves) {
    struct Case {
        int waves, after, repeat;
        bool asks;
    };
    // The first prompt comes at the named wave and later ones at whole multiples of the repeat
    // after it: 22 - 20 = 2 fits a repeat of 2, 21 - 20 = 1 does not. A zero in either setting
    // turns the prompt off, even at wave 20 itself.
    const Case cases[] = {{19, 20, 2, false}, {20, 20, 2, true}, {21, 20, 2, false}, {22, 20, 2, true},
                          {24, 20, 2, true},  {20, 0, 2, false}, {20, 20, 0, false}, {25, 20, 5, true}};
    for (const Case& test : cases) {
        EXPECT_EQ(GameManager::AsksForRating(test.waves, test.after, test.repeat), test.asks)
            << test.waves << " " << test.after << " " << test.repeat;
    }
}

TEST_F(Interface, TheRatingPromptComes4SecondsAfterItsWaveAndRatingRecordsItBeforeTheStore) {
    game().settings.ratePopupAfterWave = 2;
    game().settings.ratePopupRepeatIfNegative = 2;
    save().wave = 1;
    Start();
    // Takes the save from wave 1 to wave 2, the one set for the prompt. The waits of 3.9 and then
    // 0.2 seconds put the 4 second delay between them.
    wave.End();
    StepSeconds(3.9f);
    EXPECT_FALSE(popups->ratePopup->IsOpen());
    StepSeconds(0.2f);
    ASSERT_TRUE(popups->ratePopup->IsOpen());
    StepSeconds(0.3f);
    EXPECT_TRUE(TapOn(ButtonNamed(popups->ratePopup->gameObject(), "Rate")));
    EXPECT_TRUE(save().ratePositive);
    ASSERT_EQ(platform::StoreOpener::opened().size(), 1u);
    EXPECT_EQ(platform::StoreOpener::opened()[0], "market://details?id=com.korvut.p1");
    // Rated: never asked again.
    wave.End();
    // The second end brings the save to wave 4, where a repeat of 2 would make the prompt due
    // again. Only the recorded rating keeps it away, and the wait outlasts the delay.
    wave.End();
    StepSeconds(4.5f);
    EXPECT_FALSE(popups->ratePopup->IsOpen());
}

TEST_F(Interface, KeysPressTheirButtonsAndTheirTooltipsNameThem) {
    Start();
    UITopBar& top = *engine.FindObjectOfType<UITopBar>();
    Key("F");
    EXPECT_EQ(top.textSpeed->text(), "x2");
    Key("O");
    EXPECT_TRUE(popups->settingsPopup->IsOpen());
    // A key behind an open popup does nothing.
    Key("F");
    EXPECT_EQ(top.textSpeed->text(), "x2");
    popups->settingsPopup->Hide();
    Button* speed = ButtonNamed(engine.FindObjectOfType<platform::ui::Canvas>()->gameObject(), "Speed");
    // Only moves the pointer over the button without pressing it; the tooltip follows on the next
    // frame.
    EventSystem::PointerMove(Centre(RectOf(speed->gameObject())));
    engine.StepFrames(1);
    ASSERT_TRUE(popups->keyTooltip->activeSelf());
    EXPECT_NE(popups->textKeyTooltip->text().find("[F]"), std::string::npos);
    // Under an open popup the button is out of reach: no tooltip for it.
    popups->settingsPopup->Show();
    // The pointer has not moved. One frame with the popup over the button is enough to take the
    // tooltip down.
    engine.StepFrames(1);
    EXPECT_FALSE(popups->keyTooltip->activeSelf());
    popups->settingsPopup->Hide();

    // In the tower popup the keys by the names the window gives them (SDL's: the key's character).
    Tower* tower = ManedTower();
    popups->towerPopup->Setup(tower);
    StepSeconds(0.3f);
    ASSERT_EQ(tower->GetWorkerCount(), 1);
    Key("=");
    EXPECT_EQ(tower->GetWorkerCount(), 2);
    // Takes the worker out again, because the tower is full at 2 and the keypad key needs room to
    // add one.
    Key("-");
    EXPECT_EQ(tower->GetWorkerCount(), 1);
    Key("Keypad +");
    EXPECT_EQ(tower->GetWorkerCount(), 2);
}

TEST_F(Interface, TheBotsFingerBuysAddsSpecialisesAndStartsTheWaveThroughTheButtons) {
    Start();
    Tower* tower = ManedTower();
    save().bolts = 1e6f;
    save().drops = 1e6f;
    save().badges = 1e6f;
    UpgradeData* workers = UpgradeManager::Instance->GetUpgrade("workers");
    UpgradeData* critical = UpgradeManager::Instance->GetUpgrade("upgrade_critical_hit");
    ASSERT_NE(critical, nullptr);
    // The levels are noted beforehand, so the checks ask for one level more and do not depend on
    // where an upgrade starts.
    const int32_t workersBefore = workers->GetLevel();
    const int32_t criticalBefore = critical->GetLevel();
    EXPECT_TRUE(InterfacePresser::BuyUpgrade("workers"));
    // The last cell of the library: scrolled to before it is pressed.
    EXPECT_TRUE(InterfacePresser::BuyUpgrade("upgrade_critical_hit"));
    EXPECT_EQ(workers->GetLevel(), workersBefore + 1);
    EXPECT_EQ(critical->GetLevel(), criticalBefore + 1);
    EXPECT_TRUE(InterfacePresser::AddWorker(*tower));
    EXPECT_EQ(tower->GetWorkerCount(), 2);
    EXPECT_TRUE(InterfacePresser::Specialise(*tower, TowerTypes::Bomber));
    EXPECT_EQ(tower->TowerType(), TowerTypes::Bomber);
    // Each helper has to close what it opened. A popup left standing would cover the wave button,
    // which is pressed next.
    EXPECT_TRUE(popups->OpenPopups().empty());
    // A single call must end with the wave running, even if the button first asks about idle
    // workers.
    EXPECT_TRUE(InterfacePresser::StartWave());
    EXPECT_TRUE(WaveManager::Instance->IsWaveActive());
}

}  // namespace
}  // namespace morvale::battlefield_testing
