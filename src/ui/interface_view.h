#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vector.h"

namespace morvale {

// What a player sees of the game, read-only, at one moment: the facts the screen shows (the
// wave, the wallet, the workers, the tutorial's step, which popups are open) and where things
// are drawn on the screen: the building spots, the buildings, and every element of the
// interface that a press would press now.
//
// It is what the player bot decides from and what a play test looks up its targets in, so
// both act only through what a player has: they read the view, then tap, drag or press keys
// at its positions through platform::Input and the window's key handler. Nothing here changes
// the game; a view is a plain copy, taken by Capture(), that does not follow the game after.
//
// Positions are screen points of the play area (pixels, origin top-left, y downwards), the
// points platform::Input takes; headless, the screen is the reference 1080 x 1920.
//
// Element names are stable: "<Panel>/<Button>", where the panel is the interface's top-level
// object the element lies in (a popup, a bar, the build menu) and the button its own object's
// name, as the interface is built:
//   "WaveButton/Start"                the wave button
//   "TopBar/Speed", "TopBar/Settings" the game speed and settings buttons
//   "BottomBar/Troops" (Towers, Tasks, Rewards, Library)  the bottom bar's menus
//   "TimeSpeed/Button"                the boost button
//   "BuildMenu/Tower" (Hut, Wall), "BuildMenu/GetWorker"  the open build menu's choices
//   "TowerPopup/Plus", "TowerPopup/Minus", "TowerPopup/Sniper" (Gunner, Bomber),
//   "TowerPopup/Buy" (confirms the choice), "TowerPopup/Cancel", "TowerPopup/Delete"
//   "<Popup>/Close"                   a popup's close button; "<Popup>" alone is its shade,
//                                     whose tap closes it too
//   "GameOverPopup/Restart", "QuitPopup/Quit", "QuitPopup/Stay", "Tutorial/Finish",
//   "PopupDailyReward/Claim", "PopupDailyReward/Double", "AdPlaceholder/Close"
// Elements of a list carry what they stand for after a colon:
//   "<Popup>/Upgrade:<upgrade id>"    an upgrade cell's buy button (library, troops, towers, hut)
//   "TowerPopup/Ability:<ability id>" a special ability's buy button
//   "PopupTasks/Claim:<index>"        the claim button of the n-th task cell (from 0)
// Any other element is named the same way after its object; when two elements would carry
// one name, the later ones in drawing order get "#2", "#3", ... after it.
class InterfaceView {
  public:
    // A rectangle on the screen.
    struct ScreenRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        platform::Vector2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
        bool Contains(platform::Vector2 point) const {
            return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
        }
    };

    // An element of the interface that is shown now.
    struct Element {
        std::string name;
        ScreenRect rect;
        // A tap at the centre of `rect` presses this element now: it is enabled and nothing
        // lies over its centre (a popup, another element). Only such elements are listed, so
        // this is always true; it is kept for the readers that write the view out.
        bool pressable = true;
        // The text written on it, when it has one (a price, "x2", a caption), as shown.
        std::string text;
    };

    // A building spot of the map.
    struct Spot {
        int32_t slot = 0;
        // "NotSetUp", "Free", "Occupied" or "Destroyed".
        std::string status;
        bool unlocked = false;
        // A building can go up on it now.
        bool canBuild = false;
        // Its place in the world (units, y upwards) and on the screen.
        platform::Vector2 world;
        ScreenRect rect;
        // Its whole rectangle lies on the screen, clear of the interface's bars and popups, so
        // a tap at its centre reaches it.
        bool tappable = false;
    };

    // A building standing on a spot (ruins included until they are cleared).
    struct Building {
        int32_t slot = 0;
        // "Tower", "Hut" or "Wall".
        std::string type;
        // "Building", "Active", "Deserted" or "Destroyed".
        std::string state;
        // "Normal", "Sniper", "Gunner", "Bomber" (towers; "Normal" for the others).
        std::string towerType;
        float health = 0.0f;
        float maxHealth = 0.0f;
        int32_t workers = 0;
        int32_t workersInside = 0;
        // The most workers it takes (for a tower, the "max workers" upgrade's value).
        int32_t maxWorkers = 0;
        // A tower with a special ability ready: a tap on it during a wave uses it.
        bool abilityReady = false;
        platform::Vector2 world;
        // Where a tap opens it or uses its abilities: the foot it stands on.
        ScreenRect rect;
        bool tappable = false;
    };

    // An upgrade as its cell in a list shows it, whether or not the list is open.
    struct Upgrade {
        std::string id;
        // "library", "troops", "towers" or "hut".
        std::string category;
        int32_t level = 0;
        bool max = false;
        // The next level's price.
        float bolts = 0.0f;
        float drops = 0.0f;
        float badges = 0.0f;
        bool affordable = false;
    };

    struct Wallet {
        double bolts = 0.0;
        double drops = 0.0;
        double badges = 0.0;
    };

    struct Wave {
        // The wave reached (the one the button starts next while no wave runs).
        int32_t number = 0;
        bool active = false;
        bool gameOver = false;
        int32_t wallsRemaining = 0;
        // Enemies of the running wave still to beat, and their share of the wave (the threat
        // bar), 0..1.
        int32_t enemiesLeft = 0;
        float threat = 0.0f;
        // Enemies on the field now.
        int32_t enemiesAlive = 0;
    };

    struct Workers {
        int32_t free = 0;
        int32_t total = 0;
    };

    struct Tutorial {
        // The tutorial holds the other controls back.
        bool active = false;
        // The step shown (1 to 7), 0 when none is.
        int32_t step = 0;
        // The steps finished so far.
        int32_t finishedSteps = 0;
    };

    // The prices of the tower specialisations, in drops, as the tower popup shows them.
    struct SpecialisationPrices {
        float sniper = 0.0f;
        float gunner = 0.0f;
        float bomber = 0.0f;
    };

    // The badges on the bottom bar's menus: a task's reward to claim, the daily reward, an
    // upgrade in the library the wallet covers.
    struct Notifications {
        bool tasks = false;
        bool daily = false;
        bool library = false;
    };

    // Whether a game scene with its interface is there to be seen; the rest is empty without.
    bool available = false;
    Wave wave;
    Wallet wallet;
    Workers workers;
    Tutorial tutorial;
    SpecialisationPrices specialisationPrices;
    Notifications notifications;
    // The game speed the top bar shows (1, 2, 4, 8) and whether the boost runs.
    int32_t gameSpeed = 1;
    bool boostRunning = false;
    // An advertisement is on the screen.
    bool watchingAd = false;
    // The popups open now by their object's name ("TowerPopup", "GameOverPopup", ...),
    // the topmost last; one that is closing is no longer listed.
    std::vector<std::string> popups;
    // A popup is still shrinking away: until it is gone it takes the taps where it was.
    bool popupClosing = false;
    // The building whose popup is open (its slot), -1 when none.
    int32_t towerPopupSlot = -1;
    // The spot whose build menu is open (its slot), -1 when none.
    int32_t buildMenuSlot = -1;
    std::vector<Spot> spots;
    std::vector<Building> buildings;
    std::vector<Upgrade> upgrades;
    std::vector<Element> elements;
    // The screen's size in pixels, and the part of it the battlefield shows through (between
    // the top bar and the bottom bar).
    platform::Vector2 screenSize;
    ScreenRect battlefieldArea;

    // The view of the game as it is now. Lays the interface out first so the rectangles are
    // the ones a tap meets.
    static InterfaceView Capture();
    // The enemies on the field now, without taking a whole view (for what counts every frame).
    static int32_t EnemiesAlive();

    // The element of that name; nullptr when it is not shown or cannot be pressed now.
    const Element* Find(std::string_view name) const;
    // The first element whose name starts with the prefix ("TowerPopup/Ability:").
    const Element* FindPrefix(std::string_view prefix) const;
    bool PopupOpen(std::string_view name) const;
    // The topmost open popup's name; empty when none is open.
    std::string TopPopup() const;
    const Building* BuildingAt(int32_t slot) const;
    const Spot* SpotAt(int32_t slot) const;
    const Upgrade* UpgradeOf(std::string_view id) const;
};

}  // namespace morvale
